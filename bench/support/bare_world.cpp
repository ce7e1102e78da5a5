/*
 * Rebuilds the bodies and fixtures of one Box2D world inside a second one and steps that copy,
 * recording what its sensors touch. Construction takes the snapshot; after that a caller sends
 * over the original's current velocities and then steps. The copy keeps pointers to the original's
 * bodies, so those must stay alive as long as velocities are followed.
 */
#include "support/bare_world.h"

#include <algorithm>

namespace bench {

namespace {
bool EitherSensor(b2Contact* contact) {
  return contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
}
}  // namespace

// Box2D calls this during Step, while the world is locked against creating or destroying bodies,
// so the pair is only queued.
void SensorEvents::BeginContact(b2Contact* contact) {
  if (EitherSensor(contact)) begins.emplace_back(contact->GetFixtureA(), contact->GetFixtureB());
}

void SensorEvents::EndContact(b2Contact* contact) {
  if (EitherSensor(contact)) ends.emplace_back(contact->GetFixtureA(), contact->GetFixtureB());
}

long CountSensorStays(b2World& world) {
  long stays = 0;
  // The list also holds pairs whose bounding boxes overlap while the shapes do not, hence the
  // IsTouching test.
  for (b2Contact* contact = world.GetContactList(); contact; contact = contact->GetNext()) {
    if (contact->IsTouching() && EitherSensor(contact)) ++stays;
  }
  return stays;
}

BareWorld::BareWorld(b2World& original) {
  world_.SetContactListener(&events_);
  // Box2D lists bodies and fixtures newest first.
  std::vector<b2Body*> bodies;
  for (b2Body* body = original.GetBodyList(); body; body = body->GetNext()) bodies.push_back(body);
  std::reverse(bodies.begin(), bodies.end());
  for (b2Body* source : bodies) {
    b2BodyDef def;
    def.type = source->GetType();
    def.position = source->GetPosition();
    def.angle = source->GetAngle();
    def.linearVelocity = source->GetLinearVelocity();
    def.angularVelocity = source->GetAngularVelocity();
    def.linearDamping = source->GetLinearDamping();
    def.angularDamping = source->GetAngularDamping();
    def.fixedRotation = source->IsFixedRotation();
    def.bullet = source->IsBullet();
    def.allowSleep = source->IsSleepingAllowed();
    def.awake = source->IsAwake();
    b2Body* copy = world_.CreateBody(&def);
    std::vector<b2Fixture*> fixtures;
    for (b2Fixture* fixture = source->GetFixtureList(); fixture; fixture = fixture->GetNext())
      fixtures.push_back(fixture);
    std::reverse(fixtures.begin(), fixtures.end());
    for (b2Fixture* fixture : fixtures) {
      b2FixtureDef fixtureDef;
      fixtureDef.shape = fixture->GetShape();  // copied by CreateFixture
      fixtureDef.density = fixture->GetDensity();
      fixtureDef.friction = fixture->GetFriction();
      fixtureDef.restitution = fixture->GetRestitution();
      fixtureDef.isSensor = fixture->IsSensor();
      fixtureDef.filter = fixture->GetFilterData();
      copy->CreateFixture(&fixtureDef);
    }
    // CreateFixture recomputes mass from shape and density, so a mass set by hand on the original
    // is restored only once all fixtures are on.
    if (def.type == b2_dynamicBody) {
      b2MassData mass;
      source->GetMassData(&mass);
      copy->SetMassData(&mass);
    }
    if (def.type != b2_staticBody) moving_.emplace_back(source, copy);
  }
}

void BareWorld::FollowVelocities() {
  for (auto& [source, copy] : moving_) {
    copy->SetLinearVelocity(source->GetLinearVelocity());
    copy->SetAngularVelocity(source->GetAngularVelocity());
  }
}

void BareWorld::Step(float step) {
  events_.begins.clear();
  events_.ends.clear();
  world_.Step(step, 8, 3);
  // Added up over steps: a sensor contact that touches through three steps counts three times.
  stays_ += CountSensorStays(world_);
}

}  // namespace bench
