/*
 * Forwards scene requests to the Runtime and turns build positions into scene names. Both integer
 * load overloads go through NameOf, so a bad position is logged and goes no further, while a name
 * is handed on without a check here. SceneNameAt and the scene count read the same build list, so
 * valid positions run from 0 to the count minus one.
 */
#include "platform/scene.h"

#include <spdlog/fmt/fmt.h>

#include "engine/core/runtime.h"
#include "platform/log.h"

namespace engine {

namespace {
bool NameOf(int buildIndex, std::string& name) {
  name = SceneManager::SceneNameAt(buildIndex);
  if (name.empty()) {
    log::Error(fmt::format("no scene at build position {} (the build list has {})", buildIndex,
                           SceneManager::SceneCountInBuildSettings()));
    return false;
  }
  return true;
}
}  // namespace

void SceneManager::LoadScene(std::string_view name) { Runtime::Get().LoadScene(std::string(name)); }

void SceneManager::LoadScene(int buildIndex) {
  std::string name;
  if (NameOf(buildIndex, name)) Runtime::Get().LoadScene(name);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
  return Runtime::Get().LoadSceneAsync(std::string(name));
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
  std::string name;
  // A null result means the position was out of range; callers have to test for it before using
  // the operation.
  if (!NameOf(buildIndex, name)) return nullptr;
  return Runtime::Get().LoadSceneAsync(name);
}

std::string SceneManager::ActiveSceneName() { return Runtime::Get().activeSceneName(); }
int SceneManager::ActiveSceneBuildIndex() { return Runtime::Get().activeSceneBuildIndex(); }

int SceneManager::SceneCountInBuildSettings() {
  return static_cast<int>(Runtime::Get().buildList().size());
}

std::string SceneManager::SceneNameAt(int buildIndex) {
  const auto& list = Runtime::Get().buildList();
  // With three scenes listed, 2 gives the last name, while -1 and 3 give an empty string, which
  // NameOf takes as failure.
  if (buildIndex < 0 || buildIndex >= static_cast<int>(list.size())) return {};
  return list[static_cast<size_t>(buildIndex)];
}

}  // namespace engine
