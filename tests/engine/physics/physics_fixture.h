#pragma once
// Builds small ground-plane scenes in code and counts the contact events they report.
#include <map>
#include <string>
#include <vector>

#include "platform/physics.h"
#include "platform/transform.h"
#include "support/engine_fixture.h"

namespace physics_testing {

// Counts every contact callback its object hears, by event and other object's name.
struct ContactLog : engine::Behaviour {
  std::vector<std::string> events;  // "enter:Car", "stay:Car", "exit:Car", "hit:Wall(Wall)"
  void OnTriggerEnter(engine::Collider& other) override { events.push_back("enter:" + other.gameObject().name()); }
  void OnTriggerStay(engine::Collider& other) override { events.push_back("stay:" + other.gameObject().name()); }
  void OnTriggerExit(engine::Collider& other) override { events.push_back("exit:" + other.gameObject().name()); }
  void OnCollisionEnter(const engine::Collision& collision) override {
    events.push_back("hit:" + collision.gameObject->name() + "(" + collision.gameObject->tag() + ")");
  }
  int Count(const std::string& event) const {
    int n = 0;
    for (const std::string& e : events) n += e == event;
    return n;
  }
};

class PhysicsTest : public testing_support::EngineTest {
 protected:
  void SetUp() override { StartRuntime(); }

  // One physics step per frame.
  void Steps(int count) { Frames(count, 0.02f); }

  engine::GameObject* Box(const std::string& name, engine::Vec3 position, engine::Vec3 size,
                          bool trigger, bool body, const std::string& tag = "Untagged") {
    engine::GameObject* object = engine::CreateGameObject(name);
    object->set_tag(tag);
    object->transform().set_position(position);
    if (body) object->AddComponent<engine::Rigidbody>();
    auto* collider = object->AddComponent<engine::BoxCollider>();
    collider->size = size;
    collider->isTrigger = trigger;
    return object;
  }
  ContactLog& Log(engine::GameObject* object) {
    auto* log = object->GetComponent<ContactLog>();
    return log ? *log : *object->AddComponent<ContactLog>();
  }
};

}  // namespace physics_testing
