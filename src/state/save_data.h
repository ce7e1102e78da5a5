#pragma once
// The player's lasting progress: level-unlock counters, coins and the ad-removal flag.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/json.h"

class SaveData {
 public:
  // The current save record; none until the first-start initialisation makes one.
  static std::unique_ptr<SaveData> Instance;

  bool RemoveAds = false;
  int32_t Level = 1;
  int32_t Level2 = 1;
  int32_t Level3 = 16;
  int32_t Level4 = 16;
  int32_t Coins = 0;
  std::string hashOfSaveData;  // empty: no hash

  SaveData() = default;
  // Every level counter gets `levels`; this is the shape the integrity hash is taken over.
  SaveData(bool ads, int32_t levels, int32_t coins);

  bool operator==(const SaveData&) const = default;
};

// Members in declaration order; the file and the hash both use this one text.
engine::Json SaveDataToJson(const SaveData& record);
std::string SaveDataToCanonicalText(const SaveData& record);

// The text the integrity hash is taken over: SaveDataToCanonicalText of
// SaveData(RemoveAds, Level, Coins), written into `buffer` without allocating.
struct HashTextBuffer {
  char bytes[256];
};
std::string_view HashText(const SaveData& record, HashTextBuffer& buffer);

// Overwrites the members present in `json` (by name, in any order) and ignores other names.
// A member of the wrong type, or `json` not being an object, fails with `error` set and
// leaves `record` untouched.
bool ReadSaveData(const engine::Json& json, SaveData& record, std::string& error);
