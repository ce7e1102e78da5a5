// What a player does without the on-screen controls: pause with the back key (escape on the
// desktop, the phone's back key), pause by leaving the window, and drive the car once in it.
#include <gtest/gtest.h>

#include "gameplay/gameplay_scene_fixture.h"
#include "engine/render/ui_pointer_router.h"
#include "packs/vehicles/input_controller.h"
#include "platform/app.h"
#include "platform/input.h"

namespace {

using testing_support::GameplaySceneTest;

class PlayerControlsTest : public GameplaySceneTest {
 protected:
  KRT_GameController& Running() {
    KRT_GameController& c = StartLevel(1);
    c.Init();
    Frames(1);
    return c;
  }
  void Tap(engine::KeyCode key) {
    engine::Input::SetKey(key, true);
    Frames(1);
    engine::Input::SetKey(key, false);
    Frames(1);
  }
};

TEST_F(PlayerControlsTest, TheBackKeyPausesARunningLevelAndResumesIt) {
  engine::Application::SetEscapeIsBackKey(true);
  KRT_GameController& c = Running();
  Tap(engine::KeyCode::Escape);
  EXPECT_TRUE(c.Paused());
  EXPECT_EQ(engine::Time::timeScale(), 0);
  EXPECT_TRUE(Shown(c.Game_Elements.PauseMenu));
  Tap(engine::KeyCode::Escape);
  EXPECT_FALSE(c.Paused());
  EXPECT_EQ(engine::Time::timeScale(), 1);
  EXPECT_FALSE(Shown(c.Game_Elements.PauseMenu));
}

TEST_F(PlayerControlsTest, WithoutABackKeyEscapeDoesNotPause) {
  KRT_GameController& c = Running();
  Tap(engine::KeyCode::Escape);
  EXPECT_FALSE(c.Paused());
  EXPECT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(PlayerControlsTest, LosingFocusPausesOnceAndRegainingItDoesNotResume) {
  KRT_GameController& c = Running();
  engine::Application::SetFocused(false);
  Frames(2);
  EXPECT_TRUE(c.Paused());
  engine::Application::SetFocused(true);
  Frames(2);
  EXPECT_TRUE(c.Paused()) << "the player resumes, not the window";
}

TEST_F(PlayerControlsTest, ALevelAlreadyLostIsNotPausedByLosingFocus) {
  KRT_GameController& c = Running();
  GameManager::Instance().GameLoose(0);
  Frames(2);
  engine::Application::SetFocused(false);
  Frames(2);
  EXPECT_FALSE(c.Paused());
}

}  // namespace

namespace {

// The city level's car is spawned parked, its driver switched off; once the player is in, it
// answers the throttle.
TEST_F(PlayerControlsTest, TheCityCarDrivesOnceThePlayerIsIn) {
  StartLevel(1);
  vehicles::InputController* input = vehicles::InputController::instance.get();
  ASSERT_NE(input, nullptr);
  input->GetIn();
  Seconds(6);
  ASSERT_TRUE(vehicles::InputController::isDriving);
  engine::GameObject* car = engine::scene_io::FindByPath(runtime(), "Sedan", false);
  ASSERT_NE(car, nullptr);
  const float start = car->transform().position().z;
  input->SetHeldInput(1, 0, 0, false);
  Seconds(1.5f);
  EXPECT_GT(car->transform().position().z - start, 3);
}

}  // namespace

namespace {

// Touch mode: the on-screen controls appear once the player drives, and holding GAS with a
// finger drives the car until the finger lets go.
TEST_F(PlayerControlsTest, TouchControlsAppearWhileDrivingAndHoldTheGas) {
  StartLevel(1);
  vehicles::InputController* input = vehicles::InputController::instance.get();
  ASSERT_NE(input, nullptr);
  input->controlMode = 2;
  engine::GameObject* touch = Find("Canvas/TouchControls");
  ASSERT_NE(touch, nullptr);
  Frames(1);
  EXPECT_FALSE(touch->activeInHierarchy()) << "on foot: no driving controls";
  input->GetIn();
  Seconds(6);
  ASSERT_TRUE(touch->activeInHierarchy());

  engine::UiPointerRouter router([] { return engine::Vec2{1280, 720}; });
  const engine::UiRect gas = engine::LayoutRect(*Find("Canvas/TouchControls/Gas"), {1280, 720});
  const engine::Vec2 at{gas.x + gas.width / 2, gas.y + gas.height / 2};
  engine::GameObject* car = engine::scene_io::FindByPath(runtime(), "Sedan", false);
  const float start = car->transform().position().z;
  router.OnPointer(runtime(), {2, engine::PointerPhase::Down, at});
  Seconds(1);
  EXPECT_GT(input->Read().throttle, 0.99f);
  EXPECT_GT(car->transform().position().z - start, 2);
  router.OnPointer(runtime(), {2, engine::PointerPhase::Up, {10, 10}});  // let go elsewhere
  Frames(1);
  EXPECT_FLOAT_EQ(input->Read().throttle, 0);
}

}  // namespace
