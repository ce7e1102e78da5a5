/*
 * Serves string settings from a JSON file in the assets folder, read on first use and then kept in
 * one process-wide store. Get, Has and Set reach that store through LoadedSettings, which reads
 * the file again when the assets path has changed. Problems with the file are logged and leave the
 * store empty, so callers see missing keys, not exceptions.
 */
#include "platform/settings.h"

#include "platform/files.h"
#include "platform/json.h"
#include "platform/log.h"
#include "platform/paths.h"

#include <map>
#include <spdlog/fmt/fmt.h>

namespace engine {

namespace {

struct SettingsStore {
  bool loaded = false;
  std::string path;
  std::map<std::string, std::string> values;
};

SettingsStore& SettingsState() {
  static SettingsStore store;
  return store;
}

std::string PathNow() { return Paths::AssetsDir() + "/" + Settings::kFileName; }

// Clears the store first, so a failed load leaves no values from the previous file. Marking it
// loaded before the checks means a missing or broken file is reported once per load, not on each
// lookup.
void LoadSettings(SettingsStore& store) {
  store = SettingsStore{};
  store.loaded = true;
  store.path = PathNow();
  if (!files::Exists(store.path)) {
    log::Error(fmt::format("settings: '{}' not found; no settings available", store.path));
    return;
  }
  std::string error;
  bool unreadable = false;
  const std::optional<Json> parsed = ReadJsonDataFile(store.path, &error, &unreadable);
  if (unreadable) {
    log::Error(fmt::format("settings: cannot read '{}'; no settings available", store.path));
    return;
  }
  if (!parsed || !parsed->is_object()) {
    const std::string problem =
        parsed ? fmt::format("the top level is {}, not an object", parsed->type_name()) : "not valid JSON: " + error;
    log::Error(fmt::format("settings: '{}' is unusable ({}); no settings available", store.path, problem));
    return;
  }
  for (const auto& [key, value] : parsed->items()) {
    if (value.is_string()) {
      store.values[key] = value.get<std::string>();
    } else {
      log::Error(fmt::format("settings: '{}' entry '{}' is a {} value, not a string; ignored", store.path, key,
                             value.type_name()));
    }
  }
}

SettingsStore& LoadedSettings() {
  SettingsStore& store = SettingsState();
  if (!store.loaded || store.path != PathNow()) LoadSettings(store);
  return store;
}

}  // namespace

// A missing key gives an empty string, the same as a key stored empty; Has tells them apart and
// logs nothing for a missing key.
std::string Settings::Get(const std::string& key) {
  SettingsStore& store = LoadedSettings();
  const auto found = store.values.find(key);
  if (found == store.values.end()) {
    log::Error(fmt::format("settings: no key '{}' in '{}'", key, store.path));
    return {};
  }
  return found->second;
}

bool Settings::Has(const std::string& key) { return LoadedSettings().values.count(key) != 0; }

// Changes memory only: Reload or a change of assets path drops the value.
void Settings::Set(const std::string& key, const std::string& value) { LoadedSettings().values[key] = value; }

void Settings::Reload() { LoadSettings(SettingsState()); }

std::string Settings::FilePath() { return PathNow(); }

}  // namespace engine
