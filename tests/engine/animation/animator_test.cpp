/*
 * Checks how an Animator counts time and changes state, using the small "door" controller. Each
 * test makes an object bound to it, drives it with Play, the parameters and the fixture's Frames
 * and Seconds, then reads back the state and its normalized time, where 1 is one full
 * play-through.
 */
#include <gtest/gtest.h>

#include "animation_fixture.h"
#include "platform/time.h"

namespace {

using animation_testing::AnimatorTest;
using animation_testing::kDoorController;
using engine::LogLevel;

class AnimatorPlaybackTest : public AnimatorTest {
 protected:
  void SetUp() override {
    // The controller has to be in the assets before AnimatedObject binds an Animator to it by
    // name.
    WriteController("door", kDoorController);
    StartRuntime();
  }
};

TEST_F(AnimatorPlaybackTest, NormalizedTimeCountsPlayThroughsOfTheCurrentState) {
  // Phase keeps its default of 0 here, so the transition to "Closed", which needs 2, never fires
  // and "Open" can run on past its end.
  engine::Animator& animator = AnimatedObject("door");
  Frames(1);
  animator.Play("Open");
  EXPECT_EQ(animator.normalizedTime(), 0);

  struct Step {
    float atSecond;
    float expected;
  };
  // "Open" lasts 2 s and does not loop: 1 at its end, then on past 1.
  float elapsed = 0;
  // The steps name points in time, so only the difference is played: 0.5, 1.5, 1 and 2 s. Each
  // expected value is the time divided by the 2 s length, so 3 s gives 1.5.
  for (const Step& step : {Step{0.5f, 0.25f}, Step{2, 1}, Step{3, 1.5f}, Step{5, 2.5f}}) {
    Seconds(step.atSecond - elapsed, 0.01f);
    elapsed = step.atSecond;
    EXPECT_NEAR(animator.normalizedTime(), step.expected, 0.011) << "at " << step.atSecond << " s";
  }
  const engine::AnimatorStateInfo info = animator.GetCurrentAnimatorStateInfo(0);
  EXPECT_TRUE(info.IsName("Open"));
  EXPECT_FLOAT_EQ(info.length, 2);
  EXPECT_FALSE(info.loop);
}

TEST_F(AnimatorPlaybackTest, ForcingNormalizedTimeRestartsTheCountFromThatValue) {
  engine::Animator& animator = AnimatedObject("door");
  animator.Play("Open");
  Seconds(3, 0.01f);
  ASSERT_GT(animator.normalizedTime(), 1);

  animator.ForceStateNormalizedTime(0);
  EXPECT_EQ(animator.normalizedTime(), 0);
  EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo().IsName("Open"));  // same state
  Seconds(1, 0.01f);
  EXPECT_NEAR(animator.normalizedTime(), 0.5, 0.011);

  animator.ForceStateNormalizedTime(0.9f);
  // 0.2 s is a tenth of the 2 s state, so 0.9 becomes 1.0.
  Seconds(0.2f, 0.01f);
  EXPECT_NEAR(animator.normalizedTime(), 1.0, 0.011);
}

TEST_F(AnimatorPlaybackTest, TimeFollowsTheScaledClock) {
  engine::Animator& animator = AnimatedObject("door");
  animator.Play("Open");
  engine::Time::set_timeScale(0);
  Seconds(1, 0.01f);
  EXPECT_EQ(animator.normalizedTime(), 0);
  engine::Time::set_timeScale(2);
  // Half a second at double speed is 1 s of animation, half of "Open". The paused second before it
  // added nothing.
  Seconds(0.5f, 0.01f);
  EXPECT_NEAR(animator.normalizedTime(), 0.5, 0.011);
  engine::Time::set_timeScale(1);
}

TEST_F(AnimatorPlaybackTest, TransitionsNeedEveryConditionAndStartTheNextStateAtZero) {
  engine::Animator& animator = AnimatedObject("door");
  animator.Play("Open");
  // Ready starts out true, so it is cleared before any frame sees Phase at 2; otherwise "Open"
  // would move on at once.
  animator.SetBool("Ready", false);
  animator.SetFloat("Phase", 2);
  Frames(3);
  EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo().IsName("Open"));  // Ready is false

  animator.SetBool("Ready", true);
  Frames(1);
  EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo().IsName("Closed"));
  // The frame that takes the transition must not add its own time to the new state.
  EXPECT_EQ(animator.normalizedTime(), 0);

  // The exit-time transition waits for one play-through of "Closed" (0.5 s).
  Seconds(0.4f, 0.01f);
  EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo().IsName("Closed"));
  // This makes 0.6 s in all, or 1.2 play-throughs, past the exit time of 1; the 0.4 s before it
  // was only 0.8.
  Seconds(0.2f, 0.01f);
  EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo().IsName("Done"));
}

TEST_F(AnimatorPlaybackTest, ParametersStartAtTheirDefaultsAndKeepWhatIsSet) {
  engine::Animator& animator = AnimatedObject("door");
  EXPECT_EQ(animator.GetFloat("Phase"), 0);
  EXPECT_TRUE(animator.GetBool("Ready"));
  animator.SetFloat("Phase", 3.5f);
  animator.SetBool("Ready", false);
  EXPECT_EQ(animator.GetFloat("Phase"), 3.5f);
  EXPECT_FALSE(animator.GetBool("Ready"));
  EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo().IsName("Idle"));  // the default state
}

TEST_F(AnimatorPlaybackTest, MisusedNamesWarnOnceAndChangeNothing) {
  engine::Animator& animator = AnimatedObject("door");
  animator.Play("Open");
  // Moves the time off 0, so that a wrong Play("Fly") that restarted the state would show in the
  // comparison below.
  Frames(6);
  const float before = animator.normalizedTime();
  // Three rounds of the same mistakes must still leave one warning for each name, as counted
  // below.
  for (int i = 0; i < 3; ++i) {
    animator.Play("Fly");
    animator.SetFloat("Ready", 1);   // a bool, not a float
    animator.SetBool("Missing", true);
  }
  EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo().IsName("Open"));
  EXPECT_EQ(animator.normalizedTime(), before);
  EXPECT_TRUE(animator.GetBool("Ready"));
  // This read comes before the warnings are counted, so it must not add a second one for "Missing"
  // either.
  EXPECT_FALSE(animator.GetBool("Missing"));
  EXPECT_EQ(log_.Count(LogLevel::Warning, "\"Fly\""), 1u);
  EXPECT_EQ(log_.Count(LogLevel::Warning, "\"Ready\" is a bool"), 1u);
  EXPECT_EQ(log_.Count(LogLevel::Warning, "\"Missing\" does not exist"), 1u);
}

TEST_F(AnimatorPlaybackTest, ADisabledAnimatorHoldsItsTime) {
  engine::Animator& animator = AnimatedObject("door");
  animator.Play("Open");
  Seconds(0.5f, 0.01f);
  animator.set_enabled(false);
  const float held = animator.normalizedTime();
  Seconds(1, 0.01f);
  // Compared exactly, since not even one frame may count while the animator is disabled.
  EXPECT_EQ(animator.normalizedTime(), held);
}

}  // namespace
