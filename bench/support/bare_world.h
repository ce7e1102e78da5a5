#pragma once
// The same ground-plane world on bare Box2D: what a game written straight on Box2D would step.
// Its triggers are Box2D sensors whose begin and end events are queued for after the step,
// with a walk over the touching sensor contacts for the stays.
#include <box2d/box2d.h>

#include <memory>
#include <utility>
#include <vector>

namespace bench {

struct SensorEvents final : b2ContactListener {
  std::vector<std::pair<b2Fixture*, b2Fixture*>> begins;
  std::vector<std::pair<b2Fixture*, b2Fixture*>> ends;
  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;
};

// Box2D's touching sensor contacts after a step: the stays a bare game would walk.
long CountSensorStays(b2World& world);

// A copy of another world's bodies and fixtures, made in the original's creation order so the
// broadphase pairs them alike. Bodies that move (dynamic and kinematic) are listed with the
// body they copy, to be driven at the original's velocities.
class BareWorld {
 public:
  explicit BareWorld(b2World& original);
  BareWorld(const BareWorld&) = delete;
  BareWorld& operator=(const BareWorld&) = delete;

  // Hands every moving body the velocity its original has now.
  void FollowVelocities();
  // One step with sensor events, as a bare game would run it.
  void Step(float step);
  b2World& world() { return world_; }
  long stays() const { return stays_; }

 private:
  b2World world_{b2Vec2(0, 0)};
  SensorEvents events_;
  std::vector<std::pair<b2Body*, b2Body*>> moving_;  // (original, copy)
  long stays_ = 0;
};

}  // namespace bench
