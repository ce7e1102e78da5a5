#pragma once
// An object with an Animator on a controller written into the test's assets.
#include <string>

#include "platform/animation.h"
#include "support/engine_fixture.h"

namespace animation_testing {

// Two-second non-looping "Open", a one-second looping "Idle", and a "Closed" state reached
// from "Open" on the float "Phase" equal to 2 and the bool "Ready".
inline const char* kDoorController = R"({
  "parameters": [
    {"name": "Phase", "type": "float"},
    {"name": "Ready", "type": "bool", "default": true}
  ],
  "layers": [{
    "name": "Base Layer",
    "defaultState": "Idle",
    "states": [
      {"name": "Idle", "length": 1, "loop": true},
      {"name": "Open", "length": 2},
      {"name": "Closed", "length": 0.5},
      {"name": "Done", "length": 1}
    ],
    "transitions": [
      {"from": "Open", "to": "Closed", "conditions": [
        {"parameter": "Phase", "mode": "equals", "threshold": 2},
        {"parameter": "Ready", "mode": "true"}]},
      {"from": "Closed", "to": "Done", "exitTime": 1}
    ]
  }]
})";

class AnimatorTest : public testing_support::EngineTest {
 protected:
  void WriteController(const std::string& name, const std::string& text) const {
    temp_.Write("assets/animation/" + name + ".json", text);
  }

  engine::Animator& AnimatedObject(const std::string& controllerName) {
    engine::GameObject* object = engine::CreateGameObject("character");
    auto* animator = object->AddComponent<engine::Animator>();
    animator->controller.name = controllerName;
    animator->Rebind();
    return *animator;
  }
};

}  // namespace animation_testing
