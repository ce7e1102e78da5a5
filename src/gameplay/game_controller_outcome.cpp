// The running level: countdown, level check, outcome sequence, pause and the panel controls.
#include <spdlog/fmt/fmt.h>

#include "ads/ad_requests.h"
#include "analytics/game_analytics_initializer.h"
#include "gameplay/krt_game_controller.h"
#include "packs/vehicles/engine_sound.h"
#include "packs/vehicles/vehicle_control.h"
#include "platform/app.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "state/game_manager.h"
#include "state/preference_keys.h"
#include "state/scenes.h"

namespace {
bool IsLoose(const GameManager& game) { return game.GameStatus == GameManager::kLoose; }

int LevelSetMode() { return pref_keys::DayNight.Get(); }

}  // namespace

void KRT_GameController::GameTimer() {
  GameManager& game = GameManager::Instance();
  if (TimerPaused) return;
  if (LevelTime >= 0 && !IsLoose(game) && game.Objectives >= 1) LevelTime -= 1;
  const int whole = static_cast<int>(LevelTime);
  minutes_ = whole / 60;
  seconds_ = whole % 60;
  time_ = ClockText(whole);
  engine::Text* text = Game_Elements.Timer_txt.get();
  if (text) text->text = time_;
  if (LevelTime > 0 && LevelTime <= 15) {
    if (text) text->color = engine::Color::Red();
    engine::SetActive(SFX_Elements.CountDown, true);
    if (game.Objectives <= 0) engine::SetActive(SFX_Elements.CountDown, false);
  } else if (LevelTime == 0 && !IsLoose(game) && game.Objectives >= 1) {
    engine::SetActive(SFX_Elements.CountDown, false);
    game.GameLoose(0);
  }
}

void KRT_GameController::OnLevelCheck(int reasonIndex) {
  GameManager& game = GameManager::Instance();
  Level_Data* level = CurrentLevelData();
  const bool hasObjectives = level && !level->Objectives.empty();
  ObjectivesLeft = game.Objectives;
  if (left_) {
    engine::log::Info(fmt::format("Level {} is being left; the level check changes nothing", currentLevel));
    return;
  }
  if (outcomeDecided_) {
    engine::log::Warning(fmt::format("Level {} is already decided; the further level check changes nothing",
                                     currentLevel));
    return;
  }
  if (game.Objectives >= 1 && !IsLoose(game)) {
    if (hasObjectives) {
      ActivateFinishPoint();
    } else {
      engine::log::Warning("No Objectives have been defined in the inspector !");
    }
    return;
  }
  // A loss with no task counted yet (a crash before the level has begun) is still a loss: it
  // must not pay the completion cash or play the win under the failure panel.
  if (game.Objectives != 0 || IsLoose(game)) {
    if (!IsLoose(game)) return;
    outcomeDecided_ = true;
    DisableAudio();
    QuietTheCars();
    if (ReasonBased) SetGameOverReason(reasonIndex);
    PlayOnFx(SFX_Elements.LevelFailedSFX);
    StartSequence(OnLevelStatus());
    return;
  }
  outcomeDecided_ = true;
  if (hasObjectives) {
    ActivateFinishPoint();
  } else {
    engine::log::Warning("No Objectives have been defined in the inspector !");
  }
  if (level && level->GiveReward) GiveRewards();
  DisableAudio();
  QuietTheCars();
  PayCompletionCash();
  PlayOnFx(SFX_Elements.LevelCompleteSFX);
  StartSequence(OnLevelStatus());
}

