// The kill -9 proof's worker: save cycles through the real stores (`run`), and the check after
// a kill (`check`): every file is exactly as it was before or after the interrupted write, and
// a restart on the same folders loads it without a reset, a damage report or a leftover.
//
//   crash_cycle run DATA CONFIG        steps 0, 1, 2, ... printing each step once it is on disk
//   crash_cycle check DATA CONFIG N    after a kill, N being the last step printed (-1: none)
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/files.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/prefs.h"
#include "state/krt_save_load.h"
#include "state/save_data.h"

namespace {

namespace fs = std::filesystem;

void Point(const std::string& data, const std::string& config) {
  engine::Paths::SetDataDir(data);
  engine::Paths::SetConfigDir(config);
  engine::Prefs::Reload();
}

// Step 0 is the first start; later steps cycle through what the game writes: a win (the save,
// then its cash), a purchase, preference writes and the main menu's reset.
void Step(long k) {
  if (k == 0) {
    SaveData::Instance = std::make_unique<SaveData>();
    KRT_SaveLoad::LoadProgress();
    return;
  }
  switch (k % 5) {
    case 1:
    case 4:
      ++SaveData::Instance->Level;
      SaveData::Instance->Coins += 3;
      KRT_SaveLoad::SaveProgress();
      engine::Prefs::SetInt("Cash", engine::Prefs::GetInt("Cash") + 100);
      break;
    case 2:
      engine::Prefs::SetInt("Cash", engine::Prefs::GetInt("Cash") - 50);
      engine::Prefs::SetString("Car" + std::to_string(k), "Unlocked");
      break;
    case 3:
      engine::Prefs::SetInt("DayNight", static_cast<int>(k % 4));
      break;
    default:
      if (k % 10 == 0) {
        KRT_SaveLoad::DeleteProgress();
        SaveData::Instance = std::make_unique<SaveData>();
        KRT_SaveLoad::LoadProgress();
      } else {
        engine::Prefs::SetInt("SelectedIndex", static_cast<int>(k % 7));
      }
  }
  engine::Prefs::Flush();
}

std::optional<std::string> Bytes(const std::string& path) {
  if (!fs::exists(path)) return std::nullopt;
  return engine::files::ReadAllText(path);
}

struct Snapshot {
  std::optional<std::string> save, prefs;
};

// The files after each of steps n and n + 1, replayed in a scratch folder.
void Replay(long n, Snapshot& before, Snapshot& after, bool& resetNext) {
  const fs::path scratch = fs::path(engine::Paths::DataDir()).parent_path() / "replay";
  fs::remove_all(scratch);
  Point(scratch / "data", scratch / "config");
  const auto take = [] {
    return Snapshot{Bytes(KRT_SaveLoad::GetSavePath()), Bytes(engine::Prefs::FilePath())};
  };
  if (n < 0) before = take();
  for (long k = 0; k <= n + 1; ++k) {
    Step(k);
    if (k == n) before = take();
  }
  after = take();
  resetNext = n + 1 > 0 && (n + 1) % 10 == 0;
  fs::remove_all(scratch);
}

int Check(const std::string& data, const std::string& config, long n) {
  Point(data, config);
  const Snapshot found{Bytes(KRT_SaveLoad::GetSavePath()), Bytes(engine::Prefs::FilePath())};
  Snapshot before, after;
  bool resetNext = false;
  Replay(n, before, after, resetNext);

  int corrupt = 0;
  const auto judge = [&](const char* what, const std::optional<std::string>& got, const std::optional<std::string>& b,
                         const std::optional<std::string>& a, bool mayBeAbsent) {
    if (got == b || got == a || (!got && mayBeAbsent)) return;
    std::printf("CORRUPT %s after step %ld: %s\n", what, n, got ? got->c_str() : "(absent)");
    ++corrupt;
  };
  // The reset deletes the file before it writes the fresh one.
  judge("save", found.save, before.save, after.save, resetNext);
  judge("prefs", found.prefs, before.prefs, after.prefs, false);

  // The restart: the game's own loaders on the same folders.
  Point(data, config);
  engine::LogCapture log;
  SaveData::Instance = std::make_unique<SaveData>();
  KRT_SaveLoad::LoadProgress();
  engine::Prefs::GetInt("Cash");
  for (const engine::LogLine& line : log.Lines()) {
    if (line.level == engine::LogLevel::Info) continue;
    std::printf("CORRUPT restart after step %ld: %s\n", n, line.text.c_str());
    ++corrupt;
  }
  for (const std::string& folder : {data, config}) {
    for (const auto& entry : fs::directory_iterator(folder)) {
      if (entry.path().filename().string().find(".tmp.") == std::string::npos) continue;
      std::printf("CORRUPT restart after step %ld: %s left behind\n", n, entry.path().c_str());
      ++corrupt;
    }
  }
  return corrupt == 0 ? 0 : 1;
}

int Run(const std::string& data, const std::string& config) {
  Point(data, config);
  for (long k = 0;; ++k) {
    Step(k);
    const std::string line = std::to_string(k) + "\n";
    if (::write(STDOUT_FILENO, line.data(), line.size()) < 0) return 1;
  }
}

}  // namespace

int main(int argc, char** argv) {
  engine::log::SetConsoleOutput(false);
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "run" && argc == 4) return Run(argv[2], argv[3]);
  if (mode == "check" && argc == 5) return Check(argv[2], argv[3], std::stol(argv[4]));
  std::fprintf(stderr, "usage: crash_cycle run DATA CONFIG | crash_cycle check DATA CONFIG LAST_STEP\n");
  return 2;
}
