/*
 * Keeps one in-memory copy of the settings and sends each edit, from a slider or a button, through
 * a single step that stores, applies and redraws it. An edit is made on a copy of the current
 * values and handed over whole. Redrawing records what each slider reports once set, and the
 * per-frame poll compares with that record to tell a player's drag from the panel's own write.
 */
#include "menus/settings_panel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/object.h"
#include "platform/time.h"

namespace {
void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
  if (engine::Text* shown = text.get()) shown->text = value;
}

std::string OnOff(bool on) { return on ? "On" : "Off"; }

// A slider's value as a whole percentage when the player moved it since the panel last set it,
// else `current`. Comparing with what was set keeps a slider with a narrower range from
// rewriting the stored value on its own.
int SliderPercent(const engine::Ref<engine::Slider>& slider, float lastSet, int current) {
  const engine::Slider* shown = slider.get();
  if (!shown || shown->value() == lastSet) return current;
  return static_cast<int>(std::lround(shown->value()));
}

// Returns the slider's own reading after the write, not the value asked for, because the slider
// may limit it. The 0 for a missing slider is not compared, as SliderPercent checks for null
// first.
float SetSlider(const engine::Ref<engine::Slider>& slider, int value) {
  engine::Slider* shown = slider.get();
  if (!shown) return 0;
  shown->set_value(static_cast<float>(value));
  return shown->value();
}
}  // namespace

void SettingsPanel::Start() {
  values_ = game_settings::Load();
  game_settings::Apply(values_);
  engine::SetActive(Panel, false);
  // Also fills the slider record, so the first Update does not take the sliders' initial positions
  // for a drag.
  ShowValues();
}

void SettingsPanel::Update() {
  // Opened from the pause panel: a resume (by any control) closes it with the pause panel.
  if (openedWhilePaused_ && engine::Time::timeScale() > 0) {
    openedWhilePaused_ = false;
    Close();
  }
  // All three sliders are gathered into one copy, so moves in the same frame cause a single store.
  game_settings::Values changed = values_;
  changed.musicVolume = std::clamp(SliderPercent(MusicSlider, sliderSet_[0], values_.musicVolume), 0, 100);
  changed.effectsVolume = std::clamp(SliderPercent(EffectsSlider, sliderSet_[1], values_.effectsVolume), 0, 100);
  changed.steeringSensitivity = std::clamp(SliderPercent(SensitivitySlider, sliderSet_[2], values_.steeringSensitivity),
                                           game_settings::kMinSensitivity, game_settings::kMaxSensitivity);
  if (changed != values_) Change(changed);
}

void SettingsPanel::Open() {
  // Decided anew at each opening, so a flag left from an earlier pause cannot close a panel opened
  // while time runs.
  openedWhilePaused_ = engine::Time::timeScale() == 0;
  engine::SetActive(Panel, true);
  ShowValues();
}

void SettingsPanel::Close() { engine::SetActive(Panel, false); }

void SettingsPanel::MusicVolumeStep(int delta) {
  game_settings::Values changed = values_;
  // A step at the limit, such as 100 plus 10, clamps back to 100 and is still stored and applied.
  changed.musicVolume = std::clamp(values_.musicVolume + delta, 0, 100);
  Change(changed);
}

void SettingsPanel::EffectsVolumeStep(int delta) {
  game_settings::Values changed = values_;
  changed.effectsVolume = std::clamp(values_.effectsVolume + delta, 0, 100);
  Change(changed);
}

void SettingsPanel::SensitivityStep(int delta) {
  game_settings::Values changed = values_;
  changed.steeringSensitivity =
      std::clamp(values_.steeringSensitivity + delta, game_settings::kMinSensitivity, game_settings::kMaxSensitivity);
  Change(changed);
}

void SettingsPanel::NextControlMode() {
  game_settings::Values changed = values_;
  // Any value other than 1 leads to 1, so an unexpected mode returns to the cycle.
  changed.controlMode = values_.controlMode == 1 ? 2 : 1;
  Change(changed);
}

void SettingsPanel::ToggleAutoAccelerate() {
  game_settings::Values changed = values_;
  changed.autoAccelerate = !values_.autoAccelerate;
  Change(changed);
}

void SettingsPanel::NextCameraView() {
  game_settings::Values changed = values_;
  // The cycle includes -1: with three views it runs -1, 0, 1, 2 and back to -1.
  changed.cameraView = values_.cameraView + 1 >= game_settings::kCameraViews ? -1 : values_.cameraView + 1;
  Change(changed);
}

void SettingsPanel::ToggleMinimap() {
  game_settings::Values changed = values_;
  changed.minimap = !values_.minimap;
  Change(changed);
}

void SettingsPanel::ToggleFullscreen() {
  game_settings::Values changed = values_;
  changed.fullscreen = !values_.fullscreen;
  Change(changed);
}

void SettingsPanel::Change(const game_settings::Values& changed) {
  values_ = changed;
  game_settings::Store(values_);
  game_settings::Apply(values_);
  ShowValues();
}

void SettingsPanel::ShowValues() {
  // The record is refreshed with each redraw. With a stale one, the next poll could read a limited
  // slider as dragged and store the limited value.
  sliderSet_[0] = SetSlider(MusicSlider, values_.musicVolume);
  sliderSet_[1] = SetSlider(EffectsSlider, values_.effectsVolume);
  sliderSet_[2] = SetSlider(SensitivitySlider, values_.steeringSensitivity);
  SetText(MusicText, std::to_string(values_.musicVolume) + "%");
  SetText(EffectsText, std::to_string(values_.effectsVolume) + "%");
  SetText(ControlModeText, game_settings::ControlModeName(values_.controlMode));
  SetText(SensitivityText, std::to_string(values_.steeringSensitivity) + "%");
  SetText(AutoAccelerateText, OnOff(values_.autoAccelerate));
  SetText(CameraViewText, game_settings::CameraViewName(values_.cameraView));
  SetText(MinimapText, OnOff(values_.minimap));
  SetText(FullscreenText, OnOff(values_.fullscreen));
}
