// The save file's work against the bare file and JSON work underneath it, alternating in one
// loop: loading (open, read, parse, check the hash, fill the record; the first load of a run
// also sweeps stale temporaries) against a raw open, read and parse of the same file; saving
// (hash, atomic write) against a raw write of the same bytes to a temporary file, fsync, rename
// over the target and fsync of the folder.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/files.h"
#include "platform/json.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "state/krt_save_load.h"
#include "state/save_data.h"
#include "support/paired_timer.h"

namespace {

struct SaveBenchFolder {
  std::filesystem::path dir;
  SaveBenchFolder() {
    engine::log::SetConsoleOutput(false);
    dir = std::filesystem::temp_directory_path() / "curbside-bench-save";
    std::filesystem::create_directories(dir);
    engine::Paths::SetDataDir(dir.string());
    SaveData::Instance = std::make_unique<SaveData>(false, 12, 340);
    SaveData::Instance->Level3 = 20;
    KRT_SaveLoad::SaveProgress();
  }
};

const SaveBenchFolder& Folder() {
  static const SaveBenchFolder folder;
  return folder;
}

// What a plain reader would do: open, read to the end, close, parse.
bool RawReadAndParse(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  std::string text;
  char buffer[4096];
  for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(got));
  ::close(fd);
  auto json = engine::ParseJson(text);
  benchmark::DoNotOptimize(json);
  return json.has_value();
}

// What a plain atomic writer would do: temporary file, write, fsync, rename, fsync the folder.
bool RawAtomicWrite(const std::string& folder, const std::string& path, const std::string& text) {
  const std::string temporary = path + ".tmp";
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  const bool synced = ::fsync(fd) == 0;
  ::close(fd);
  if (!written || !synced || ::rename(temporary.c_str(), path.c_str()) != 0) return false;
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return false;
  const bool dirSynced = ::fsync(dir) == 0;
  ::close(dir);
  return dirSynced;
}

// A load of the save against a raw read and parse of it; `firstOfRun` starts a new run before
// each, so the load also sweeps the folder for temporaries that interrupted saves left behind.
void LoadAgainstRawRead(benchmark::State& state, bool firstOfRun) {
  Folder();
  const std::string path = KRT_SaveLoad::GetSavePath();
  bench::PairedTimer timer(state);
  for (auto _ : state) {
    timer.Ours([firstOfRun] {
      if (firstOfRun) KRT_SaveLoad::ResetForNewRun();
      SaveData::Instance = std::make_unique<SaveData>();
      KRT_SaveLoad::LoadProgress();
      benchmark::DoNotOptimize(SaveData::Instance->Level);
    });
    bool parsed = false;
    timer.Baseline([&] { parsed = RawReadAndParse(path); });
    if (!parsed) {
      state.SkipWithError("cannot read the save file");
      break;
    }
  }
  timer.Report(state);
}

// Later loads in a run: the sweep is behind them.
void BM_LoadProgress(benchmark::State& state) { LoadAgainstRawRead(state, false); }
BENCHMARK(BM_LoadProgress);

void BM_FirstLoadProgressOfRun(benchmark::State& state) { LoadAgainstRawRead(state, true); }
BENCHMARK(BM_FirstLoadProgressOfRun);

void BM_SaveProgress(benchmark::State& state) {
  const std::string folder = Folder().dir.string();
  const std::string plain = (Folder().dir / "plain.json").string();
  bench::PairedTimer timer(state);
  for (auto _ : state) {
    timer.Ours([] { KRT_SaveLoad::SaveProgress(); });
    const std::string text = SaveDataToCanonicalText(*SaveData::Instance);
    bool written = false;
    timer.Baseline([&] { written = RawAtomicWrite(folder, plain, text); });
    if (!written) {
      state.SkipWithError("cannot write the plain file");
      break;
    }
  }
  timer.Report(state);
}
BENCHMARK(BM_SaveProgress)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
