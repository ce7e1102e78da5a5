/*
 * Checks rotation tweens frame by frame: the path they take, the clock they follow and when they
 * call back. Most tests turn the fixture's needle, count completions in a local variable and run
 * past the tween's duration, so a missing or repeated callback shows. Others end a tween early, by
 * destroying the object or its owner or by killing it through its id.
 */
#include <gtest/gtest.h>

#include "packs/tween/tween.h"
#include "platform/time.h"
#include "platform/transform.h"
#include "support/engine_fixture.h"

namespace {

using engine::Vec3;
using engine::math::Angle;
using engine::math::FromEuler;

class RotateTweenTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    packs::RegisterTweenTypes();
    StartRuntime();
    needle_ = &engine::CreateGameObject("needle")->transform();
    Frames(1);
  }
  // Belongs to the "needle" object, so it must not be used once a test has destroyed that object.
  engine::Transform* needle_ = nullptr;
};

// Angles are Euler degrees; shortestDegrees is the arc expected between the two orientations.
struct Turn {
  Vec3 start;
  Vec3 end;
  float shortestDegrees;
};

TEST_F(RotateTweenTest, TurnsTheShortWayFromTheStartAndCallsBackOnceAtTheEnd) {
  // From -236.7 to -400 is 163.3 degrees, still under half a turn. From 350 to 10 the short way is
  // 20 degrees through 360, not 340 back.
  for (const Turn& turn : {Turn{{0, 0, -236.7f}, {0, 0, -240}, 3.3f},
                           Turn{{0, 0, -236.7f}, {0, 0, -400}, 163.3f},
                           Turn{{0, 0, -236.7f}, {0, 0, -300}, 63.3f},
                           Turn{{0, 350, 0}, {0, 10, 0}, 20}}) {
    // One of the two angles is 0 in each case, so the sum names the case by its end angle.
    SCOPED_TRACE(turn.end.z + turn.end.y);
    // An unrelated orientation, so the check below fails if the tween begins here instead of at
    // turn.start.
    needle_->set_eulerAngles({0, 90, 45});
    int completions = 0;
    tween::RotateFromTo(*needle_, turn.start, turn.end, 2, tween::kDefaultEase,
                        [&completions] { ++completions; });
    const engine::Quat start = FromEuler(turn.start);
    const engine::Quat end = FromEuler(turn.end);
    EXPECT_LT(Angle(needle_->rotation(), start), 0.01f);  // the start applies at once
    // Checks the table itself before the path is measured against it.
    ASSERT_NEAR(Angle(start, end), turn.shortestDegrees, 0.01f);

    float travelled = 0;
    // Two seconds are 120 frames of 1/60 s. Stopping one short keeps the tween unfinished, so
    // completions must still be 0 after the loop; the next two frames cross the end.
    for (int frame = 0; frame < 119; ++frame) {
      Frames(1);
      const engine::Quat now = needle_->rotation();
      // Never off the short arc, never back (float acos blurs small angles by ~0.05 degrees).
      EXPECT_NEAR(Angle(start, now) + Angle(now, end), turn.shortestDegrees, 0.15f);
      EXPECT_GE(Angle(start, now) + 0.1f, travelled);
      travelled = Angle(start, now);
      // Frame 59 is the 60th, one second in. A quadratic ease-out gives 1 - 0.5 * 0.5 = 0.75
      // there.
      if (frame == 59) {  // halfway in time: the default easing is past halfway in angle
        EXPECT_NEAR(travelled, 0.75f * turn.shortestDegrees, 0.02f * turn.shortestDegrees);
      }
    }
    EXPECT_EQ(completions, 0);
    Frames(2);
    EXPECT_EQ(completions, 1);
    EXPECT_LT(Angle(needle_->rotation(), end), 0.01f);
    // More frames after the end would reveal a second callback.
    Frames(30);
    EXPECT_EQ(completions, 1);
  }
}

TEST_F(RotateTweenTest, BeyondThreeSixtyRunsEveryWholeTurn) {
  tween::Rotation spin;
  spin.startEuler = Vec3{0, 0, 0};
  spin.endEuler = {0, 0, 720};
  spin.duration = 2;
  spin.ease = tween::Ease::Linear;
  // Needed for the whole turns: 0 and 720 are the same orientation, so the short way would not
  // move at all. At 360 degrees per second the needle is at 90 after 0.25 s and at 270 after 0.75
  // s.
  spin.mode = tween::RotateMode::FastBeyond360;
  tween::Rotate(*needle_, spin);
  Seconds(0.25f);
  EXPECT_NEAR(needle_->eulerAngles().z, 90, 0.5f);
  Seconds(0.5f);
  EXPECT_NEAR(needle_->eulerAngles().z, 270, 0.5f);
}

