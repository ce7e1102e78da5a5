/*
 * Polls each frame until the walking character reaches the Driving phase, then runs the
 * controller's Init a single time. Parking-lot levels return early because the controller's Start
 * runs Init for them.
 */
#include "gameplay/city_level_starter.h"

#include "gameplay/krt_game_controller.h"
#include "packs/vehicles/walking_character.h"
#include "state/game_manager.h"
#include "state/scenes.h"

void CityLevelStarter::Update() {
  if (started_ || IsParkingLotLevel(GameManager::Instance().CurrentLevel)) return;
  vehicles::WalkingCharacterController* walker = vehicles::WalkingCharacterController::instance.get();
  KRT_GameController* controller = KRT_GameController::instance.get();
  if (!walker || !controller || walker->phase() != vehicles::CarEntryPhase::Driving) return;
  started_ = true;  // once per scene, however often the character gets in again
  controller->Init();
}
