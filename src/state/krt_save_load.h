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
  static void LoadProgress();
  static std::string HashGenerator(std::string_view saveContent);
  static void DeleteProgress();
  static std::string GetSavePath();
};