// Runs in steps over several frames: it stops the timer calls, waits the outcome's delay, opens
// the panel and reports the level, then freezes the time scale two seconds later. The unlock
// happens before the first wait, so leaving during the delay does not lose it.
engine::Sequence KRT_GameController::OnLevelStatus() {
  GameManager& game = GameManager::Instance();
  CancelInvoke();
  game.PauseTimer();
  engine::SetActive(SFX_Elements.CountDown, false);
  if (IsLoose(game)) {
    co_await engine::WaitForSeconds{GameLooseDelay};
    engine::SetActive(Game_Elements.LevelFailed, true);
    if (auto* analytics = GameAnalyticsInitializer::instance.get()) {
      analytics->FailLevel(game.CurrentLevel, LevelSetMode());
    }
    co_await engine::WaitForSeconds{2};
  } else {
    if (!IsParkingLotLevel(game.CurrentLevel)) {
      UpdateLevel();
    } else {
      UpdateLevel2();
    }
    // The win's cash was paid into the preferences this frame; put it on disk with the unlock,
    // so a kill before the end of the frame cannot keep one without the other.
    engine::Prefs::Flush();
    co_await engine::WaitForSeconds{GameWinDelay};
    engine::SetActive(currentLevel == PlayableLevels ? Game_Elements.FinalComplete : Game_Elements.LevelComplete, true);
    if (auto* analytics = GameAnalyticsInitializer::instance.get()) {
      analytics->CompleteLevel(game.CurrentLevel, LevelSetMode());
    }
    co_await engine::WaitForSeconds{2};
  }
  // Once the player is leaving, the exit has set the scale to 1 for LoadingWait; freezing it here
  // would undo that.
  if (!left_) engine::Time::set_timeScale(0);
}

void KRT_GameController::SetGameOverReason(int reasonIndex) {
  if (!States.empty() && reasonIndex >= 0 && reasonIndex < static_cast<int>(States.size())) {
    const GameOver& reason = States[static_cast<size_t>(reasonIndex)];
    engine::SetActive(Game_Elements.ReasonObject, true);
    if (engine::Image* logo = Game_Elements.GameOverLogo.get()) logo->sprite = reason.Icon;
    if (engine::Text* text = Game_Elements.GameOverText.get()) text->text = reason.Reason;
    return;
  }
  engine::log::Error(fmt::format("Game over reason for index {} does not exist !", reasonIndex));
}

void KRT_GameController::DisableAudio() {
  for (const auto& loop : SFX_Elements.BGMusicLoops) engine::SetActive(loop, false);
}

void KRT_GameController::ShowBumpFailure() {
  if (outcomeDecided_) return;  // a level already won or lost keeps its own panel
  outcomeDecided_ = true;
  TimerPaused = true;
  engine::SetActive(SFX_Elements.CountDown, false);
  DisableAudio();
  QuietTheCars();
  engine::SetActive(Game_Elements.LevelFailed, true);
}

void KRT_GameController::QuietTheCars() {
  for (vehicles::EngineSound* sound : engine::FindObjectsOfType<vehicles::EngineSound>()) sound->TurnOff();
  // Nobody is to walk to the car any more: its blinking "waiting for you" marker would only
  // show through the outcome panels.
  for (vehicles::VehicleControl* car : engine::FindObjectsOfType<vehicles::VehicleControl>()) car->waitingLights = false;
}

void KRT_GameController::PlayOnFx(const engine::AudioClip& clip) {
  if (clip.name.empty()) return;
  engine::GameObject* fx = FX_AudioSource_.get();
  auto* source = fx ? fx->GetComponent<engine::AudioSource>() : nullptr;
  if (!source) {
    engine::log::Warning(fmt::format("No FX audio source; \"{}\" not played", clip.name));
    return;
  }
  source->PlayOneShot(clip);
}

void KRT_GameController::HoldUnderFullScreenAd() {
  const bool covered = ad_requests::FullScreenAdOnScreen();
  if (covered == adHold_) return;
  if (covered) {
    adHold_ = true;
    heldAudioPause_ = engine::AudioListener::pause();
    engine::AudioListener::set_pause(true);
    // The way out waits in scaled time: holding time would strand it, so only the sound holds.
    timeHeld_ = !(leaving_ || left_);
    if (timeHeld_) {
      heldTimeScale_ = engine::Time::timeScale();
      engine::Time::set_timeScale(0);
    }
    return;
  }
  adHold_ = false;
  if (paused_) return;  // the pause panel decides now
  engine::AudioListener::set_pause(heldAudioPause_);
  if (timeHeld_ && !leaving_ && !left_) engine::Time::set_timeScale(heldTimeScale_);
}

