#pragma once

// Where the engine keeps its files. Every folder is returned without a
// trailing separator; folders are created only when something is written there.

#include <string>

namespace engine {

class Paths {
 public:
  // Persistent-data folder: $XDG_DATA_HOME/curbside, else ~/.local/share/curbside.
  static std::string DataDir();
  // Configuration folder (preferences): $XDG_CONFIG_HOME/curbside, else ~/.config/curbside.
  static std::string ConfigDir();
  // Game assets: $CURBSIDE_ASSETS, else the folder the build was configured with.
  static std::string AssetsDir();

  // Overrides for the runner and for tests; an empty string restores the default.
  static void SetDataDir(const std::string& dir);
  static void SetConfigDir(const std::string& dir);
  static void SetAssetsDir(const std::string& dir);

  // Drops every override.
  static void ResetForTests();
};

}  // namespace engine
