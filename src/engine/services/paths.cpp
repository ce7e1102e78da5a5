/*
 * Works out where the data, config and assets folders are. A folder given to a setter wins, then
 * the environment, then a built-in default. Answers are worked out anew on each call, so a changed
 * override or variable takes effect at once; no folder is created or checked for here.
 */
#include "platform/paths.h"

#include "platform/log.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#ifndef CURBSIDE_ASSETS_DIR
#define CURBSIDE_ASSETS_DIR "assets"
#endif

namespace engine {

namespace {

constexpr const char* kAppFolder = "curbside";

struct Overrides {
  std::string data;
  std::string config;
  std::string assets;
};

Overrides& Dirs() {
  static Overrides overrides;
  return overrides;
}

// The size test keeps the root folder: "/a//" becomes "/a", while "/" and an empty string stay as
// they are.
std::string StripTrailingSeparators(std::string dir) {
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir;
}

std::string EnvOrEmpty(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

std::string HomeDir() {
  std::string home = EnvOrEmpty("HOME");
  if (!home.empty()) return home;
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
      found->pw_dir[0] != '\0') {
    // pw_dir points into buffer, so it has to be copied into the returned string before buffer
    // goes away.
    return found->pw_dir;
  }
  static bool warned = false;
  if (!warned) {
    warned = true;
    log::Warning("paths: no home folder (HOME unset, no passwd entry); using the current folder");
  }
  return ".";
}

// XDG base folders must be absolute; a relative value is ignored, as the
// freedesktop rules ask.
std::string XdgDir(const char* variable, const char* fallbackUnderHome) {
  std::string base = EnvOrEmpty(variable);
  if (base.empty() || base.front() != '/') base = HomeDir() + "/" + fallbackUnderHome;
  return StripTrailingSeparators(base) + "/" + kAppFolder;
}

}  // namespace

std::string Paths::DataDir() {
  const std::string& dir = Dirs().data;
  // An override is the whole path: the app folder name is added only to the XDG result.
  return dir.empty() ? XdgDir("XDG_DATA_HOME", ".local/share") : dir;
}

std::string Paths::ConfigDir() {
  const std::string& dir = Dirs().config;
  return dir.empty() ? XdgDir("XDG_CONFIG_HOME", ".config") : dir;
}

std::string Paths::AssetsDir() {
  if (!Dirs().assets.empty()) return Dirs().assets;
  std::string fromEnv = EnvOrEmpty("CURBSIDE_ASSETS");
  // A relative value is accepted here, unlike in XdgDir.
  if (!fromEnv.empty()) return StripTrailingSeparators(fromEnv);
  return StripTrailingSeparators(CURBSIDE_ASSETS_DIR);
}

// An empty string removes the override, so lookups go back to the environment.
void Paths::SetDataDir(const std::string& dir) { Dirs().data = StripTrailingSeparators(dir); }
void Paths::SetConfigDir(const std::string& dir) { Dirs().config = StripTrailingSeparators(dir); }
void Paths::SetAssetsDir(const std::string& dir) { Dirs().assets = StripTrailingSeparators(dir); }

void Paths::ResetForTests() { Dirs() = Overrides{}; }

}  // namespace engine
