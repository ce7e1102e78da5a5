/*
 * Resolves a scene value to its name before loading, and reads the back key only on platforms that
 * have one, so Escape has no effect elsewhere.
 */
#include "menus/menu_flow.h"

#include <spdlog/fmt/fmt.h>
#include <string>

#include "platform/app.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/scene.h"

namespace menu_flow {

void LoadScene(Scenes scene) {
  const std::string_view name = SceneName(scene);
  if (name.empty()) {
    engine::log::Error(fmt::format("Scene value {} names no scene; staying here", static_cast<int>(scene)));
    return;
  }
  engine::SceneManager::LoadScene(name);
}

bool BackKeyHeld() {
  return engine::Application::HasBackKey() && engine::Input::GetKey(engine::KeyCode::Escape);
}

}  // namespace menu_flow
