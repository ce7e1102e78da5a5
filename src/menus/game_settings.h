#pragma once
// The player's settings: read from the preference store, held to their ranges, and applied at
// once to the running scene (sound volumes, the input controller, the follow camera, the
// minimap) and to the window (fullscreen).
#include <string>

namespace game_settings {

inline constexpr int kMinSensitivity = 50;   // percent
inline constexpr int kMaxSensitivity = 200;  // percent
inline constexpr int kCameraViews = 2;       // switchable views a player can pick besides behind

struct Values {
  int musicVolume = 80;           // percent
  int effectsVolume = 100;        // percent
  int controlMode = 1;            // 1 keyboard or gamepad, 2 on-screen touch
  int steeringSensitivity = 100;  // percent
  bool autoAccelerate = false;
  int cameraView = -1;  // -1 behind, else a switchable view
  bool minimap = true;
  bool fullscreen = false;

  bool operator==(const Values&) const = default;
};

// The stored values; a stored value out of its range is logged and read as its default.
Values Load();
// Writes every value to the store (the end of the frame saves it).
void Store(const Values& values);
// Applies the values to the engine and to what the running scene holds.
void Apply(const Values& values);
// Load, then Apply.
void ApplyStored();

// Shown values, for the panel's texts.
std::string ControlModeName(int controlMode);
std::string CameraViewName(int cameraView);

}  // namespace game_settings
