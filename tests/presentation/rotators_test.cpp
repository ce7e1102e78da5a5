/*
 * Checks two turning components by building a game object, letting a zero-length frame start it,
 * then running timed frames and reading the transform back. ObjectRotator is tested against speed
 * times elapsed time, GRCamRotate against the number of frames.
 */
#include <gtest/gtest.h>

#include "platform/transform.h"
#include "presentation/rotators.h"
#include "support/engine_fixture.h"

namespace {

using engine::Vec3;

class RotatorsTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    StartRuntime();
    RegisterRotatorTypes();
  }
  engine::GameObject* Object(Vec3 euler) {
    engine::GameObject* object = engine::CreateGameObject("Turntable");
    object->transform().set_localEulerAngles(euler);
    return object;
  }
  // Compares the angle between two rotations, not the Euler numbers, because different triples can
  // mean the same orientation: -140 and 220 about one axis are equal here.
  static void ExpectRotation(const engine::Transform& t, Vec3 euler) {
    EXPECT_LT(engine::math::Angle(t.localRotation(), engine::math::FromEuler(euler)), 0.01f)
        << "wanted " << euler.x << ", " << euler.y << ", " << euler.z;
  }
};

TEST_F(RotatorsTest, SpinsOneAxisAndKeepsTheOtherTwoAnglesItStartedWith) {
  struct Case {
    ObjectRotator::Axis axis;
    float speed;
    float expected;  // rotateDegree after one frame of 0.5 s
    Vec3 euler;      // the resulting local angles
  };
  const Vec3 start{10, 20, 30};
  // The turned angle replaces the starting one and is not added to it: 90 * 0.5 gives Y = 45, not
  // 65. Full turns drop out and the sign stays: 720 * 0.5 = 360 becomes 0, and -1000 * 0.5 = -500
  // becomes -140.
  const Case cases[] = {
      {ObjectRotator::Axis::Y, 90, 45, {10, 45, 30}},
      {ObjectRotator::Axis::X, 90, 45, {45, 20, 30}},
      {ObjectRotator::Axis::Z, -90, -45, {10, 20, -45}},
      {ObjectRotator::Axis::Y, 720, 0, {10, 0, 30}},
      {ObjectRotator::Axis::Y, -1000, -140, {10, -140, 30}},
      {static_cast<ObjectRotator::Axis>(7), 90, 45, {45, 20, 30}},  // outside the enumeration: X
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    engine::GameObject* object = Object(start);
    auto* rotator = object->AddComponent<ObjectRotator>();
    rotator->RotateAxis = c.axis;
    rotator->RotarSpeed = c.speed;
    Frames(1, 0.0f);  // scene start: the angles are taken, nothing turns
    Frames(1, 0.5f);
    EXPECT_NEAR(rotator->rotateDegree, c.expected, 1e-3f);
    ExpectRotation(object->transform(), c.euler);
    engine::Destroy(object);
  }
}

TEST_F(RotatorsTest, TheCameraRigTurnsByFrameNotBySecond) {
  for (int fps : {60, 30}) {
    SCOPED_TRACE(fps);
    engine::GameObject* rig = Object({0, 0, 0});
    rig->AddComponent<GRCamRotate>();
    Frames(1, 0.0f);
    // Read after the start frame, so whatever that frame does to the angle cancels out of the
    // difference.
    const Vec3 before = rig->transform().localEulerAngles();
    Frames(fps, 1.0f / static_cast<float>(fps));  // one second
    const float turned = rig->transform().localEulerAngles().y - before.y;
    // 0.3 degrees a frame makes 18 after 60 frames but 9 after 30, though both runs last one
    // second.
    EXPECT_NEAR(turned, 0.3f * static_cast<float>(fps), 0.01f);
    engine::Destroy(rig);
  }
}

}  // namespace
