#pragma once

// Key-value preference store, kept as the JSON object "prefs.json" in
// Paths::ConfigDir(). Values are typed: each key holds an integer or a string.
// Writes stay in memory until Flush(), which the frame loop calls at the end of
// every frame.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace engine {

class Prefs {
 public:
  static constexpr const char* kFileName = "prefs.json";

  // A missing key reads as `def` and stores nothing; a key of the other type
  // reads as `def` with a warning.
  static int32_t GetInt(const std::string& key, int32_t def = 0);
  static void SetInt(const std::string& key, int32_t value);
  static std::string GetString(const std::string& key, const std::string& def = "");
  static void SetString(const std::string& key, const std::string& value);
  static bool HasKey(const std::string& key);
  // The stored value of either type, for tools that show the store.
  static std::optional<std::variant<int32_t, std::string>> Peek(const std::string& key);

  // Writes the file atomically when something changed; on failure the changes
  // stay pending and the next Flush tries again. Returns false only on failure.
  static bool Flush();

  // Forgets unsaved changes and re-reads the file (also done lazily on first use
  // and whenever Paths::ConfigDir() changes).
  static void Reload();

  // The file backing the store: ConfigDir() + "/prefs.json".
  static std::string FilePath();
};

}  // namespace engine
