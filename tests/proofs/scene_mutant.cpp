// Writes one mutated copy of a scene file for the mutated-scenes proof, and names the change:
// a deleted member, a changed type, a dangling reference, a huge number or deep nesting.
//
//   scene_mutant IN.json SEED OUT.json
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/json.h"

namespace {

using engine::Json;

// JSON cannot hold a number too large for a double: a marker string stands in, swapped in the text.
constexpr const char* kOverflowMarker = "__overflow__";

// Lists the value itself, then its descendants depth first. The pointers lead into the live tree,
// so they hold only until the tree is changed; Mutate therefore makes one change per listing.
void Collect(Json& value, std::vector<Json*>& all) {
  all.push_back(&value);
  if (value.is_object() || value.is_array()) {
    for (Json& child : value) Collect(child, all);
  }
}

// Gives a value of a different JSON type for any input, so the change is never a no-op: "x"
// becomes 7, 7 becomes "seven", an array becomes {}. Null is what remains for the last line.
Json OtherType(const Json& value) {
  if (value.is_string()) return 7;
  if (value.is_number()) return "seven";
  if (value.is_boolean()) return nullptr;
  if (value.is_array()) return Json::object();
  if (value.is_object()) return Json::array({1});
  return true;
}

// Draws straight from the generator with %, and the standard fixes mt19937's sequence, so a seed
// names the same mutation again for the same input.
std::string Mutate(Json& scene, std::mt19937& random) {
  std::vector<Json*> all;
  Collect(scene, all);
  const auto pick = [&](auto&& wanted) -> Json* {
    std::vector<Json*> fitting;
    for (Json* value : all) {
      if (wanted(*value)) fitting.push_back(value);
    }
    // A null result makes the calling case break out of the switch to the fallback at the end.
    return fitting.empty() ? nullptr : fitting[random() % fitting.size()];
  };
  switch (random() % 6) {
    case 0:
      if (Json* object = pick([](const Json& v) { return v.is_object() && !v.empty(); })) {
        auto it = object->begin();
        // The filter let through non-empty objects only, so the modulus is not zero.
        std::advance(it, random() % object->size());
        // The key is copied because erasing the member destroys the original, and the message
        // still needs it.
        const std::string key = it.key();
        object->erase(key);
        return "deleted member \"" + key + "\"";
      }
      break;
    case 1:
      if (Json* value = pick([](const Json&) { return true; })) {
        *value = OtherType(*value);
        return "changed a type";
      }
      break;
    case 2:
      if (Json* text = pick([](const Json& v) {
            return v.is_string() && (v.get<std::string>().find('/') != std::string::npos || v.get<std::string>()[0] == '#');
          })) {
        *text = random() % 2 ? "No/Such/Object" : "#nosuchid";
        return "dangling reference";
      }
      break;
    case 3:
      if (Json* number = pick([](const Json& v) { return v.is_number(); })) {
        // Four ways to be too big: past a double once main swaps the marker, close to a double's
        // lower limit, past a float's range, and the largest signed 64-bit integer.
        const int kind = static_cast<int>(random() % 4);
        if (kind == 0) *number = kOverflowMarker;
        if (kind == 1) *number = -1e308;
        if (kind == 2) *number = 1e39;
        if (kind == 3) *number = 9223372036854775807LL;
        return "huge number";
      }
      break;
    case 4:
      if (Json* entry = pick([](const Json& v) { return v.is_object() && v.contains("name"); })) {
        Json nested = {{"name", "Deep"}};
        // Between 60 and 2059 levels.
        const int depth = 60 + static_cast<int>(random() % 2000);
        // Builds from the innermost object outwards, moving the finished part into its new parent
        // so that deep trees are not copied at each level.
        for (int i = 0; i < depth; ++i) {
          Json outer = {{"name", "Deep"}, {"children", Json::array()}};
          outer["children"].push_back(std::move(nested));
          nested = std::move(outer);
        }
        (*entry)["children"] = Json::array({nested});
        return "nesting " + std::to_string(depth) + " deep";
      }
      break;
    default:
      if (Json* entry = pick([](const Json& v) { return v.is_object() && v.contains("name"); })) {
        (*entry)["nmae"] = "typo";
        return "unknown key";
      }
  }
  // Reached when the chosen mutation found nothing to act on, so the output still differs from a
  // scene whose top level is an object.
  scene = Json::array();
  return "wrong top-level shape";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: scene_mutant IN.json SEED OUT.json\n");
    return 2;
  }
  std::ifstream in(argv[1]);
  std::stringstream text;
  text << in.rdbuf();
  std::optional<Json> scene = engine::ParseJson(text.str());
  if (!scene) return 2;
  std::mt19937 random(static_cast<unsigned>(std::stoul(argv[2])));
  const std::string change = Mutate(*scene, random);
  std::string out = scene->dump(1);
  // The quotes belong to the search text: replacing them too turns the string into a bare number,
  // 1e999.
  const std::string marker = std::string("\"") + kOverflowMarker + "\"";
  // Ends because the replacement does not contain the marker.
  for (size_t at = out.find(marker); at != std::string::npos; at = out.find(marker)) out.replace(at, marker.size(), "1e999");
  // The temporary stream closes at the end of this statement, before the change is announced.
  std::ofstream(argv[3]) << out;
  std::printf("%s\n", change.c_str());
  return 0;
}
