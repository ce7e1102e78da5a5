/*
 * Gathers the game singleton, the save record and the preferences into one JSON object. Prefs and
 * VehiclePrefs show what is stored, with null for a key that was never written, while Settings
 * shows effective values, where a missing key reads as its default.
 */
#include "state/game_state_dump.h"

#include <optional>
#include <variant>

#include "platform/prefs.h"
#include "state/game_manager.h"
#include "state/preference_keys.h"
#include "state/save_data.h"

namespace {

// The stored value, or null for a missing key, so "never written" stays visible.
engine::Json StoredValue(const std::string& key) {
  const auto stored = engine::Prefs::Peek(key);
  if (!stored) return nullptr;
  // The store holds values of more than one type; the visitor turns whichever is present into the
  // matching JSON value.
  return std::visit([](const auto& value) { return engine::Json(value); }, *stored);
}

}  // namespace

engine::Json DumpGameState(const std::vector<std::string>& vehicleNames) {
  // Creates the singleton when there is none yet, and the dump then shows its initial values.
  const GameManager& game = GameManager::Instance();
  engine::Json out = engine::Json::object();
  out["GameManager"] = {
      {"Initialized", game.Initialized},
      {"CurrentLevel", game.CurrentLevel},
      {"CurrentPlayer", game.CurrentPlayer},
      {"GameStatus", game.GameStatus.empty() ? engine::Json(nullptr) : engine::Json(game.GameStatus)},
      {"Objectives", game.Objectives},
      {"SessionAd", game.SessionAd},
  };
  out["SaveData"] = SaveData::Instance ? SaveDataToJson(*SaveData::Instance) : engine::Json(nullptr);
  engine::Json prefs = engine::Json::object();
  for (const IntPreference& preference : pref_keys::kIntegerKeys) {
    const std::string key(preference.key);
    prefs[key] = StoredValue(key);
  }
  out["Prefs"] = prefs;
  engine::Json settings = engine::Json::object();
  for (const IntPreference& preference : pref_keys::kSettingKeys) {
    // Get() applies the default, so a MusicVolume that was never written shows as 80 here, not
    // null.
    settings[std::string(preference.key)] = preference.Get();
  }
  out["Settings"] = settings;
  engine::Json vehicles = engine::Json::object();
  // A name that occurs twice fills the same member again, so it appears once.
  for (const std::string& name : vehicleNames) vehicles[name] = StoredValue(name);
  out["VehiclePrefs"] = vehicles;
  return out;
}
