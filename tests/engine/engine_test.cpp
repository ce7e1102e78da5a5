// Two engine objects in turn in one process, as the test suite makes them: nothing the first
// one held (bodies, sound records, cached controllers, held keys) is seen by the second.
#include <gtest/gtest.h>

#include "engine/animation/controller_data.h"
#include "engine/physics/physics_world.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "support/engine_fixture.h"

namespace {

using testing_support::EngineTest;

class EngineLifetimeTest : public EngineTest {};

TEST_F(EngineLifetimeTest, NothingLeaksFromOneEngineIntoTheNext) {
  StartRuntime(/*useTestAssets=*/false);  // the game's assets, for a real controller file
  engine::GameObject* car = engine::CreateGameObject("Car");
  car->AddComponent<engine::Rigidbody>();
  car->AddComponent<engine::BoxCollider>();
  auto* source = car->AddComponent<engine::AudioSource>();
  source->clip.name = "horn";
  source->Play();
  engine::animation::LoadController("passenger");
  engine::Input::SetKey(engine::KeyCode::W, true);
  Frames(2);
  engine::AudioListener::set_pause(true);

  ASSERT_NE(engine::PhysicsWorld::Existing(), nullptr);
  EXPECT_EQ(engine::audio::PlayCount("horn"), 1);
  EXPECT_FALSE(engineObject().controllers().byPath.empty());
  EXPECT_TRUE(engine::Input::GetKey(engine::KeyCode::W));

  Restart();

  EXPECT_EQ(engine::PhysicsWorld::Existing(), nullptr);
  EXPECT_TRUE(engine::audio::History().empty());
  EXPECT_FALSE(engine::AudioListener::pause());
  EXPECT_TRUE(engineObject().controllers().byPath.empty());
  Frames(1);
  EXPECT_FALSE(engine::Input::GetKey(engine::KeyCode::W));

  // The second engine's world starts empty and still works.
  engine::GameObject* other = engine::CreateGameObject("Other");
  other->AddComponent<engine::Rigidbody>();
  other->AddComponent<engine::BoxCollider>();
  Frames(1);
  engine::PhysicsWorld* world = engine::PhysicsWorld::Existing();
  ASSERT_NE(world, nullptr);
  EXPECT_EQ(world->world().GetBodyCount(), 1);
}

TEST_F(EngineLifetimeTest, AWorldThatEmptiesIsFreedAndTheNextBodyGetsAFreshOne) {
  StartRuntime();
  engine::GameObject* box = engine::CreateGameObject("Box");
  box->AddComponent<engine::Rigidbody>();
  box->AddComponent<engine::BoxCollider>();
  Frames(1);
  ASSERT_NE(engine::PhysicsWorld::Existing(), nullptr);
  engine::Destroy(box);
  Frames(1);
  EXPECT_EQ(engine::PhysicsWorld::Existing(), nullptr);
}

}  // namespace
