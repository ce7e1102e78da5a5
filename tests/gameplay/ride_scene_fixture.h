#pragma once
// The ride test scene at a chosen level and car, with the level begun.
#include "gameplay/game_objects.h"
#include "gameplay/phone_ringer.h"
#include "gameplay_scene_fixture.h"
#include "packs/vehicles/input_controller.h"
#include "platform/prefs.h"

namespace testing_support {

class RideSceneTest : public GameplaySceneTest {
 protected:
  // Loads the level with car `selected` (0 two-door, 1 four-door) and gets the character in.
  KRT_GameController& StartRide(int level, int selected) {
    engine::Prefs::SetInt("SelectedIndex", selected);
    GameManager::Instance().CurrentLevel = level;
    EXPECT_TRUE(runtime().LoadSceneImmediately("RideTest"));
    Frames(1);
    vehicles::InputController::instance->GetIn();
    Seconds(6);
    EXPECT_TRUE(GameObjects::Instance);
    return *KRT_GameController::instance;
  }
  static engine::Rigidbody& Car() { return *GameObjects::Instance->playerRigid; }
  // Puts the car on a zone's mark and waits until the zone has completed.
  void CompleteZone(const char* zone) {
    const int before = GameObjects::Instance->ParkingCounter;
    Car().set_isKinematic(false);
    Car().transform().set_position(Find(zone)->transform().Find("Mark")->position());
    for (int frame = 0; frame < 600 && GameObjects::Instance->ParkingCounter == before; ++frame) Frames(1);
    ASSERT_EQ(GameObjects::Instance->ParkingCounter, before + 1) << zone;
  }
  static engine::GameObject& Phone() { return *KRT_GameController::Instance->Game_Elements.Mobile; }
  static bool Shown(const char* path) { return Find(path)->activeInHierarchy(); }
};

}  // namespace testing_support
