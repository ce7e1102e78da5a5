#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "animation_fixture.h"

namespace {

using animation_testing::AnimatorTest;

struct Phase {
  int carStatus;       // the value the sequence sets when it enters the phase
  std::string state;   // the state that must then be playing
  float endsAt;        // the normalized time at which the sequence leaves the phase
};

// Drives a controller the way the boarding and enter/exit sequences do: each phase change
// sets "CarStatus" and forces the normalized time back to 0, and a phase ends only when the
// state has played through to its threshold. Frames are capped so a stuck state fails.
class ShippedControllerTest : public AnimatorTest {
 protected:
  void SetUp() override { StartRuntime(false); }

  void PlayThrough(engine::Animator& animator, const std::vector<Phase>& phases) {
    for (const Phase& phase : phases) {
      SCOPED_TRACE(phase.state);
      animator.SetFloat("CarStatus", static_cast<float>(phase.carStatus));
      animator.ForceStateNormalizedTime(0);
      Frames(1);
      ASSERT_EQ(animator.GetCurrentAnimatorStateInfo().name, phase.state);
      int frames = 0;
      while (animator.normalizedTime() < phase.endsAt && frames < 600) {
        Frames(1);
        ++frames;
        ASSERT_EQ(animator.GetCurrentAnimatorStateInfo().name, phase.state);
      }
      ASSERT_LT(frames, 600) << "never reached " << phase.endsAt;
    }
  }
};

TEST_F(ShippedControllerTest, PassengerBoardsSitsAndGetsOut) {
  engine::Animator& animator = AnimatedObject("passenger");
  ASSERT_EQ(log_.Count(engine::LogLevel::Error), 0u);
  EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo().IsName("Idle"));
  animator.SetFloat("Speed", 1);  // walking to the car
  Frames(1);
  EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo().IsName("Walk"));

  // Reaching the handle: phase 1 starts with "Drive Car" played directly.
  animator.SetFloat("Speed", 0);
  animator.SetFloat("CarStatus", 1);
  animator.SetBool("DriveCar", true);
  animator.Play("Drive Car", 0);
  PlayThrough(animator, {{1, "Drive Car", 1},
                         {2, "Get In", 1},
                         {3, "Close Door", 1},
                         {4, "Sit", 1},
                         {5, "Get Out", 1},
                         {6, "Close Door Outside", 0.5f}});

  animator.SetBool("DriveCar", false);
  Frames(120);
  EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo().IsName("Idle"));
}

TEST_F(ShippedControllerTest, PlayerCharacterGetsInDrivesAndGetsOut) {
  engine::Animator& animator = AnimatedObject("player_character");
  ASSERT_EQ(log_.Count(engine::LogLevel::Error), 0u);
  animator.SetBool("DriveCar", true);
  PlayThrough(animator, {{1, "Open Door", 1},
                         {2, "Get In", 1},
                         {3, "Close Door Inside", 1},
                         {4, "Drive", 1},
                         {5, "Get Out", 1},
                         {6, "Close Door", 0.5f}});
  animator.SetBool("DriveCar", false);
  Frames(120);
  EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo().IsName("Idle"));
  animator.SetFloat("Speed", 1);
  Frames(1);
  EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo().IsName("Walk"));
}

}  // namespace