TEST_F(RotateTweenTest, RunsInScaledTime) {
  int completions = 0;
  tween::RotateTo(*needle_, {0, 0, 90}, 1, tween::Ease::Linear, [&completions] { ++completions; });
  engine::Time::set_timeScale(0);
  Seconds(3);
  EXPECT_EQ(completions, 0);
  // Quat{1, 0, 0, 0} is the identity, w first: the needle has not moved.
  EXPECT_LT(Angle(needle_->rotation(), engine::Quat{1, 0, 0, 0}), 0.01f);
  // At double speed 0.55 s counts as 1.1 s, just past the one-second duration.
  engine::Time::set_timeScale(2);
  Seconds(0.55f);
  engine::Time::set_timeScale(1);
  EXPECT_EQ(completions, 1);
}

TEST_F(RotateTweenTest, AnUnscaledTweenRunsWhileTimeStandsStill) {
  int completions = 0;
  tween::Rotation rotation;
  rotation.endEuler = {0, 0, 90};
  rotation.duration = 1;
  rotation.unscaledTime = true;
  rotation.onComplete = [&completions] { ++completions; };
  tween::Rotate(*needle_, rotation);
  engine::Time::set_timeScale(0);
  // 0.9 s and then 1.1 s of real time lie on either side of the one-second duration, with the time
  // scale at 0 throughout.
  Seconds(0.9f);
  EXPECT_EQ(completions, 0);
  Seconds(0.2f);
  EXPECT_EQ(completions, 1);
  EXPECT_NEAR(needle_->eulerAngles().z, 90, 0.01f);
}

TEST_F(RotateTweenTest, ADestroyedObjectEndsItsTweenWithoutCallingBack) {
  int completions = 0;
  const tween::TweenId id =
      tween::RotateTo(*needle_, {0, 0, 90}, 1, tween::kDefaultEase, [&completions] { ++completions; });
  Frames(10);
  engine::Destroy(&needle_->gameObject());
  // Well past the one-second duration, so a tween that had outlived its object would have called
  // back by now.
  Seconds(2);
  EXPECT_EQ(completions, 0);
  EXPECT_FALSE(tween::IsActive(id));
}

// An empty behaviour that gives a tween an owner with a lifetime apart from the turned object.
struct Owner : engine::Behaviour {};

TEST_F(RotateTweenTest, AGoneOwnerIsNotCalledBack) {
  auto* owner = engine::CreateGameObject("spinner")->AddComponent<Owner>();
  int completions = 0;
  tween::Rotation rotation;
  rotation.endEuler = {0, 0, 90};
  rotation.duration = 1;
  rotation.owner = owner;
  rotation.onComplete = [&completions] { ++completions; };
  tween::Rotate(*needle_, rotation);
  engine::Destroy(&owner->gameObject());
  Seconds(2);
  EXPECT_EQ(completions, 0);
  EXPECT_NEAR(needle_->eulerAngles().z, 90, 0.01f);  // the turn itself still ends
}

TEST_F(RotateTweenTest, ACompletionMayStartTheNextTween) {
  int completions = 0;
  // The second tween starts from inside the first one's callback, on the same transform. Both
  // callbacks refer to the local counter, so the test must run until the second has ended.
  tween::RotateTo(*needle_, {0, 90, 0}, 0.5f, tween::kDefaultEase, [this, &completions] {
    ++completions;
    tween::RotateTo(*needle_, {0, 180, 0}, 0.5f, tween::kDefaultEase, [&completions] { ++completions; });
  });
  // The first tween ends at 0.5 s and the second half a second later, so the checks at 0.6 s and
  // 1.2 s each see one more completion.
  Seconds(0.6f);
  EXPECT_EQ(completions, 1);
  Seconds(0.6f);
  EXPECT_EQ(completions, 2);
  EXPECT_NEAR(needle_->eulerAngles().y, 180, 0.01f);
}

TEST_F(RotateTweenTest, KillingCanJumpToTheEnd) {
  struct Case {
    bool complete;
    int completions;
    float endYaw;
  };
  // The tween is killed before any frame runs. Without completing, the needle stays at 0 and
  // nothing is called; with it, the needle jumps to 90 and the callback runs once.
  for (const Case& c : {Case{false, 0, 0}, Case{true, 1, 90}}) {
    needle_->set_eulerAngles({0, 0, 0});
    int completions = 0;
    const tween::TweenId id = tween::RotateTo(*needle_, {0, 90, 0}, 1, tween::kDefaultEase,
                                              [&completions] { ++completions; });
    tween::Kill(id, c.complete);
    EXPECT_FALSE(tween::IsActive(id));
    // Runs past the full duration to show that a killed tween neither moves the needle nor calls
    // back later.
    Seconds(2);
    EXPECT_EQ(completions, c.completions);
    EXPECT_NEAR(needle_->eulerAngles().y, c.endYaw, 0.01f);
  }
}

}  // namespace
