/*
 * Holds the current save record and converts records to and from JSON. Writing has two forms that
 * must agree, a JSON object and a hand-built text. The text is both hashed and stored, so a change
 * to its order, spacing or line breaks makes existing hashes stop matching.
 */
#include "state/save_data.h"

#include <utility>

std::unique_ptr<SaveData> SaveData::Instance;

// With `levels` 3 all four counters become 3, unlike a default record, whose Level3 and Level4
// start at 16. hashOfSaveData stays empty, so a hash taken over this shape never covers an earlier
// hash.
SaveData::SaveData(bool ads, int32_t levels, int32_t coins)
    : RemoveAds(ads), Level(levels), Level2(levels), Level3(levels), Level4(levels), Coins(coins) {}

// A member added here must also go into SaveDataToCanonicalText at the same place, and into
// ReadSaveData to be loaded again.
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

// The text ToPrettyText(SaveDataToJson(record)) gives, written out directly: it is made on
// every save and every load (for the hash), and building a JSON object to print it cost more
// than the file work. Only the string goes through the JSON writer, for its escaping.
std::string SaveDataToCanonicalText(const SaveData& record) {
  // The replace handler substitutes U+FFFD for invalid UTF-8 where the default would throw, so a
  // garbled hash string cannot break off a save.
  const std::string hash =
      engine::Json(record.hashOfSaveData).dump(-1, ' ', false, engine::Json::error_handler_t::replace);
  std::string text;
  text.reserve(160 + hash.size());
  text += "{\n  \"RemoveAds\": ";
  text += record.RemoveAds ? "true" : "false";
  const std::pair<const char*, int32_t> counters[] = {{"Level", record.Level},
                                                      {"Level2", record.Level2},
                                                      {"Level3", record.Level3},
                                                      {"Level4", record.Level4},
                                                      {"Coins", record.Coins}};
  for (const auto& [key, value] : counters) {
    text += ",\n  \"";
    text += key;
    text += "\": ";
    text += std::to_string(value);
  }
  text += ",\n  \"hashOfSaveData\": ";
  text += hash;
  text += "\n}";
  return text;
}

namespace {
template <class T>
bool ReadIfPresent(const engine::Json& json, const char* key, T& out, std::string& error) {
  // An absent member is no error: `out` keeps the value it had.
  if (!json.contains(key)) return true;
  return engine::ReadMember(json, key, out, &error);
}
}  // namespace

bool ReadSaveData(const engine::Json& json, SaveData& record, std::string& error) {
  if (!json.is_object()) {
    error = std::string("expected a JSON object, got ") + json.type_name();
    return false;
  }
  // Members are read into a copy, and && stops at the first failure, so `error` describes that
  // member and `record` changes only when all of them were read.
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
