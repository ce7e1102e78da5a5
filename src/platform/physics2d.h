#pragma once
// Screen-space 2D contacts for UI gadgets: shapes in the x/y plane of their transforms,
// turned about z. Only overlaps are tracked; nothing is simulated. After each physics step
// a collider that starts overlapping a 2D trigger reports OnTriggerEnter2D to both objects,
// and OnTriggerExit2D when it stops, is disabled or destroyed. Enabling a collider that
// already overlaps triggers reports an enter for each of them on the next step.
#include <vector>

#include "platform/behaviour.h"
#include "platform/math.h"

namespace engine {

class Collider2D : public Behaviour {
 public:
  bool isTrigger = false;
  Vec2 offset{0, 0};

  void OnEnable() override;
  void OnDisable() override;
  ~Collider2D() override;

 private:
  friend class PhysicsWorld;
  long sequence_ = 0;
};

class BoxCollider2D final : public Collider2D {
 public:
  Vec2 size{1, 1};
};

// A line strip through `points` (local coordinates); two points or more.
class EdgeCollider2D final : public Collider2D {
 public:
  std::vector<Vec2> points{{-0.5f, 0}, {0.5f, 0}};
};

}  // namespace engine
