/*
 * Runs obstacles, traffic cars and target markers against moving bodies in a live parking level.
 * Begin has to come first, because it loads the level and creates the hit text and alarm that the
 * obstacles share. Obstacles are then hit directly or by a moving body, and simulated time is run
 * until the contact or delay has passed. Obstacle hits add up in one static count, whereas a
 * traffic crash reports a loss to GameManager, so the two failures leave different traces.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gameplay/gameplay_scene_fixture.h"
#include "gameplay/hazards.h"
#include "platform/navigation.h"
#include "platform/physics.h"
#include "platform/rendering.h"

namespace {

using engine::Vec3;
using testing_support::GameplaySceneTest;

// Obstacles, traffic cars and markers added to a running parking level, far from its own objects.
class HazardsTest : public GameplaySceneTest {
 protected:
  KRT_GameController& Begin() {
    KRT_GameController& c = StartLevel(16);
    hitText_ = engine::CreateGameObject("HitCount")->AddComponent<engine::Text>();
    alarm_ = engine::CreateGameObject("Alarm");
    alarm_->AddComponent<engine::AudioSource>()->clip = engine::AudioClip{"alarm"};
    // Hidden at first so that a hit can be seen to switch it on.
    alarm_->SetActive(false);
    return c;
  }
  gameOver& Obstacle(const std::string& name, Vec3 position = {200, 0, 0}) {
    engine::GameObject* object = engine::CreateGameObject(name);
    object->transform().set_position(position);
    object->AddComponent<engine::BoxCollider>()->size = {2, 2, 2};
    object->AddComponent<engine::MeshRenderer>()->mesh = "cone";
    auto* obstacle = object->AddComponent<gameOver>();
    // Obstacles made here share one text and one alarm, so a hit on one changes what the others
    // display.
    obstacle->hitcount = hitText_;
    obstacle->alaramsound = alarm_;
    return *obstacle;
  }
  // A body tagged `tag` sent at `speed` along +z from `from`.
  engine::GameObject* Mover(const std::string& tag, Vec3 from, float speed) {
    engine::GameObject* object = engine::CreateGameObject(tag + "Mover");
    object->set_tag(tag);
    object->transform().set_position(from);
    object->AddComponent<engine::Rigidbody>()->set_velocity({0, 0, speed});
    object->AddComponent<engine::BoxCollider>()->size = {2, 1, 4};
    return object;
  }
  // True as soon as one of the music loops is visible in the hierarchy.
  static bool MusicPlaying(KRT_GameController& c) {
    for (const auto& loop : c.SFX_Elements.BGMusicLoops) {
      if (Shown(loop)) return true;
    }
    return false;
  }

  // Plain pointers to objects in the scene, filled by Begin and usable while that scene is loaded.
  engine::Text* hitText_ = nullptr;
  engine::GameObject* alarm_ = nullptr;
};

TEST_F(HazardsTest, FifthHitOverAllObstaclesFailsAndLaterHitsOnlyCount) {
  KRT_GameController& c = Begin();
  std::vector<gameOver*> obstacles = {&Obstacle("A"), &Obstacle("B", {210, 0, 0}), &Obstacle("C", {220, 0, 0})};
  // Lets the obstacles start, which writes the initial 0 into the text.
  Frames(1);
  EXPECT_EQ(hitText_->text, "0");
  // The hits are spread over three obstacles, none taking more than two, so reaching five proves
  // that the count is shared.
  const int order[] = {0, 1, 2, 1, 0, 2};  // hit n goes to obstacle order[n]
  for (int hit = 1; hit <= 6; ++hit) {
    obstacles[static_cast<size_t>(order[hit - 1])]->Hit();
    Frames(1);
    SCOPED_TRACE(hit);
    EXPECT_EQ(gameOver::Count, hit);
    EXPECT_EQ(hitText_->text, std::to_string(hit));
    // Hits 1 to 4 leave the level running; the fifth shows the panel and stops the music, and the
    // sixth just raises the count.
    EXPECT_EQ(Shown(c.Game_Elements.LevelFailed), hit >= 5);
    EXPECT_EQ(MusicPlaying(c), hit < 5);
  }
  // The panel path neither reports a loss nor stops the clock.
  EXPECT_EQ(GameManager::Instance().GameStatus, "");
  EXPECT_TRUE(c.IsInvoking("GameTimer"));
}

TEST_F(HazardsTest, AFifthHitAfterAWinLeavesTheWinPanelAlone) {
  KRT_GameController& c = Begin();
  gameOver& cone = Obstacle("Cone");
  Frames(1);
  GameManager::Instance().TaskComplete();
  // Longer than the win delay, so the win panel is already up when the hits arrive.
  Seconds(2);
  ASSERT_TRUE(Shown(c.Game_Elements.LevelComplete));
  for (int hit = 0; hit < 5; ++hit) cone.Hit();
  EXPECT_EQ(gameOver::Count, 5);
  EXPECT_FALSE(Shown(c.Game_Elements.LevelFailed));
}

TEST_F(HazardsTest, TheCarBumpingAnObstacleCountsAndOtherObjectsDoNot) {
  Begin();
  Obstacle("Cone", {200, 0, 10});
  Frames(1);
  // The mover's front starts at z 2 and the cone's near face is at z 9, so at speed 10 they meet
  // after about 0.7 s, well within the wait.
  engine::GameObject* other = Mover("Untagged", {200, 0, 0}, 10);
  Seconds(1.5f);
  EXPECT_EQ(gameOver::Count, 0);
  // Removed so that it does not stand in the path of the next mover, which has 17 units to cover,
  // about 1.7 s.
  engine::Destroy(other);
  Mover("Vehicle", {200, 0, -10}, 10);
  Seconds(2);
  EXPECT_EQ(gameOver::Count, 1);
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Info, "hhhhhsdfask333"));
}

TEST_F(HazardsTest, AHitFlipsSixTimesAndAHitMidChainRestartsIt) {
  Begin();
  gameOver& cone = Obstacle("Cone");
  Frames(1);
  auto* renderer = cone.GetComponent<engine::MeshRenderer>();
  // Colour sampled just after each flip time.
  auto sample = [&](int halfSeconds) {
    std::vector<engine::Color> seen;
    for (int i = 0; i < halfSeconds; ++i) {
      seen.push_back(renderer->material.color);
      Seconds(0.5f);
    }
    return seen;
  };
  const engine::Color W = engine::Color::White(), R = engine::Color::Red();
  cone.Hit();
  // Six flips starting from white give red, white, red, white, red, white. The seventh sample
  // repeats white, which shows that the chain has ended.
  EXPECT_EQ(sample(7), (std::vector<engine::Color>{R, W, R, W, R, W, W}));
  EXPECT_FALSE(cone.flashing());
  EXPECT_EQ(cone.count1, 6);

  // Six is an even number, so the first chain ended on white and this one starts from the same
  // colour.
  cone.Hit();
  EXPECT_EQ(sample(3), (std::vector<engine::Color>{R, W, R}));
  cone.Hit();  // while red: back to the chain's first colour, then six flips again
  // A restart that kept the old count would end early, and one that took red as its starting
  // colour would show the colours swapped.
  EXPECT_EQ(sample(7), (std::vector<engine::Color>{R, W, R, W, R, W, W}));
  EXPECT_FALSE(cone.flashing());
}

TEST_F(HazardsTest, EachHitSchedulesItsOwnAlarmHideSoAnEarlierOneCutsALaterAlarmShort) {
  Begin();
  gameOver& cone = Obstacle("Cone");
  Frames(1);
  cone.Hit();
  EXPECT_TRUE(alarm_->activeSelf());
  EXPECT_EQ(engine::audio::PlayCount("alarm"), 1);
  Seconds(1.5f);
  cone.Hit();
  // The first hit's hide comes about 2 s after it, while the second hit's own hide is not due
  // until about 3.5 s. The alarm is therefore already off at 2.1 s.
  Seconds(0.6f);  // 2.1 s after the first hit, 0.6 s after the second
  EXPECT_FALSE(alarm_->activeSelf());
  Seconds(1.5f);
  EXPECT_FALSE(alarm_->activeSelf());
}

TEST_F(HazardsTest, TwoTrafficCrashesFailTheLevelOnceWithItsReason) {
  KRT_GameController& c = Begin();
  engine::GameObject* traffic = Mover("TrafficCar", {300, 0, 10}, 0);
  // Kinematic, so the first contact cannot push the car out of the way of the later ones.
  traffic->GetComponent<engine::Rigidbody>()->set_isKinematic(true);
  traffic->AddComponent<Traffichit>();
  Frames(1);
  engine::GameObject* other = Mover("Untagged", {300, 0, 0}, 10);
  Seconds(1);
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Info, "Collided"));
  // The untagged body is logged as a contact but does not fail the level.
  EXPECT_EQ(GameManager::Instance().GameStatus, "");
  engine::Destroy(other);
  Mover("Vehicle", {300, 0, 0}, 10);
  // The two vehicles come from opposite sides, each with 6 units to cover at speed 10, so both
  // crash within the second. The first decides the loss and the second just draws the warning.
  Mover("Vehicle", {300, 0, 20}, -10);
  Seconds(1);
  EXPECT_EQ(GameManager::Instance().GameStatus, "Loose");
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Warning, "Game loose being called multiple times !"));
  Seconds(1.2f);  // GameLooseDelay
  EXPECT_TRUE(Shown(c.Game_Elements.LevelFailed));
  EXPECT_EQ(c.Game_Elements.GameOverText->text, "You crashed or ran out of time");
  EXPECT_EQ(engine::audio::PlayCount("level_failed"), 1);
  int fails = 0;
  // The comparison adds 1 for each Fail event, so a loss reported twice would give 2.
  for (const auto& event : sdk::analytics::Events()) fails += event.status == sdk::analytics::ProgressionStatus::Fail;
  EXPECT_EQ(fails, 1);
}

TEST_F(HazardsTest, ATargetStopsTheFirstHumanOnlyAndDisappears) {
  Begin();
  engine::GameObject* marker = engine::CreateGameObject("Marker");
  marker->set_tag("Target");
  marker->transform().set_position({400, 0, 0});
  auto* trigger = marker->AddComponent<engine::BoxCollider>();
  trigger->isTrigger = true;
  trigger->size = {3, 3, 3};
  auto* look = marker->AddComponent<engine::MeshRenderer>();
  auto* target = marker->AddComponent<AllCollisions>();
  // Builds a person who walks along z from -6 to 6, straight through the marker. The body is
  // kinematic because the navigation agent moves it.
  auto walker = [](const std::string& name, const std::string& tag, float x) {
    engine::GameObject* person = engine::CreateGameObject(name);
    person->set_tag(tag);
    person->transform().set_position({x, 0, -6});
    person->AddComponent<engine::Rigidbody>()->set_isKinematic(true);
    person->AddComponent<engine::CapsuleCollider>();
    auto* agent = person->AddComponent<engine::NavMeshAgent>();
    agent->SetDestination({x, 0, 6});
    return agent;
  };
  // The dog goes first and alone, so its full crossing shows that the marker ignores other tags
  // before a Human arrives.
  engine::NavMeshAgent* dog = walker("Dog", "Untagged", 399.5f);
  Seconds(5);
  EXPECT_TRUE(dog->enabled()) << "only a Human stops";
  EXPECT_FALSE(target->isTriggered);

  engine::NavMeshAgent* first = walker("First", "Human", 400);
  // Both start level with each other, half a unit apart, and both paths cross the marker's 3-unit
  // box. One is stopped and the other must walk on.
  engine::NavMeshAgent* second = walker("Second", "Human", 400.5f);
  Seconds(5);
  EXPECT_TRUE(target->isTriggered);
  EXPECT_FALSE(trigger->enabled());
  EXPECT_FALSE(look->enabled());
  EXPECT_EQ(target->nav.get(), first);
  EXPECT_FALSE(first->enabled());
  EXPECT_TRUE(second->enabled());
  // The box reaches from z -1.5 to 1.5, so a walker stopped on entering it is still on the
  // negative side.
  EXPECT_LT(first->transform().position().z, 0.0f) << "stopped at the marker";
  EXPECT_GT(second->transform().position().z, 5.0f);
}

}  // namespace
