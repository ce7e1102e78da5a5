#include "state/save_data.h"

#include <charconv>
#include <cstring>
#include <iterator>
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

std::string_view HashText(const SaveData& record, HashTextBuffer& buffer) {
  // SaveDataToCanonicalText(SaveData(RemoveAds, Level, Coins)): every counter is Level and
  // the hash is empty, so no string needs escaping and nothing is allocated.
  char* out = buffer.bytes;
  const auto put = [&out](std::string_view part) {
    std::memcpy(out, part.data(), part.size());
    out += part.size();
  };
  const auto number = [&out](int32_t value) { out = std::to_chars(out, out + 11, value).ptr; };
  put("{\n  \"RemoveAds\": ");
  put(record.RemoveAds ? "true" : "false");
  for (const char* key : {"Level", "Level2", "Level3", "Level4"}) {
    put(",\n  \"");
    put(key);
    put("\": ");
    number(record.Level);
  }
  put(",\n  \"Coins\": ");
  number(record.Coins);
  put(",\n  \"hashOfSaveData\": \"\"\n}");
  return {buffer.bytes, static_cast<size_t>(out - buffer.bytes)};
}

bool ReadSaveData(const engine::Json& json, SaveData& record, std::string& error) {
  if (!json.is_object()) {
    error = std::string("expected a JSON object, got ") + json.type_name();
    return false;
  }
  // One pass over the members (a parse keeps the last of repeated keys), then each one read
  // in declaration order, so the first bad member reported is the same whatever the file's.
  static constexpr std::string_view kKeys[] = {"RemoveAds", "Level", "Level2", "Level3", "Level4", "Coins",
                                               "hashOfSaveData"};
  const engine::Json* found[std::size(kKeys)] = {};
  for (auto it = json.begin(); it != json.end(); ++it) {
    const std::string& key = it.key();
    for (size_t i = 0; i < std::size(kKeys); ++i) {
      if (key == kKeys[i]) {
        found[i] = &it.value();
        break;
      }
    }
  }
  SaveData read = record;
  const auto member = [&](size_t i, auto& out) {
    if (!found[i]) return true;
    return engine::ReadFound(*found[i], kKeys[i].data(), out, &error);
  };
  const bool ok = member(0, read.RemoveAds) && member(1, read.Level) && member(2, read.Level2) &&
                  member(3, read.Level3) && member(4, read.Level4) && member(5, read.Coins) &&
                  member(6, read.hashOfSaveData);
  if (ok) record = std::move(read);
  return ok;
}
