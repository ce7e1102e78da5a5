// The runtime's scenes: the build list and synchronous and asynchronous loads.
#include <algorithm>
#include <spdlog/fmt/fmt.h>

#include "engine/core/runtime.h"
#include "engine/core/scene_io.h"
#include "platform/json.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/paths.h"

namespace engine {

bool Runtime::ReadBuildList() {
  const std::string path = Paths::AssetsDir() + "/project.json";
  bool unreadable = false;
  const std::optional<Json> read = ReadJsonFile(path, nullptr, &unreadable);
  if (unreadable) {
    log::Error(fmt::format("cannot read the project file {}; the build list is empty", path));
    return false;
  }
  const Json project = read.value_or(Json());
  if (!read || !project.is_object() || !project.contains("scenes") || !project["scenes"].is_array()) {
    log::Error(fmt::format("{}: expected an object with a \"scenes\" list; the build list is empty", path));
    return false;
  }
  buildList_.clear();
  for (const Json& name : project["scenes"]) {
    if (name.is_string()) {
      buildList_.push_back(name.get<std::string>());
    } else {
      log::Error(fmt::format("{}: scene names are strings; skipped {}", path, JsonExcerpt(name)));
    }
  }
  return true;
}

int Runtime::activeSceneBuildIndex() const {
  auto it = std::find(buildList_.begin(), buildList_.end(), activeSceneName_);
  return it == buildList_.end() ? -1 : static_cast<int>(it - buildList_.begin());
}

void Runtime::LoadScene(const std::string& name) {
  if (!scene_io::SceneExists(name)) {
    log::Error(fmt::format("cannot load scene \"{}\": no such scene in {}/scenes", name, Paths::AssetsDir()));
    return;
  }
  // A later synchronous load wins over background loads still on their way.
  CancelAsyncLoads();
  pendingLoad_ = std::make_unique<PendingLoad>(PendingLoad{name, nullptr});
}

std::shared_ptr<AsyncOperation> Runtime::LoadSceneAsync(const std::string& name) {
  auto operation = std::make_shared<AsyncOperation>();
  operation->sceneName_ = name;
  if (!scene_io::SceneExists(name)) {
    log::Error(fmt::format("cannot load scene \"{}\": no such scene in {}/scenes", name, Paths::AssetsDir()));
    operation->done_ = true;  // its waiters must not wait forever
    operation->failed_ = true;
    return operation;
  }
  // The newest request replaces any earlier one, which must then not activate.
  CancelAsyncLoads();
  asyncLoads_.push_back(operation);
  return operation;
}

void Runtime::CancelAsyncLoads() {
  for (const auto& operation : asyncLoads_) {
    operation->done_ = true;
    operation->failed_ = true;
  }
  asyncLoads_.clear();
  if (pendingLoad_ && pendingLoad_->async) {
    pendingLoad_->async->done_ = true;
    pendingLoad_->async->failed_ = true;
    pendingLoad_.reset();
  }
}

void Runtime::AdvanceAsyncLoads() {
  if (pendingLoad_) return;  // a synchronous load this frame wins
  for (auto it = asyncLoads_.begin(); it != asyncLoads_.end();) {
    AsyncOperation& operation = **it;
    ++operation.framesLoading_;
    const int steps = std::max(options_.asyncLoadFrames, 1);
    operation.progress_ = static_cast<float>(0.9 * std::min(operation.framesLoading_, steps) / steps);
    if (operation.framesLoading_ > steps) {
      // Loaded: it replaces the scene at the end of this frame, like a synchronous load.
      pendingLoad_ = std::make_unique<PendingLoad>(PendingLoad{operation.sceneName_, *it});
      it = asyncLoads_.erase(it);
      break;  // one activation per frame
    }
    ++it;
  }
}

bool Runtime::LoadSceneImmediately(const std::string& name) {
  if (!scene_io::SceneExists(name)) {
    log::Error(fmt::format("cannot load scene \"{}\": no such scene in {}/scenes", name, Paths::AssetsDir()));
    return false;
  }
  ReplaceScene(name);
  return true;
}

void Runtime::ReplaceScene(const std::string& name) {
  // A save that failed earlier gets another chance at every scene change.
  files::RetryDeferredWrites();
  // Background loads started by the scene that goes must not replace the new one.
  CancelAsyncLoads();
  for (GameObject* root : Roots()) {
    if (!root->keptAcrossLoads_ && !root->pendingDestroy_) {
      MarkDestroyed(*root);
      destroyedObjects_.push_back(root);
    }
  }
  FlushDestroyed();
  activeSceneName_ = name;
  activeSceneId_ = nextSceneId_++;
  std::vector<GameObject*> batch;
  scene_io::LoadSceneInto(*this, name, batch);
  Awaken(batch);
}

}  // namespace engine
