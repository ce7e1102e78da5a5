#include "state/krt_save_load.h"

#include <spdlog/fmt/fmt.h>

#include <optional>
#include <set>

#include "platform/digest.h"
#include "platform/files.h"
#include "platform/log.h"

namespace {

// Callers are meant to make a record current first; recover with a fresh one rather than crash.
SaveData& CurrentRecord(const char* operation) {
  if (!SaveData::Instance) {
    engine::log::Error(fmt::format("KRT_SaveLoad.{}: no current save record, using a fresh one", operation));
    SaveData::Instance = std::make_unique<SaveData>();
  }
  return *SaveData::Instance;
}

struct FileRead {
  SaveData record;
  bool hasHash = false;
};

// Why a save file cannot be used: its content (damage), or the disk refusing to read it.
struct Problem {
  bool unreadable = false;
  std::string what;
};

// Reads the file's bytes into a copy of `base`; nullopt with `problem` set when they cannot be
// trusted as a save file at all.
std::optional<FileRead> ReadSaveFile(const engine::files::ReadResult& file, const SaveData& base, Problem& problem) {
  using Status = engine::files::ReadResult::Status;
  if (file.status == Status::Unreadable || file.status == Status::Missing) {
    problem = {true, file.status == Status::Missing ? "it vanished while being read" : file.reason};
    return std::nullopt;
  }
  if (file.status == Status::TooLarge) {
    problem.what = "too large: " + file.reason;
    return std::nullopt;
  }
  std::string parseError;
  const std::optional<engine::Json> json = engine::ParseJsonData(file.text, &parseError);
  if (!json) {
    problem.what = "not valid JSON: " + parseError;
    return std::nullopt;
  }
  FileRead read{base, false};
  if (!ReadSaveData(*json, read.record, problem.what)) return std::nullopt;
  read.hasHash = json->contains("hashOfSaveData");
  return read;
}

// Temporaries are left only by a write that a crash or a kill cut short, so by an earlier run:
// a write that fails in this run removes its own. The folder read that finds them costs more
// than the rest of a load, so it runs at the first load of each save path in a run.
std::set<std::string>& SweptThisRun() {
  static std::set<std::string> swept;
  return swept;
}
bool FirstLoadInThisRun(const std::string& path) { return SweptThisRun().insert(path).second; }

// The hash the file must carry for `record`: over the hash text, built without a record copy
// or an allocation (it is taken on every save and every load).
std::string RecordHash(const SaveData& record) {
  HashTextBuffer buffer;
  return KRT_SaveLoad::HashGenerator(HashText(record, buffer));
}

}  // namespace

void KRT_SaveLoad::SaveProgress() {
  SaveData& record = CurrentRecord("SaveProgress");
  const std::string hash = RecordHash(record);
  const std::string path = GetSavePath();
  if (hash.empty()) {
    // A file without a valid hash would be reset at the next load; keep the old one instead.
    engine::log::Error(fmt::format("Progress not saved to '{}': its hash could not be computed; "
                                   "it is kept in memory and saved again at the next save",
                                   path));
    return;
  }
  record.hashOfSaveData = hash;
  if (!engine::files::WriteAllTextOrDefer(path, SaveDataToCanonicalText(record))) {
    engine::log::Error(fmt::format("Progress not saved to '{}'; it is kept in memory and saved again "
                                   "at the next save, scene change or quit",
                                   path));
  }
}

SaveData KRT_SaveLoad::SaveObjectCreator() {
  const SaveData& record = CurrentRecord("SaveObjectCreator");
  return SaveData(record.RemoveAds, record.Level, record.Coins);
}

std::string KRT_SaveLoad::SaveObjectJSON() { return SaveDataToCanonicalText(SaveObjectCreator()); }

void KRT_SaveLoad::LoadProgress() {
  CurrentRecord("LoadProgress");
  const std::string path = GetSavePath();
  using engine::files::ReadResult;
  const bool firstLoad = FirstLoadInThisRun(path);
  bool exists = true;
  if (firstLoad) engine::files::RemoveStaleTemporaries(path, &exists);  // one folder read tells both
  ReadResult file;
  if (exists) {
    // Without the folder read, the open tells whether there is a file: one system call less.
    file = firstLoad ? engine::files::ReadBounded(path, engine::files::kMaxStoreFileBytes)
                     : engine::files::ReadRegularBounded(path, engine::files::kMaxStoreFileBytes);
    if (!firstLoad && file.status == ReadResult::Status::Missing) exists = false;
  }
  if (!exists) {
    engine::log::Info("New Game Creation Successful --> " + path);
    SaveProgress();
    return;
  }

  Problem problem;
  if (std::optional<FileRead> read = ReadSaveFile(file, *SaveData::Instance, problem)) {
    *SaveData::Instance = std::move(read->record);
    const std::string expected = RecordHash(*SaveData::Instance);
    if (expected.empty()) {
      // Resetting on a digest failure would wipe good progress; keep what was read.
      engine::log::Error(fmt::format("Save file '{}' could not be verified; its values are kept", path));
    } else if (!read->hasHash || expected != SaveData::Instance->hashOfSaveData) {
      SaveData::Instance = std::make_unique<SaveData>();
      DeleteProgress();
      SaveProgress();
      engine::log::Warning("Save file modification detected, Resetting your progress !");
    }
  } else {
    // Unverifiable like a modified file, but the player's file is kept aside, never deleted
    // and never written over, so a later repair or a retry can still get the progress back.
    SaveData::Instance = std::make_unique<SaveData>();
    const std::string aside =
        engine::files::KeepAside(path, problem.unreadable ? kUnreadableSuffix : kCorruptSuffix);
    const std::string kept = aside.empty() ? std::string("it could not be moved aside and is left in place")
                                           : fmt::format("it is kept as '{}'", aside);
    if (problem.unreadable) {
      engine::log::Error(fmt::format("Save file '{}' cannot be read ({}): a disk or permission problem, "
                                     "not damage; {}, and this run starts from fresh progress",
                                     path, problem.what, kept));
    } else {
      engine::log::Error(fmt::format("Save file '{}' is damaged ({}); {}, and your progress is reset", path,
                                     problem.what, kept));
    }
    if (!aside.empty()) SaveProgress();
  }
  engine::log::Info("Game Load Successful --> " + path);
}

void KRT_SaveLoad::ResetForNewRun() { SweptThisRun().clear(); }

std::string KRT_SaveLoad::HashGenerator(std::string_view saveContent) {
  return engine::digest::Sha256Hex(saveContent);
}

void KRT_SaveLoad::DeleteProgress() {
  const std::string path = GetSavePath();
  if (engine::files::Exists(path)) engine::files::Delete(path);
}

std::string KRT_SaveLoad::GetSavePath() {
  return engine::files::PersistentDataPath() + engine::files::PathSeparator() + kFileName;
}
