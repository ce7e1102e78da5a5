/*
 * Carries the player's settings between the preference store, a Values struct and the running
 * game. Load checks each stored number against its range, Store writes the struct back, and Apply
 * hands it to the sound groups, input controller, cameras, minimap and window. Store does not
 * apply and Apply does not store, so a lasting change that shows at once needs both.
 */
#include "menus/game_settings.h"

#include <spdlog/fmt/fmt.h>

#include "packs/minimap/minimap.h"
#include "packs/vehicles/follow_cameras.h"
#include "packs/vehicles/input_controller.h"
#include "platform/app.h"
#include "platform/audio.h"
#include "platform/log.h"
#include "platform/object.h"
#include "state/preference_keys.h"

namespace game_settings {

namespace {
// A stored value outside [low, high] reads as the key's default, with a warning: a hand-edited
// or older store must not give a silent game or a car that cannot steer.
int ReadInRange(const IntPreference& preference, int low, int high) {
  // Both ends of the range are allowed. Only the returned value is replaced; the store keeps the
  // bad one, so the warning comes back at each load until Store overwrites it.
  const int value = preference.Get();
  if (value >= low && value <= high) return value;
  engine::log::Warning(fmt::format("Settings: stored \"{}\" {} is outside {}..{}; using {}", preference.key, value, low,
                                   high, preference.missing));
  return preference.missing;
}
}  // namespace

Values Load() {
  Values values;
  values.musicVolume = ReadInRange(pref_keys::MusicVolume, 0, 100);
  values.effectsVolume = ReadInRange(pref_keys::EffectsVolume, 0, 100);
  values.controlMode = ReadInRange(pref_keys::ControlMode, 1, 2);
  values.steeringSensitivity = ReadInRange(pref_keys::SteeringSensitivity, kMinSensitivity, kMaxSensitivity);
  // Flags are stored as 0 or 1. A stored 7 is out of range and reads as the key's default; it does
  // not count as true.
  values.autoAccelerate = ReadInRange(pref_keys::AutoAccelerate, 0, 1) == 1;
  values.cameraView = ReadInRange(pref_keys::CameraView, -1, kCameraViews - 1);
  values.minimap = ReadInRange(pref_keys::MinimapShown, 0, 1) == 1;
  values.fullscreen = ReadInRange(pref_keys::Fullscreen, 0, 1) == 1;
  return values;
}

// Values are written without a range check; one out of range is caught only by the next Load.
void Store(const Values& values) {
  pref_keys::MusicVolume.Set(values.musicVolume);
  pref_keys::EffectsVolume.Set(values.effectsVolume);
  pref_keys::ControlMode.Set(values.controlMode);
  pref_keys::SteeringSensitivity.Set(values.steeringSensitivity);
  pref_keys::AutoAccelerate.Set(values.autoAccelerate ? 1 : 0);
  pref_keys::CameraView.Set(values.cameraView);
  pref_keys::MinimapShown.Set(values.minimap ? 1 : 0);
  pref_keys::Fullscreen.Set(values.fullscreen ? 1 : 0);
}

void Apply(const Values& values) {
  engine::AudioListener::set_volume(engine::AudioGroup::Music, static_cast<float>(values.musicVolume) / 100.0f);
  engine::AudioListener::set_volume(engine::AudioGroup::Effects, static_cast<float>(values.effectsVolume) / 100.0f);
  // Without a controller these three settings are skipped, so Apply has to run again once one
  // exists.
  if (vehicles::InputController* input = vehicles::InputController::instance.get()) {
    input->controlMode = values.controlMode;
    input->steerSensitivity = static_cast<float>(values.steeringSensitivity) / 100.0f;
    input->autoAccelerate = values.autoAccelerate;
  }
  for (vehicles::VehicleFollowCamera* camera : engine::FindObjectsOfType<vehicles::VehicleFollowCamera>(true)) {
    // The choice is kept even when this camera lacks the view: with one view, a choice of 1 stays
    // in preferredView while currentView becomes -1.
    camera->preferredView = values.cameraView;
    // The car in use keeps its views; a view it lacks falls back to behind.
    camera->currentView = values.cameraView < static_cast<int>(camera->cameraViews.size()) ? values.cameraView : -1;
  }
  // The map's own object: the level may hide the minimap's panel above it on its own.
  for (minimap::MinimapView* view : engine::FindObjectsOfType<minimap::MinimapView>(true)) {
    if (view->gameObject().activeSelf() != values.minimap) view->gameObject().SetActive(values.minimap);
  }
  // Acts only on a difference, so applying a new volume neither touches the window nor writes to
  // the log.
  if (engine::Application::Fullscreen() != values.fullscreen) {
    engine::Application::SetFullscreen(values.fullscreen);
    engine::log::Info(values.fullscreen ? "Settings: fullscreen" : "Settings: windowed");
  }
}

void ApplyStored() { Apply(Load()); }

std::string ControlModeName(int controlMode) { return controlMode == 2 ? "Touch" : "Keyboard / gamepad"; }

std::string CameraViewName(int cameraView) {
  // Views are stored from 0 but shown from 1, so 0 reads "View 1".
  return cameraView < 0 ? "Behind" : fmt::format("View {}", cameraView + 1);
}

}  // namespace game_settings
