#pragma once
// The settings panel of the main menu and the gameplay pause panel. Its behaviour sits on an
// object that stays shown, so the stored settings are applied when the scene starts even while
// the panel itself is hidden. Every change is stored and applied at once.
//
// Opened while time stands still (the pause panel), it closes itself when the game resumes.
// Sliders are read every frame (a pointer may drag them); the step and toggle operations serve
// buttons and the runner's clicks.
#include "menus/game_settings.h"
#include "platform/behaviour.h"
#include "platform/ui.h"

class SettingsPanel : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> Panel;
  engine::Ref<engine::Slider> MusicSlider;
  engine::Ref<engine::Slider> EffectsSlider;
  engine::Ref<engine::Slider> SensitivitySlider;
  engine::Ref<engine::Text> MusicText;
  engine::Ref<engine::Text> EffectsText;
  engine::Ref<engine::Text> ControlModeText;
  engine::Ref<engine::Text> SensitivityText;
  engine::Ref<engine::Text> AutoAccelerateText;
  engine::Ref<engine::Text> CameraViewText;
  engine::Ref<engine::Text> MinimapText;
  engine::Ref<engine::Text> FullscreenText;

  void Start() override;
  void Update() override;

  void Open();
  void Close();
  // Steps in percent, e.g. -10 and 10.
  void MusicVolumeStep(int delta);
  void EffectsVolumeStep(int delta);
  void SensitivityStep(int delta);
  void NextControlMode();
  void ToggleAutoAccelerate();
  void NextCameraView();
  void ToggleMinimap();
  void ToggleFullscreen();

  const game_settings::Values& values() const { return values_; }

 private:
  void Change(const game_settings::Values& changed);
  void ShowValues();
  game_settings::Values values_;
  bool openedWhilePaused_ = false;
  float sliderSet_[3] = {0, 0, 0};  // what ShowValues last put on the music, effects and sensitivity sliders
};
