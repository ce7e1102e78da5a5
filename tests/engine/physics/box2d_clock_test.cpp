// Box2D's step timers are the engine's quiet ones, which read no clock: a step that takes
// plenty of wall time still leaves the profile at zero. If the link stopped taking them from
// the engine, the library's own would fill it (and cost a sixth of a headless frame).
#include <gtest/gtest.h>

#include <box2d/box2d.h>

namespace {

TEST(Box2DClockTest, AStepReadsNoClock) {
  b2World world(b2Vec2(0, 0));
  b2CircleShape circle;
  circle.m_radius = 1;
  // A heap of overlapping bodies: many contacts, so the step takes far longer than the
  // microsecond a real clock would show.
  for (int i = 0; i < 300; ++i) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(static_cast<float>(i % 20) * 0.5f, static_cast<float>(i / 20) * 0.5f);
    world.CreateBody(&def)->CreateFixture(&circle, 1);
  }
  for (int i = 0; i < 3; ++i) world.Step(0.02f, 8, 3);
  const b2Profile& profile = world.GetProfile();
  EXPECT_EQ(profile.step, 0.0f);
  EXPECT_EQ(profile.collide, 0.0f);
  EXPECT_EQ(profile.solve, 0.0f);
}

}  // namespace
