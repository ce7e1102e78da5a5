#pragma once
// An engine with every game type registered and a fresh game state, plus lookups of scene
// objects by path that also reach hidden ones.
#include <string>
#include <algorithm>
#include <string_view>

#include "game/game_module.h"
#include "platform/scene.h"
#include "platform/transform.h"
#include "platform/ui.h"
#include "state/game_manager.h"
#include "state/save_data.h"
#include "support/engine_fixture.h"

namespace menus_testing {

class MenuTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    game::ResetForNewRun();
    game::RegisterTypes();
  }
  void TearDown() override {
    game::ResetForNewRun();
  }

  // Loads a scene now and runs its first frame, in which its behaviours start.
  void Enter(const std::string& scene) {
    ASSERT_TRUE(runtime().LoadSceneImmediately(scene)) << scene;
    Frames(1);
  }

  // A path from a root object, shown or hidden; none when nothing is there.
  static engine::GameObject* Object(std::string_view path) {
    engine::GameObject* current = nullptr;
    size_t start = 0;
    while (start <= path.size()) {
      const size_t slash = std::min(path.find('/', start), path.size());
      const std::string_view name = path.substr(start, slash - start);
      engine::GameObject* next = nullptr;
      if (!current) {
        for (engine::GameObject* root : engine::Runtime::Get().Roots()) {
          if (root->name() == name && !root->IsPendingDestroy()) next = root;
          if (next) break;
        }
      } else {
        for (const engine::Transform* child : current->transform().children()) {
          if (child->gameObject().name() == name) {
            next = &child->gameObject();
            break;
          }
        }
      }
      if (!next) return nullptr;
      current = next;
      start = slash + 1;
    }
    return current;
  }
  template <class T>
  static T* Get(std::string_view path) {
    engine::GameObject* object = Object(path);
    return object ? object->GetComponent<T>() : nullptr;
  }
  static bool Shown(std::string_view path) {
    engine::GameObject* object = Object(path);
    return object && object->activeInHierarchy();
  }
  // Clicks like the player would: only a shown, interactable button reacts.
  static bool Click(std::string_view path) {
    engine::Button* button = Get<engine::Button>(path);
    return button && button->Click();
  }
  static std::string ActiveScene() { return engine::SceneManager::ActiveSceneName(); }
};

}  // namespace menus_testing
