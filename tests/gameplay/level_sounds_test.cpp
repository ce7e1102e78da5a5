#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/game_module.h"
#include "gameplay/hazards.h"
#include "gameplay/ride_scene_fixture.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/transform.h"
#include "state/game_manager.h"

namespace {

using engine::Vec3;

// The sounds a level asks for, from the sound record: the shipped car, zone, obstacle and
// traffic templates in the ride scene, so the clip names are the ones the game ships.
class LevelSoundsTest : public testing_support::RideSceneTest {
 protected:
  // Plays and one-shots of `clip` since the record was last cleared.
  static int Requests(const std::string& clip) { return engine::audio::PlayCount(clip); }
  static int AllRequests() {
    const auto& history = engine::audio::History();
    return static_cast<int>(std::count_if(history.begin(), history.end(), [](const engine::audio::PlayRecord& r) {
      return r.event == engine::audio::Event::Play || r.event == engine::audio::Event::PlayOneShot;
    }));
  }
  // A shipped template placed 8 m ahead of the car, which is then sent into it at 6 m/s.
  engine::GameObject* AheadOfTheCar(const char* prefab) {
    engine::GameObject* object = engine::Instantiate(engine::Prefab{prefab});
    EXPECT_NE(object, nullptr) << prefab;
    if (!object) return nullptr;
    const engine::Vec3 forward = Car().transform().forward();
    object->transform().set_position(Car().transform().position() + forward * 8.0f);
    object->transform().set_rotation(Car().transform().rotation());
    return object;
  }
  void SendTheCarForward() { Car().set_velocity(Car().transform().forward() * 6.0f); }
  void PressKey(engine::KeyCode key) {
    engine::Input::SetKey(key, true);
    Frames(1);
    engine::Input::SetKey(key, false);
    Frames(1);
  }
};

TEST_F(LevelSoundsTest, TheHornSoundsOncePerPressWhileDrivingAndNeverOnFoot) {
  StartRide(1, 0);
  engine::audio::ClearHistory();
  PressKey(engine::KeyCode::H);
  EXPECT_EQ(Requests("horn"), 1);
  PressKey(engine::KeyCode::H);
  EXPECT_EQ(Requests("horn"), 2);
  vehicles::InputController::instance->GetOut();
  Seconds(3);
  PressKey(engine::KeyCode::H);
  EXPECT_EQ(Requests("horn"), 2) << "no horn on foot";
}

TEST_F(LevelSoundsTest, TheEngineNoteRisesWithTheCarsSpeedAndFallsBackAtRest) {
  StartRide(1, 0);
  auto enginePitch = [] {
    float pitch = 0;
    for (const engine::audio::PlayRecord& r : engine::audio::History()) {
      if (r.object == "Engine" && (r.event == engine::audio::Event::Pitch || r.event == engine::audio::Event::Play)) {
        pitch = r.pitch;
      }
    }
    return pitch;
  };
  Seconds(1);
  const float idle = enginePitch();
  Car().set_velocity(Car().transform().forward() * 12.0f);  // about half its top speed
  Frames(2);
  EXPECT_GT(enginePitch(), idle + 0.4f);
  Car().set_velocity({0, 0, 0});
  Frames(2);
  EXPECT_NEAR(enginePitch(), idle, 0.05f);
}

TEST_F(LevelSoundsTest, ABumpIntoAnObstacleIsOneBumpAndATrafficCrashIsOneCrash) {
  struct Case {
    const char* prefab;
    const char* clip;
    const char* other;
  };
  for (const Case& c : std::vector<Case>{{"Obstacle", "bump", "crash"}, {"TrafficCar", "crash", "bump"}}) {
    SCOPED_TRACE(c.prefab);
    game::ResetForNewRun();
    Restart();
    game::RegisterTypes();
    StartRide(1, 0);
    ASSERT_NE(AheadOfTheCar(c.prefab), nullptr);
    Frames(1);
    engine::audio::ClearHistory();
    SendTheCarForward();
    Seconds(3);
    EXPECT_EQ(Requests(c.clip), 1);
    EXPECT_EQ(Requests(c.other), 0);
  }
  EXPECT_EQ(GameManager::Instance().GameStatus, GameManager::kLoose) << "the crash lost the level";
}

TEST_F(LevelSoundsTest, TheMeterTicksAsItFillsAndNotBefore) {
  StartRide(1, 0);
  engine::audio::ClearHistory();
  Seconds(2);
  EXPECT_EQ(Requests("parking_meter_tick"), 0) << "no car in the zone";
  CompleteZone("Levels/Level1/PickPoint1");
  // A tick at every twentieth of the meter, the last as it fills.
  EXPECT_EQ(Requests("parking_meter_tick"), 20);
}

TEST_F(LevelSoundsTest, ThePhoneRingsThroughTheGamesPauseUntilTheCallIsAnswered) {
  KRT_GameController& controller = StartRide(1, 0);
  engine::audio::ClearHistory();
  PhoneRinger::Current()->MobileRing();
  Frames(1);
  ASSERT_TRUE(engine::AudioListener::pause());
  const auto& history = engine::audio::History();
  const auto ring = std::find_if(history.begin(), history.end(),
                                 [](const engine::audio::PlayRecord& r) { return r.clip == "phone_ring"; });
  ASSERT_NE(ring, history.end());
  EXPECT_TRUE(ring->loop);
  EXPECT_FALSE(ring->whilePaused) << "heard through the pause";
  // The accept control's bindings: the answer, then the panel closes.
  controller.resume();
  Phone().SetActive(false);
  Frames(1);
  const auto stop = std::find_if(history.begin(), history.end(), [](const engine::audio::PlayRecord& r) {
    return r.event == engine::audio::Event::Stop && r.object == "Ring";
  });
  EXPECT_NE(stop, history.end()) << "answering the call ends the ring";
}

// Paused, nothing moves, so nothing hits, ticks or sounds.
TEST_F(LevelSoundsTest, APausedLevelRequestsNoSound) {
  KRT_GameController& controller = StartRide(1, 0);
  ASSERT_NE(AheadOfTheCar("Obstacle"), nullptr);
  Frames(1);
  controller.PauseGame();
  engine::audio::ClearHistory();
  SendTheCarForward();
  PressKey(engine::KeyCode::H);
  Seconds(3);
  EXPECT_EQ(AllRequests(), 0) << "horn requests: " << Requests("horn");
  EXPECT_EQ(gameOver::Count, 0);
}

}  // namespace
