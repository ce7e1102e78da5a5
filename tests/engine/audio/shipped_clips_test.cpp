/*
 * Walks the JSON of the shipped scenes and prefabs, gathers the clip names in it, and checks that
 * each has a .wav file in the audio folder. The names go into a set, so a clip used in many places
 * is checked once.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "platform/json.h"

namespace {

namespace fs = std::filesystem;

// Every clip a scene or template names: AudioSource clips and the controller's SFX fields.
void CollectClips(const engine::Json& value, std::set<std::string>& clips) {
  if (value.is_array()) {
    for (const engine::Json& item : value) CollectClips(item, clips);
    return;
  }
  if (!value.is_object()) return;
  for (const auto& [key, item] : value.items()) {
    // The length test wants at least one character before the suffix: "hornSFX" counts as a clip
    // field, a bare "SFX" does not.
    const bool clipKey = key == "clip" || (key.size() > 3 && key.compare(key.size() - 3, 3, "SFX") == 0);
    if (clipKey && item.is_string() && !item.get<std::string>().empty()) clips.insert(item.get<std::string>());
    CollectClips(item, clips);
  }
}

TEST(ShippedClipsTest, EveryClipTheScenesNameIsInAssetsAudio) {
  const fs::path assets = CURBSIDE_ASSETS_DIR;
  std::set<std::string> clips;
  for (const char* folder : {"scenes", "prefabs"}) {
    for (const fs::directory_entry& entry : fs::directory_iterator(assets / folder)) {
      std::ifstream in(entry.path());
      std::stringstream text;
      text << in.rdbuf();
      // With exceptions turned off, bad JSON comes back as a discarded value, and the assertion
      // can then name the file.
      const engine::Json parsed = engine::Json::parse(text.str(), nullptr, false);
      ASSERT_FALSE(parsed.is_discarded()) << entry.path();
      CollectClips(parsed, clips);
    }
  }
  // Without this, a walk that found no names would pass, since the loop below would have nothing
  // to check.
  ASSERT_FALSE(clips.empty());
  for (const std::string& clip : clips) {
    EXPECT_TRUE(fs::is_regular_file(assets / "audio" / (clip + ".wav"))) << clip;
  }
}

}  // namespace
