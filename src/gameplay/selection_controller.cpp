/*
 * Puts the player's chosen vehicle into the level when the scene starts, and runs the delayed load
 * of the vehicle selection scene. Start combines three inputs: the stored vehicle index, the spawn
 * point in the controller's level data and the parking-lot test on the game manager's level. Most
 * levels get just the parked copy; a parking-lot level also gets the camera, the vehicle's
 * components and the driving controls switched over to the player. Missing level data or templates
 * are logged and leave the scene without a vehicle.
 */
#include "gameplay/selection_controller.h"

#include <spdlog/fmt/fmt.h>

#include "gameplay/krt_game_controller.h"
#include "packs/vehicles/ai_vehicle.h"
#include "packs/vehicles/car_parts.h"
#include "packs/vehicles/follow_cameras.h"
#include "packs/vehicles/input_controller.h"
#include "packs/vehicles/traffic_manager.h"
#include "packs/vehicles/vehicle_control.h"
#include "platform/app.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/registry.h"
#include "platform/scene.h"
#include "platform/transform.h"
#include "state/game_manager.h"
#include "state/preference_keys.h"
#include "state/scenes.h"

engine::Ref<SelectionController> SelectionController::instance;

void SelectionController::Awake() {
  engine::Application::SetTargetFrameRate(300);
  engine::Application::SetVSyncCount(0);
}

// Returns null when the list is empty or when the fallback slot itself is unset, so the caller has
// to check the result.
engine::GameObject* SelectionController::ChosenTemplate() {
  const int index = pref_keys::SelectedIndex.Get();
  // The sign test must come before the cast to size_t, where -1 would turn into a huge index. An
  // unset slot inside the range falls back just like an index past the end.
  if (index >= 0 && index < static_cast<int>(spawnableVehicles.size()) && spawnableVehicles[static_cast<size_t>(index)]) {
    return spawnableVehicles[static_cast<size_t>(index)].get();
  }
  // A stored index from a longer vehicle list: play on with the first vehicle.
  engine::log::Error(fmt::format("SelectedIndex {} names no vehicle template ({} defined); spawning the first",
                                 index, spawnableVehicles.size()));
  return spawnableVehicles.empty() ? nullptr : spawnableVehicles.front().get();
}

void SelectionController::Start() {
  instance = this;
  KRT_GameController* controller = KRT_GameController::Instance.get();
  const int level = controller ? controller->currentLevel : 0;
  // Levels count from 1 while the vector counts from 0, so level 3 reads Levels[2]. Level 0, also
  // used when there is no controller, yields no data and ends in the error below.
  const Level_Data* data = controller && level >= 1 && level <= static_cast<int>(controller->Levels.size())
                               ? &controller->Levels[static_cast<size_t>(level - 1)]
                               : nullptr;
  engine::Transform* spawnPoint = data ? data->PrimaryPlayer.SpawnPoint.get() : nullptr;
  if (!spawnPoint) {
    engine::log::Error(fmt::format("Level {} has no player spawn point in scenes/{}.json; no vehicle placed", level,
                                   engine::SceneManager::ActiveSceneName()));
    return;
  }
  engine::GameObject* chosen = ChosenTemplate();
  if (!chosen) {
    engine::log::Error("No vehicle templates in spawnableVehicles; no vehicle placed");
    return;
  }
  // Outside parking lots the vehicle is only placed: the walking character, the cameras and the
  // input controller are left as they are.
  if (!IsParkingLotLevel(GameManager::Instance().CurrentLevel)) {
    spawned_ = Spawn(chosen, spawnPoint->position(), spawnPoint->rotation());
    return;
  }
  vehicles::VehicleFollowCamera* vehicleCamera = HandCameraToVehicle();
  engine::GameObject* vehicle = Spawn(chosen, spawnPoint->position(), spawnPoint->rotation());
  spawned_ = vehicle;
  // The target has to be the spawned copy, which exists only from here on; the template is not the
  // object being driven.
  if (vehicleCamera) vehicleCamera->target = &vehicle->transform();
  auto* ai = vehicle->GetComponent<vehicles::AIVehicle>();
  if (ai) ai->set_enabled(true);
  if (auto* manager = vehicles::TrafficManager::instance.get()) {
    auto* parts = vehicle->GetComponent<vehicles::CarParts>();
    // The traffic manager holds its own camera reference, so the views are passed through it and
    // not through the camera returned above.
    if (manager->vehicleCamera && parts) manager->vehicleCamera->SetCameraViews(parts->cameraViews);
  }
  if (ai) ai->vehicleStatus = vehicles::VehicleStatus::Player;
  // The character stays hidden: the player is at the wheel at once, which the driving controls
  // (touch buttons, passengers staying seated, no get-in button) must know.
  if (vehicles::InputController* controls = vehicles::InputController::instance.get()) controls->TakeWheel();
}

// Hides the character even if no main camera is set. The result is null without a camera or
// without a vehicle follow component, and Start then skips setting the target.
vehicles::VehicleFollowCamera* SelectionController::HandCameraToVehicle() {
  engine::SetActive(Playerthird, false);
  engine::GameObject* camera = maincamera.get();
  if (!camera) return nullptr;
  if (auto* follow = camera->GetComponent<vehicles::CharacterFollowCamera>()) follow->set_enabled(false);
  auto* vehicleCamera = camera->GetComponent<vehicles::VehicleFollowCamera>();
  if (vehicleCamera) vehicleCamera->set_enabled(true);
  return vehicleCamera;
}

engine::GameObject* SelectionController::Spawn(engine::GameObject* vehicle, engine::Vec3 position,
                                               engine::Quat rotation) {
  engine::GameObject* copy = engine::Instantiate(*vehicle);
  copy->transform().SetPositionAndRotation(position, rotation);
  // The player's car shows where it waits whenever the character is out of it.
  if (auto* control = copy->GetComponent<vehicles::VehicleControl>()) control->waitingLights = true;
  // Activation comes last so that a copy of an inactive template wakes up already in place and
  // with waitingLights set.
  copy->SetActive(true);
  return copy;
}

void SelectionController::Garrage() {
  if (KRT_GameController* controller = KRT_GameController::instance.get()) controller->LeaveLevel();
  StartSequence(Load_Scene("CarSelection"));
}

// The name is taken by value because the coroutine outlives the call: a reference to the temporary
// built in Garrage would dangle after the first wait.
engine::Sequence SelectionController::Load_Scene(std::string Scene) {
  if (Loading) Loading->SetActive(true);
  // Loading begins only after these five seconds, so the bar does not move until then.
  co_await engine::WaitForSeconds{5};
  async = engine::SceneManager::LoadSceneAsync(Scene);
  // A load that yields no operation ends the sequence here instead of dereferencing null.
  while (async && !async->isDone()) {
    if (engine::Image* bar = LoadingBar.get()) bar->set_fillAmount(async->progress());
    co_await engine::NextFrame{};
  }
}

void RegisterSelectionControllerType() {
  engine::RegisterComponent<SelectionController>("SelectionController")
      .Order(-100)  // spawns before the gameplay controller's scene start reads `instance`
      .Field("spawnableVehicles", &SelectionController::spawnableVehicles)
      .Field("LoadingBar", &SelectionController::LoadingBar)
      .Field("Loading", &SelectionController::Loading)
      .Field("Playerthird", &SelectionController::Playerthird)
      .Field("maincamera", &SelectionController::maincamera)
      .Op("Garrage", &SelectionController::Garrage);
}
