// The save file's integrity work measured against the bare file and JSON work underneath it:
// loading (read, parse, hash, compare) against parsing the same bytes, and saving (hash,
// atomic write with fsync and rename) against a plain write plus fsync of the same bytes.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>

#include "platform/files.h"
#include "platform/json.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "state/krt_save_load.h"
#include "state/save_data.h"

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

void BM_LoadProgress(benchmark::State& state) {
  Folder();
  for (auto _ : state) {
    SaveData::Instance = std::make_unique<SaveData>();
    KRT_SaveLoad::LoadProgress();
    benchmark::DoNotOptimize(SaveData::Instance->Level);
  }
}
BENCHMARK(BM_LoadProgress);

void BM_ParseSaveBytesOnly(benchmark::State& state) {
  Folder();
  const std::string text = *engine::files::ReadAllText(KRT_SaveLoad::GetSavePath());
  for (auto _ : state) {
    auto json = engine::ParseJson(text);
    benchmark::DoNotOptimize(json);
  }
}
BENCHMARK(BM_ParseSaveBytesOnly);

void BM_SaveProgress(benchmark::State& state) {
  Folder();
  for (auto _ : state) KRT_SaveLoad::SaveProgress();
}
BENCHMARK(BM_SaveProgress)->UseRealTime();

void BM_WriteAndFsyncOnly(benchmark::State& state) {
  const std::string path = (Folder().dir / "plain.json").string();
  const std::string text = SaveDataToCanonicalText(*SaveData::Instance);
  for (auto _ : state) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) {
      state.SkipWithError("cannot open the plain file");
      break;
    }
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    if (!written || !synced) {
      state.SkipWithError("cannot write the plain file");
      break;
    }
  }
}
BENCHMARK(BM_WriteAndFsyncOnly)->UseRealTime();

}  // namespace
