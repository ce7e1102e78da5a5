#pragma once
// Every key the game keeps in the preference store, with its type and the value a missing
// key reads as. Code reads and writes the store only through these.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

struct IntPreference {
  std::string_view key;
  int32_t missing;

  int32_t Get() const;
  void Set(int32_t value) const;
};

namespace pref_keys {

inline constexpr IntPreference Cash{"Cash", 0};
// Level-set mode: 0 levels from 1 by day, 1 by night, 2 levels from 16 by day, 3 by night.
inline constexpr IntPreference DayNight{"DayNight", 0};
inline constexpr IntPreference SelectedIndex{"SelectedIndex", 0};
// The next three are written but never read by the game.
inline constexpr IntPreference talvek{"talvek", 0};
inline constexpr IntPreference result_gdpr{"result_gdpr", 0};
inline constexpr IntPreference result_gdpr_sdk{"result_gdpr_sdk", 0};
inline constexpr IntPreference onceInternet{"onceInternet", 0};

inline constexpr std::array<IntPreference, 7> kIntegerKeys = {
    Cash, DayNight, SelectedIndex, talvek, result_gdpr, result_gdpr_sdk, onceInternet};

// The player's settings. Keys of our own, apart from the ones above; volumes and the steering
// sensitivity are percentages.
inline constexpr IntPreference MusicVolume{"MusicVolume", 80};
inline constexpr IntPreference EffectsVolume{"EffectsVolume", 100};
// 1 keyboard or gamepad, 2 on-screen touch controls (the input controller's control modes).
inline constexpr IntPreference ControlMode{"ControlMode", 1};
inline constexpr IntPreference SteeringSensitivity{"SteeringSensitivity", 100};
inline constexpr IntPreference AutoAccelerate{"AutoAccelerate", 0};
// -1 behind the car, else the car's switchable view of that number.
inline constexpr IntPreference CameraView{"CameraView", -1};
inline constexpr IntPreference MinimapShown{"MinimapShown", 1};
inline constexpr IntPreference Fullscreen{"Fullscreen", 0};

inline constexpr std::array<IntPreference, 8> kSettingKeys = {
    MusicVolume, EffectsVolume, ControlMode, SteeringSensitivity, AutoAccelerate, CameraView, MinimapShown,
    Fullscreen};

}  // namespace pref_keys

// One string key per vehicle name: "Unlocked" once bought, empty when missing. Vehicles with
// the same name share the entry.
namespace vehicle_purchase {

inline constexpr std::string_view kUnlocked = "Unlocked";

std::string Get(const std::string& vehicleName);
bool IsUnlocked(const std::string& vehicleName);
void MarkUnlocked(const std::string& vehicleName);

}  // namespace vehicle_purchase
