/*
 * Drives the win panel's spinner in the real gameplay scene and checks where the needle stops,
 * what it pays into the stored cash and what the panel announces. A test either calls GiveReward
 * and lets time run, or rests the needle at a chosen angle and skips the spin. Payment comes
 * through the detector's edge collider, which is off while the needle moves and reads the box
 * beneath once it is on again. BoxAt repeats the wheel's geometry so that expected awards can be
 * worked out from the angle alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "engine/core/runtime.h"
#include "engine/render/ui_draw_list.h"
#include "gameplay/gameplay_scene_fixture.h"
#include "gameplay/reward_spinner.h"
#include "platform/paths.h"
#include "platform/physics2d.h"
#include "platform/random.h"
#include "platform/transform.h"
#include "state/preference_keys.h"

namespace {

using testing_support::GameplaySceneTest;

// The spinner of the gameplay scene's win panel, with the panel shown.
class RewardSpinnerTest : public GameplaySceneTest {
 protected:
  void SetUp() override {
    GameplaySceneTest::SetUp();
    StartLevel(16);
    engine::SetActive(Find("Canvas/LevelComplete"), true);
    spinner_ = Find("Canvas/LevelComplete/Spinner")->GetComponent<Rewardvideoad>();
    detect_ = Find("Canvas/LevelComplete/Spinner/Needle/Detector")->GetComponent<RewardDetect>();
    detector_ = detect_->GetComponent<engine::EdgeCollider2D>();
    Frames(2);
    // Cash is a stored preference, so it is zeroed last, after the level start and the panel's
    // first frames, and the tests can compare absolute amounts.
    pref_keys::Cash.Set(0);
  }
  // The box a needle at `rot` degrees points into: five 32-degree sectors from 120 down to -40.
  static int BoxAt(float rot) {
    // A full turn brings the stop range of -400 to -240 onto 120 down to -40. For example -352
    // becomes 8, (120 - 8) / 32 is 3.5, and the floor plus one gives box 4.
    const float angle = rot + 360;
    return static_cast<int>(std::floor((120 - angle) / 32)) + 1;
  }
  // Stops the needle at `rot` without a spin, as the end of one would.
  void RestAt(float rot) {
    // The detector goes off for a frame before the needle is moved, so a second rest in the same
    // test is read afresh and not as a continued touch of the last box.
    detector_->set_enabled(false);
    Frames(1);
    spinner_->needle->transform().set_eulerAngles({0, 0, rot});
    spinner_->animComplete();
    Frames(2);
  }
  std::string Announcement() const { return detect_->Rewardtext->text; }

  Rewardvideoad* spinner_ = nullptr;
  RewardDetect* detect_ = nullptr;
  engine::EdgeCollider2D* detector_ = nullptr;
};

TEST_F(RewardSpinnerTest, TheNeedleStopsInRangeAndTheBoxUnderItPaysItsFactor) {
  const int factors[] = {2, 4, 6, 8, 10};
  int total = 0;
  for (uint64_t seed : {1u, 2u, 3u, 7u, 11u, 42u}) {
    SCOPED_TRACE(seed);
    engine::Random::Seed(seed);
    spinner_->GiveReward();
    const float rot = spinner_->rot;
    // Seeding again replays the draw, so this holds only while GiveReward takes its stop as the
    // first number after the seed, with the bounds in this order.
    engine::Random::Seed(seed);
    EXPECT_FLOAT_EQ(engine::Random::Range(-240.0f, -400.0f), rot) << "the seeded source picks the stop";
    EXPECT_GE(rot, -400.0f);
    EXPECT_LE(rot, -240.0f);
    Frames(1);
    EXPECT_FALSE(detector_->enabled()) << "nothing is read while the needle moves";
    Seconds(2.1f);
    EXPECT_TRUE(detector_->enabled());
    const engine::Quat expected = engine::math::FromEuler({0, 0, rot});
    // Compares rotations, not Euler angles, because a stop such as -352 may be read back as 8.
    EXPECT_LT(engine::math::Angle(spinner_->needle->transform().rotation(), expected), 0.01f);
    total += 100 * factors[BoxAt(rot) - 1];
    EXPECT_EQ(pref_keys::Cash.Get(), total) << "repeated spins add up";
    EXPECT_TRUE(Shown(detect_->textpanel));
    EXPECT_EQ(Announcement(), "You Got " + std::to_string(100 * factors[BoxAt(rot) - 1]) + " Coins");
  }
}

TEST_F(RewardSpinnerTest, ANeedleOnABorderAwardsBothBoxesInOrder) {
  RestAt(-304);  // 56 degrees: between Box2 and Box3
  EXPECT_EQ(pref_keys::Cash.Get(), 400 + 600);
  EXPECT_EQ(Announcement(), "You Got 600 Coins");
  const auto& lines = log_.Lines();
  // The size of the log stands for "not found", so the assertion below catches a missing first
  // line before the order is compared.
  size_t four = lines.size(), six = lines.size();
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].text == "4x = 400") four = i;
    if (lines[i].text == "6x = 600") six = i;
  }
  ASSERT_LT(four, lines.size());
  EXPECT_LT(four, six);
}

TEST_F(RewardSpinnerTest, TheAmountFollowsTheSceneRewardButTheAnnouncementIsFixed) {
  detect_->reward = 50;
  RestAt(-352);  // 8 degrees: the middle of Box4
  EXPECT_EQ(pref_keys::Cash.Get(), 400);
  EXPECT_EQ(Announcement(), "You Got 800 Coins");
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Info, "8x = 400"));

  detect_->reward = 2'000'000'000;  // would overflow; cash saturates instead
  // Box 1 doubles the reward to 4,000,000,000, beyond what a 32-bit int holds.
  RestAt(-250);
  EXPECT_EQ(pref_keys::Cash.Get(), 2147483647);
}

TEST_F(RewardSpinnerTest, ItSpinsAndPaysOnTheFrozenWinPanel) {
  // With the time scale at zero, the spin can finish only if it runs on unscaled time.
  engine::Time::set_timeScale(0);
  engine::Random::Seed(5);
  spinner_->GiveReward();
  Seconds(1);
  EXPECT_EQ(pref_keys::Cash.Get(), 0);
  Seconds(1.2f);
  EXPECT_GT(pref_keys::Cash.Get(), 0);
}

TEST_F(RewardSpinnerTest, ASpinDuringASpinReplacesItAndPaysOnce) {
  spinner_->GiveReward();
  Seconds(1.5f);
  spinner_->GiveReward();
  // This is 2.5 seconds after the first spin began, past its end, but only one second into the
  // second.
  Seconds(1);
  EXPECT_EQ(pref_keys::Cash.Get(), 0) << "the first spin's end does not read a box";
  EXPECT_FALSE(detector_->enabled());
  Seconds(1.2f);
  const int factors[] = {2, 4, 6, 8, 10};
  EXPECT_EQ(pref_keys::Cash.Get(), 100 * factors[BoxAt(spinner_->rot) - 1]);
}

TEST_F(RewardSpinnerTest, TheShownCashFollowsTheStoredCashAfterTheSpin) {
  // The level's cash figure as the completion cash leaves it, and then the spin's award.
  pref_keys::Cash.Set(150);
  engine::Text* shown = Find("Canvas/Cash")->GetComponent<engine::Text>();
  ASSERT_NE(shown, nullptr);
  shown->text = "150";
  ASSERT_EQ(detect_->CashText.get(), shown);
  RestAt(-352);  // Box4
  EXPECT_EQ(pref_keys::Cash.Get(), 150 + 800) << "the stored cash gains the award only";
  EXPECT_EQ(shown->text, "950");
  RestAt(-250);  // Box1
  EXPECT_EQ(shown->text, "1150");
}

// The needle is drawn: a picture that exists, turning with the needle.
TEST_F(RewardSpinnerTest, TheNeedleHasAPictureThatTurnsWithIt) {
  const auto* picture = spinner_->needle->GetComponent<engine::Image>();
  ASSERT_NE(picture, nullptr);
  ASSERT_FALSE(picture->sprite.name.empty());
  EXPECT_TRUE(std::filesystem::exists(engine::Paths::AssetsDir() + "/sprites/" + picture->sprite.name + ".png"))
      << picture->sprite.name;
  EXPECT_TRUE(picture->turnsWithObject);
  EXPECT_GT(picture->color.a, 0);
  for (const float rot : {-250.0f, -352.0f}) {
    SCOPED_TRACE(rot);
    RestAt(rot);
    engine::UiDrawList list;
    engine::BuildUiDrawList(engine::Runtime::Get(), {1280, 720}, {}, list);
    const auto item = std::find_if(list.items.begin(), list.items.end(),
                                   [&](const engine::UiItem& i) { return i.sprite == picture->sprite.name; });
    ASSERT_NE(item, list.items.end()) << "the needle is in the frame's UI";
    // The remainder folds whole turns away: a drawn angle of 8 against -352 differs by 360, which
    // counts as 0.
    EXPECT_NEAR(std::remainder(item->angle - rot, 360.0f), 0, 0.01f);
  }
}

TEST_F(RewardSpinnerTest, NoNeedleIsReportedAndNothingSpins) {
  spinner_->needle = nullptr;
  spinner_->GiveReward();
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "Rewardvideoad has no needle; the spin does nothing"));
  EXPECT_FALSE(spinner_->spinning());
}

}  // namespace
