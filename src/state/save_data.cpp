#include "state/save_data.h"

std::unique_ptr<SaveData> SaveData::Instance;

SaveData::SaveData(bool ads, int32_t levels, int32_t coins)
    : RemoveAds(ads), Level(levels), Level2(levels), Level3(levels), Level4(levels), Coins(coins) {}

engine::Json SaveDataToJson(const SaveData& record) {
  engine::Json json = engine::Json::object();
  json["RemoveAds"] = record.RemoveAds;
  json["Level"] = record.Level;
  json["Level2"] = record.Level2;
  json["Level3"] = record.Level3;
  json["Level4"] = record.Level4;
  json["Coins"] = record.Coins;
  json["hashOfSaveData"] = record.hashOfSaveData;
  return json;
}

std::string SaveDataToCanonicalText(const SaveData& record) {
  return engine::ToPrettyText(SaveDataToJson(record));
}

namespace {
template <class T>
bool ReadIfPresent(const engine::Json& json, const char* key, T& out, std::string& error) {
  if (!json.contains(key)) return true;
  return engine::ReadMember(json, key, out, &error);
}
}  // namespace

bool ReadSaveData(const engine::Json& json, SaveData& record, std::string& error) {
  if (!json.is_object()) {
    error = std::string("expected a JSON object, got ") + json.type_name();
    return false;
  }
  SaveData read = record;
  const bool ok = ReadIfPresent(json, "RemoveAds", read.RemoveAds, error) &&
                  ReadIfPresent(json, "Level", read.Level, error) &&
                  ReadIfPresent(json, "Level2", read.Level2, error) &&
                  ReadIfPresent(json, "Level3", read.Level3, error) &&
                  ReadIfPresent(json, "Level4", read.Level4, error) &&
                  ReadIfPresent(json, "Coins", read.Coins, error) &&
                  ReadIfPresent(json, "hashOfSaveData", read.hashOfSaveData, error);
  if (ok) record = read;
  return ok;
}