void KRT_GameController::Update() {
  HoldUnderFullScreenAd();
  const bool focused = engine::Application::IsFocused();
  const bool focusLost = focusedLastFrame_ && !focused;
  focusedLastFrame_ = focused;
  const bool back = engine::Input::GetKeyDown(engine::KeyCode::Escape);
  if (paused_) {
    if (back) ResumeGame();
    return;
  }
  // PauseGame itself refuses once the level is decided or being left.
  if ((back && engine::Application::HasBackKey()) || focusLost) PauseGame();
}

void KRT_GameController::PauseGame() {
  // Once decided, the outcome sequence owns the time scale; a pause could only strand it.
  if (outcomeDecided_ || leaving_ || paused_) return;
  paused_ = true;
  engine::Time::set_timeScale(0);
  engine::AudioListener::set_pause(true);
  engine::SetActive(Game_Elements.PauseMenu, true);
}

// Leaves time scale and audio as they are; ResumeGame and MainMenu restore those themselves after
// the interstitial.
void KRT_GameController::LeavePause() {
  paused_ = false;
  for (const auto* panel : {&Game_Elements.PauseMenu, &Game_Elements.HelpScreen, &Game_Elements.GameExit}) {
    engine::SetActive(*panel, false);
  }
}

void KRT_GameController::ResumeGame() {
  if (!paused_) return;
  LeavePause();
  ad_requests::ShowInterstitial();
  engine::Time::set_timeScale(1);
  engine::AudioListener::set_pause(false);
  HoldUnderFullScreenAd();  // the ad just asked for covers the level from this frame on
}

// Runs its body once per level. left_ makes OnLevelCheck ignore later reports, and a decided level
// gets its time scale back because OnLevelStatus may have set it to 0.
void KRT_GameController::LeaveLevel() {
  if (left_) return;
  left_ = true;
  CancelInvoke();
  if (outcomeDecided_ && !paused_) engine::Time::set_timeScale(1);
}

void KRT_GameController::RetryLevel() {
  // Raised first, so a focus loss during the ad or the loading wait cannot pause the level.
  leaving_ = true;
  LeaveLevel();
  ad_requests::ShowInterstitial();
  engine::Time::set_timeScale(1);
  engine::SetActive(Game_Elements.LoadingScreen, true);
  StartSequence(LoadingWait(3));
}

void KRT_GameController::MainMenu() {
  leaving_ = true;
  LeaveLevel();
  LeavePause();  // the exit dialogue leads here from the pause panel
  ad_requests::ShowInterstitial();
  engine::Time::set_timeScale(1);
  engine::AudioListener::set_pause(false);
  engine::SetActive(Game_Elements.LoadingScreen, true);
  StartSequence(LoadingWait(2));
}

void KRT_GameController::LoadNext(const char* sceneName) {
  ad_requests::ShowInterstitial();
  engine::log::Info("Nexttttttttttttttt");
  engine::SceneManager::LoadScene(sceneName);
  // The last playable level keeps its number, so the loaded scene opens that level again; with 15
  // playable, 14 becomes 15 and 15 stays.
  if (currentLevel != PlayableLevels) GameManager::Instance().CurrentLevel += 1;
}

void KRT_GameController::NextLevel() { LoadNext("GamePlay"); }

void KRT_GameController::NightNextLevel() { LoadNext("GamePlayNight"); }

// Index 3 reloads the active scene, 2 loads PreviousScene and 1 loads NextScene; another value
// loads nothing and leaves the loading screen up.
engine::Sequence KRT_GameController::LoadingWait(int index) {
  engine::SetActive(Game_Elements.LoadingScreen, true);
  co_await engine::WaitForSeconds{4};
  if (index == 3) {
    engine::SceneManager::LoadScene(engine::SceneManager::ActiveSceneBuildIndex());
  } else if (index == 2) {
    engine::SceneManager::LoadScene(SceneName(PreviousScene));
  } else if (index == 1) {
    engine::SceneManager::LoadScene(SceneName(NextScene));
  }
}
