#pragma once
// Writes the current save record to "SavedGame.json", reads it back and guards it with a
// SHA-256 hash over the record's counters and coins.
#include <string>
#include <string_view>

#include "state/save_data.h"

class KRT_SaveLoad {
 public:
  KRT_SaveLoad() = delete;

  static constexpr const char* kFileName = "SavedGame.json";
  // Where a damaged save file is kept, beside the new one (numbered from the second on).
  static constexpr const char* kCorruptSuffix = ".corrupt";
  // Where a save file the disk refused to read is kept.
  static constexpr const char* kUnreadableSuffix = ".unreadable";

  static void SaveProgress();
  static SaveData SaveObjectCreator();
  static std::string SaveObjectJSON();
  // Removes what interrupted saves left behind at the first load of a run, then reads the file.
  static void LoadProgress();
  // A new run sweeps again at its first load (game::ResetForNewRun).
  static void ResetForNewRun();
  static std::string HashGenerator(std::string_view saveContent);
  static void DeleteProgress();
  static std::string GetSavePath();
};
