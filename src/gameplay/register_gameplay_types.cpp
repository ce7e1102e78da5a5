/*
 * Fills the component registry with the gameplay types under the names that scene data uses. The
 * main controller and the level starter are described right here, while the other types are
 * registered through functions kept beside their own code. A new gameplay component has to be
 * reached from this one function, directly or through such a helper, to be registered along with
 * the rest.
 */
#include "gameplay/register_gameplay_types.h"

#include "gameplay/city_level_starter.h"
#include "gameplay/game_objects.h"
#include "gameplay/hazards.h"
#include "gameplay/krt_game_controller.h"
#include "gameplay/level_model.h"
#include "gameplay/parking.h"
#include "gameplay/passenger_companion.h"
#include "gameplay/phone_ringer.h"
#include "gameplay/reward_spinner.h"
#include "gameplay/selection_controller.h"
#include "gameplay/passenger_figure.h"
#include "gameplay/zone_meter_marker.h"
#include "platform/registry.h"

void RegisterGameplayTypes() {
  RegisterLevelModelTypes();
  // The quoted keys are independent of the C++ names: renaming a member leaves its key alone,
  // while changing a string cuts off whatever refers to the old one. Spellings such as
  // "seconndaccept" therefore have to stay as they are. Fields expose data members and ops expose
  // methods by name.
  engine::RegisterComponent<KRT_GameController>("KRT_GameController")
      .Field("PreviousScene", &KRT_GameController::PreviousScene)
      .Field("NextScene", &KRT_GameController::NextScene)
      .Field("Game_Elements", &KRT_GameController::Game_Elements)
      .Field("SFX_Elements", &KRT_GameController::SFX_Elements)
      .Field("PlayableLevels", &KRT_GameController::PlayableLevels)
      .Field("Levels", &KRT_GameController::Levels)
      .Field("ReasonBased", &KRT_GameController::ReasonBased)
      .Field("States", &KRT_GameController::States)
      .Field("GameWinDelay", &KRT_GameController::GameWinDelay)
      .Field("GameLooseDelay", &KRT_GameController::GameLooseDelay)
      .Field("SequenceID", &KRT_GameController::SequenceID)
      .Field("currentLevel", &KRT_GameController::currentLevel)
      .Field("FinishCount", &KRT_GameController::FinishCount)
      .Field("TimerPaused", &KRT_GameController::TimerPaused)
      .Field("StartLevel", &KRT_GameController::StartLevel)
      .Field("ObjectivesLeft", &KRT_GameController::ObjectivesLeft)
      .Field("LevelTime", &KRT_GameController::LevelTime)
      .Op("Init", &KRT_GameController::Init)
      .Op("GameTimer", &KRT_GameController::GameTimer)
      .Op("DisableAudio", &KRT_GameController::DisableAudio)
      .Op("PauseGame", &KRT_GameController::PauseGame)
      .Op("ResumeGame", &KRT_GameController::ResumeGame)
      .Op("RetryLevel", &KRT_GameController::RetryLevel)
      .Op("NextLevel", &KRT_GameController::NextLevel)
      .Op("NightNextLevel", &KRT_GameController::NightNextLevel)
      .Op("MainMenu", &KRT_GameController::MainMenu)
      .Op("ActivateFinishPoint", &KRT_GameController::ActivateFinishPoint)
      .Op("SpecifyCurrentLevel", &KRT_GameController::SpecifyCurrentLevel)
      .Op("resume", &KRT_GameController::resume)
      .Op("seconndaccept", &KRT_GameController::seconndaccept);
  // Only the type name is registered here; it exposes no fields or ops.
  engine::RegisterComponent<CityLevelStarter>("CityLevelStarter");
  RegisterSelectionControllerType();
  RegisterHazardTypes();
  RegisterRewardSpinnerTypes();
  RegisterGameObjectsType();
  // Covers the passenger, its companion and the records they use, so those need no entries of
  // their own here.
  RegisterPassengerTypes();
  RegisterParkingTypes();
  RegisterZoneMeterMarkerType();
  RegisterPassengerFigureType();
  RegisterPhoneRingerType();
}
