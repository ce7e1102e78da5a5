/*
 * Produces the level numbers for a run, either from the scene's JSON or from text such as
 * "1-5,16". Both functions give numbers counted from 1, in the order found.
 */
#include "autopilot/level_list.h"

#include <spdlog/fmt/fmt.h>

#include <charconv>

#include "platform/files.h"
#include "platform/json.h"

namespace autopilot {

std::vector<int> LevelsWithData(const std::string& assetsDir, const std::string& sceneName) {
  std::vector<int> levels;
  const auto text = engine::files::ReadAllText(assetsDir + "/scenes/" + sceneName + ".json");
  const auto scene = text ? engine::ParseJson(*text) : std::nullopt;
  // An unreadable file, bad JSON or a missing objects array gives an empty list, which Autoplay
  // reports as an error.
  if (!scene || !scene->is_object() || !scene->contains("objects") || !(*scene)["objects"].is_array()) return levels;
  for (const engine::Json& object : (*scene)["objects"]) {
    if (!object.is_object() || !object.contains("components") || !object["components"].is_array()) continue;
    for (const engine::Json& component : object["components"]) {
      if (!component.is_object() || component.value("type", "") != "KRT_GameController") continue;
      if (!component.contains("Levels") || !component["Levels"].is_array()) continue;
      const auto& entries = component["Levels"];
      for (size_t i = 0; i < entries.size(); ++i) {
        // The number comes from the position, so gaps stay: if only entries 0 and 2 name a
        // LevelObject, the result is 1 and 3.
        if (entries[i].is_object() && entries[i].contains("LevelObject") && entries[i]["LevelObject"].is_string()) {
          levels.push_back(static_cast<int>(i) + 1);
        }
      }
    }
  }
  return levels;
}

bool ParseLevelList(const std::string& text, std::vector<int>& levels, std::string& error) {
  levels.clear();
  const auto number = [&](std::string_view part, int& out) {
    const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), out);
    // The whole part must be consumed, so "5x" and " 5" both fail.
    return ec == std::errc() && end == part.data() + part.size() && out >= 1 && out <= 1000;
  };
  size_t start = 0;
  // The <= lets an empty text or a trailing comma through as an empty part, which is then
  // rejected.
  while (start <= text.size()) {
    const size_t comma = text.find(',', start);
    const std::string_view part(text.data() + start, (comma == std::string::npos ? text.size() : comma) - start);
    const size_t dash = part.find('-');
    int first = 0, last = 0;
    // A single number becomes a range of one, so "16" runs from 16 to 16.
    const bool ok = dash == std::string_view::npos
                        ? number(part, first) && (last = first, true)
                        : number(part.substr(0, dash), first) && number(part.substr(dash + 1), last) && first <= last;
    if (!ok) {
      error = fmt::format("\"{}\" in the level list is not a level number (1 to 1000) or a range like 3-7", part);
      return false;
    }
    // Order and duplicates are kept: "3,3" plays level 3 twice.
    for (int level = first; level <= last; ++level) levels.push_back(level);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return true;
}

}  // namespace autopilot
