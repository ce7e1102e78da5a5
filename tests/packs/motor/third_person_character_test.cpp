/*
 * Checks a character motor that is told a direction once per frame, moves and turns the object,
 * and reports its speed to the animator on the same object. The fixture builds that object with
 * the shipped controller, and Walk pairs each Move with one frame. The tests cover the distance
 * and heading, switching the motor off, and a controller without the parameter.
 */
#include <gtest/gtest.h>

#include "packs/motor/third_person_character.h"
#include "platform/animation.h"
#include "platform/transform.h"
#include "support/engine_fixture.h"

namespace {

using motor::ThirdPersonCharacter;
using engine::Vec3;

class MotorTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    packs::RegisterMotorTypes();
    StartRuntime(false);  // the shipped passenger controller
    engine::GameObject* object = engine::CreateGameObject("passenger");
    animator_ = object->AddComponent<engine::Animator>();
    animator_->controller.name = "passenger";
    motor_ = object->AddComponent<ThirdPersonCharacter>();
    // A full-length move covers 2 units in the 60 frames, one second, that the first test walks.
    motor_->moveSpeed = 2;
    Frames(1);
  }

  // Calls Move once per frame for `frames` frames of 1/60 s.
  void Walk(Vec3 move, int frames) {
    for (int i = 0; i < frames; ++i) {
      motor_->Move(move);
      Frames(1);
    }
  }

  engine::Animator* animator_ = nullptr;
  ThirdPersonCharacter* motor_ = nullptr;
};

TEST_F(MotorTest, MovesAlongTheMoveVectorAndTurnsToIt) {
  struct Case {
    Vec3 move;
    Vec3 expectedAfterOneSecond;
  };
  // The second case loses its height and keeps length 0.5, so it covers 0.5 * 2 = 1 unit. The
  // third is cut from length 3 to 1 and covers 2.
  for (const Case& c : {Case{{1, 0, 0}, {2, 0, 0}}, Case{{0, 5, 0.5f}, {0, 0, 1}},
                        Case{{0, 0, -3}, {0, 0, -2}}}) {  // height ignored, length capped at 1
    // Just the position is reset. The heading stays from the case before, so the third case has to
    // turn right round.
    motor_->transform().set_position({0, 0, 0});
    Walk(c.move, 60);
    const Vec3 at = motor_->transform().position();
    EXPECT_NEAR(at.x, c.expectedAfterOneSecond.x, 1e-3);
    EXPECT_NEAR(at.y, 0, 1e-6);
    EXPECT_NEAR(at.z, c.expectedAfterOneSecond.z, 1e-3);
    const Vec3 heading = glm::normalize(Vec3{c.move.x, 0, c.move.z});
    // A dot product above 0.999 allows about 2.5 degrees of error.
    EXPECT_GT(glm::dot(motor_->transform().forward(), heading), 0.999f);
  }
}

TEST_F(MotorTest, SwitchedOffItIgnoresMovesAndReportsStanding) {
  Walk({0, 0, 1}, 10);
  EXPECT_GT(animator_->GetFloat("Speed"), 0.9f);
  motor_->set_enabled(false);
  // Read without a frame in between: switching off must itself set the parameter to 0.
  EXPECT_EQ(animator_->GetFloat("Speed"), 0);
  const Vec3 at = motor_->transform().position();
  Walk({0, 0, 1}, 30);
  EXPECT_EQ(motor_->transform().position(), at);
  EXPECT_EQ(animator_->GetFloat("Speed"), 0);
}

TEST_F(MotorTest, LeavesControllersWithoutASpeedParameterAlone) {
  animator_->controller.name = "";
  // Rebinding makes the animator take up the emptied controller, so "Speed" no longer exists.
  animator_->Rebind();
  Walk({0, 0, 1}, 5);
  EXPECT_EQ(log_.Count(engine::LogLevel::Warning), 0u);
  EXPECT_GT(motor_->transform().position().z, 0);
}

}  // namespace
