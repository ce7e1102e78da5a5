#pragma once

// Game settings: a flat JSON object of strings in Paths::AssetsDir()/settings.json
// (store and privacy addresses, the app identifier, the ad SDK's key, ...).

#include <string>

namespace engine {

class Settings {
 public:
  static constexpr const char* kFileName = "settings.json";

  // A missing key logs an error naming the key and the file and gives "".
  static std::string Get(const std::string& key);
  static bool Has(const std::string& key);
  // In-memory override for tests and command lines; Reload drops it.
  static void Set(const std::string& key, const std::string& value);
  // Re-reads the file (also done lazily on first use and when the assets folder changes).
  static void Reload();
  static std::string FilePath();
};

}  // namespace engine
