#include "engine/core/runtime.h"

#include <algorithm>
#include <cassert>
#include <fstream>
#include <spdlog/fmt/fmt.h>
#include <sstream>
#include <unordered_set>

#include "engine/core/builtin_types.h"
#include "engine/core/scene_io.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/prefs.h"
#include "platform/transform.h"

namespace engine {

namespace {
Runtime* gCurrent = nullptr;
uint64_t gLastSerial = 0;

bool ByExecutionOrder(const Behaviour* a, const Behaviour* b) {
  const int orderA = a->type().executionOrder;
  const int orderB = b->type().executionOrder;
  return orderA != orderB ? orderA < orderB : a->creationOrder() < b->creationOrder();
}
}  // namespace

Runtime::Runtime(RuntimeOptions options) : options_(options) {
  assert(!gCurrent && "only one runtime at a time");
  gCurrent = this;
  serial_ = ++gLastSerial;
  RegisterBuiltinTypes();
  ReadBuildList();
}

Runtime::~Runtime() {
  scheduler_.Clear();
  // Tear down without hooks: the process, or the test, is over.
  systems_.clear();
  behaviours_.clear();
  pendingStart_.clear();
  hookLists_.clear();
  objectOrder_.clear();
  owned_.clear();
  gCurrent = nullptr;
}

Runtime& Runtime::Get() {
  assert(gCurrent && "no engine runtime exists");
  return *gCurrent;
}

Runtime* Runtime::Current() { return gCurrent; }

// One frame, in this order:
//   1. time and input for the frame;
//   2. the scene start of behaviours created before this frame;
//   3. physics steps from the accumulator, each after the FixedUpdate hooks;
//   4. delayed and repeating calls that are due, then timed sequences whose waits are over;
//   5. Update, then LateUpdate;
//   6. end of frame: systems, destroys, preference flush, scene loads last.
// Hooks run over the behaviours that existed when the frame began.
void Runtime::RunFrame(float deltaTime) {
  ++frameCount_;
  unscaledDeltaTime_ = std::max(deltaTime, 0.0f);
  unscaledTime_ += unscaledDeltaTime_;
  deltaTime_ = unscaledDeltaTime_ * timeScale_;
  scaledTime_ += deltaTime_;
  Input::BeginFrame();
  if (hookListsDirty_) RebuildHookLists();

  RunStarts();
  RunFixedSteps();
  scheduler_.RunDueCalls(scaledTime_);
  scheduler_.ResumeSequences(scaledTime_, unscaledTime_, frameCount_);
  RunHook(kHookUpdate, &Behaviour::Update);
  RunHook(kHookLateUpdate, &Behaviour::LateUpdate);
  EndOfFrame();
}

void Runtime::set_timeScale(float scale) { timeScale_ = std::max(scale, 0.0f); }

void Runtime::RebuildHookLists() {
  hookLists_.clear();
  for (uint32_t hook : {kHookUpdate, kHookLateUpdate, kHookFixedUpdate}) {
    std::vector<Behaviour*> list;
    for (Behaviour* behaviour : behaviours_) {
      if (behaviour->type().hooks & hook) list.push_back(behaviour);
    }
    std::stable_sort(list.begin(), list.end(), ByExecutionOrder);
    hookLists_.emplace_back(hook, std::move(list));
  }
  hookListsDirty_ = false;
}

const std::vector<Behaviour*>& Runtime::HookList(uint32_t hook) {
  for (const auto& [key, list] : hookLists_) {
    if (key == hook) return list;
  }
  static const std::vector<Behaviour*> kEmpty;
  return kEmpty;
}

void Runtime::RunStarts() {
  if (pendingStart_.empty()) return;
  std::vector<Behaviour*> due;
  std::vector<Behaviour*> waiting;
  for (Behaviour* behaviour : pendingStart_) {
    if (behaviour->IsPendingDestroy() || behaviour->started_) continue;
    if (behaviour->createdFrame_ < frameCount_ && behaviour->isActiveAndEnabled()) {
      due.push_back(behaviour);
    } else {
      waiting.push_back(behaviour);
    }
  }
  pendingStart_ = std::move(waiting);
  std::stable_sort(due.begin(), due.end(), ByExecutionOrder);
  for (Behaviour* behaviour : due) {
    // An earlier Start may have hidden or destroyed this one.
    if (behaviour->IsPendingDestroy() || !behaviour->isActiveAndEnabled()) {
      pendingStart_.push_back(behaviour);
      continue;
    }
    behaviour->started_ = true;
    if (behaviour->type().hooks & kHookStart) behaviour->Start();
  }
}

void Runtime::RunFixedSteps() {
  accumulator_ += std::min<double>(deltaTime_, options_.maximumDeltaTime);
  const double step = options_.fixedDeltaTime;
  while (accumulator_ + 1e-9 >= step) {
    accumulator_ -= step;
    inFixedStep_ = true;
    RunHook(kHookFixedUpdate, &Behaviour::FixedUpdate);
    for (FrameSystem* system : systems_) system->Step(options_.fixedDeltaTime);
    inFixedStep_ = false;
  }
}

void Runtime::RunHook(uint32_t hook, void (Behaviour::*method)()) {
  for (Behaviour* behaviour : HookList(hook)) {
    if (behaviour->started_ && behaviour->enabled_ && !behaviour->IsPendingDestroy() &&
        behaviour->gameObject().activeInHierarchy()) {
      (behaviour->*method)();
    }
  }
}

void Runtime::EndOfFrame() {
  for (FrameSystem* system : systems_) system->EndOfFrame();
  FlushDestroyed();
  Prefs::Flush();
  AdvanceAsyncLoads();
  if (pendingLoad_) {
    std::unique_ptr<PendingLoad> load = std::move(pendingLoad_);
    ReplaceScene(load->name);
    if (load->async) {
      load->async->progress_ = 1;
      load->async->done_ = true;
    }
  }
}

// ---------------------------------------------------------------- objects

GameObject* Runtime::CreateObject(std::string name, Transform* parent) {
  auto owned = std::make_unique<GameObject>(std::move(name));
  GameObject* object = owned.get();
  const TypeInfo& transformType = *Registry::Find(typeid(Transform));
  auto transform = transformType.create();
  transform->owner_ = object;
  transform->type_ = &transformType;
  object->transform_ = static_cast<Transform*>(transform.get());
  object->components_.push_back(std::move(transform));
  object->sceneId_ = activeSceneId_;
  owned_.push_back(std::move(owned));
  objectOrder_.push_back(object);
  if (parent) {
    object->transform_->parent_ = parent;
    parent->children_.push_back(object->transform_);
    object->sceneId_ = parent->gameObject().sceneId_;
  }
  object->activeInHierarchy_ = object->activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
  return object;
}

void Runtime::SetActiveQuietly(GameObject& object, bool active) {
  object.activeSelf_ = active;
  Transform* parent = object.transform_->parent_;
  object.activeInHierarchy_ = active && (!parent || parent->gameObject().activeInHierarchy_);
}

Component* Runtime::CreateComponent(GameObject& object, const TypeInfo& type) {
  if (!type.IsComponent()) {
    log::Error(fmt::format("\"{}\" is not a component type; not added to \"{}\"", type.name,
                           object.name()));
    return nullptr;
  }
  if (type.name == "Transform") return object.transform_;
  std::unique_ptr<Component> component = type.create();
  component->owner_ = &object;
  component->type_ = &type;
  Component* raw = component.get();
  object.components_.push_back(std::move(component));
  if (auto* behaviour = dynamic_cast<Behaviour*>(raw)) {
    behaviour->createdFrame_ = frameCount_;
    behaviour->creationOrder_ = ++behaviourSequence_;
    behaviours_.push_back(behaviour);
    pendingStart_.push_back(behaviour);
    hookListsDirty_ = true;
  }
  return raw;
}

Component* Runtime::AddComponent(GameObject& object, const TypeInfo& type) {
  Component* component = CreateComponent(object, type);
  auto* behaviour = dynamic_cast<Behaviour*>(component);
  if (behaviour && object.awakened_ && object.activeInHierarchy_) {
    if (type.hooks & kHookAwake) behaviour->Awake();
    if (behaviour->enabled_ && object.activeInHierarchy_) CallEnable(*behaviour);
  }
  return component;
}

void Runtime::Awaken(const std::vector<GameObject*>& batch) {
  std::vector<Behaviour*> waking;
  for (GameObject* object : batch) {
    if (object->awakened_ || !object->activeInHierarchy_ || object->IsPendingDestroy()) continue;
    object->awakened_ = true;
    for (const auto& component : object->components_) {
      if (auto* behaviour = dynamic_cast<Behaviour*>(component.get())) waking.push_back(behaviour);
    }
  }
  std::stable_sort(waking.begin(), waking.end(), ByExecutionOrder);
  for (Behaviour* behaviour : waking) {
    if (behaviour->IsPendingDestroy()) continue;
    if (behaviour->type().hooks & kHookAwake) behaviour->Awake();
    if (behaviour->enabled_ && behaviour->gameObject().activeInHierarchy_) CallEnable(*behaviour);
  }
}

void Runtime::CallEnable(Behaviour& behaviour) {
  if (behaviour.enabledCalled_) return;
  behaviour.enabledCalled_ = true;
  if (behaviour.type().hooks & kHookOnEnable) behaviour.OnEnable();
}

void Runtime::CallDisable(Behaviour& behaviour) {
  if (!behaviour.enabledCalled_) return;
  behaviour.enabledCalled_ = false;
  if (behaviour.type().hooks & kHookOnDisable) behaviour.OnDisable();
}

namespace {
void PreOrder(GameObject& object, std::vector<GameObject*>& out) {
  out.push_back(&object);
  for (Transform* child : object.transform().children()) PreOrder(child->gameObject(), out);
}
}  // namespace

void Runtime::SetActive(GameObject& object, bool active) {
  if (object.activeSelf_ == active) return;
  object.activeSelf_ = active;
  Transform* parent = object.transform_->parent_;
  const bool parentActive = !parent || parent->gameObject().activeInHierarchy_;
  if (!parentActive) return;  // nothing changes in the hierarchy
  if (active) {
    ActivateTree(object);
  } else {
    DeactivateTree(object);
  }
}

void Runtime::ActivateTree(GameObject& object) {
  std::vector<GameObject*> changed;
  std::vector<GameObject*> stack{&object};
  while (!stack.empty()) {
    GameObject* current = stack.back();
    stack.pop_back();
    if (!current->activeSelf_ || current->activeInHierarchy_) continue;
    current->activeInHierarchy_ = true;
    changed.push_back(current);
    auto& children = current->transform_->children_;
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(&(*it)->gameObject());
  }
  for (GameObject* current : changed) {
    const bool firstTime = !current->awakened_;
    current->awakened_ = true;
    // Copy: a hook may add components to this object.
    std::vector<Behaviour*> behaviours;
    for (const auto& component : current->components_) {
      if (auto* behaviour = dynamic_cast<Behaviour*>(component.get())) behaviours.push_back(behaviour);
    }
    for (Behaviour* behaviour : behaviours) {
      if (!current->activeInHierarchy_) break;
      if (firstTime && (behaviour->type().hooks & kHookAwake)) behaviour->Awake();
      if (behaviour->enabled_ && current->activeInHierarchy_) CallEnable(*behaviour);
    }
  }
}

void Runtime::DeactivateTree(GameObject& object) {
  std::vector<GameObject*> tree;
  PreOrder(object, tree);
  for (GameObject* current : tree) {
    if (!current->activeInHierarchy_) continue;
    current->activeInHierarchy_ = false;
    for (const auto& component : current->components_) {
      if (auto* behaviour = dynamic_cast<Behaviour*>(component.get())) {
        scheduler_.StopAll(*behaviour);
        CallDisable(*behaviour);
      }
    }
  }
}

void Runtime::SetEnabled(Behaviour& behaviour, bool enabled) {
  if (behaviour.enabled_ == enabled) return;
  behaviour.enabled_ = enabled;
  GameObject& object = behaviour.gameObject();
  if (!object.awakened_ || !object.activeInHierarchy_) return;
  if (enabled) {
    CallEnable(behaviour);
  } else {
    CallDisable(behaviour);
  }
}

void Runtime::SetParent(Transform& child, Transform* parent) {
  for (Transform* up = parent; up; up = up->parent_) {
    if (up == &child) {
      log::Error(fmt::format("cannot parent \"{}\" under its own descendant", child.gameObject().name()));
      return;
    }
  }
  if (Transform* old = child.parent_) std::erase(old->children_, &child);
  child.parent_ = parent;
  if (parent) parent->children_.push_back(&child);
  GameObject& object = child.gameObject();
  const bool parentActive = !parent || parent->gameObject().activeInHierarchy_;
  const bool nowActive = object.activeSelf_ && parentActive;
  if (nowActive && !object.activeInHierarchy_) {
    object.activeInHierarchy_ = false;
    const bool self = object.activeSelf_;
    object.activeSelf_ = true;
    ActivateTree(object);
    object.activeSelf_ = self;
  } else if (!nowActive && object.activeInHierarchy_) {
    DeactivateTree(object);
  }
}

void Runtime::Destroy(Object* object) {
  if (!object || object->pendingDestroy_) return;
  if (auto* gameObject = dynamic_cast<GameObject*>(object)) {
    MarkDestroyed(*gameObject);
    destroyedObjects_.push_back(gameObject);
    return;
  }
  auto* component = dynamic_cast<Component*>(object);
  if (!component) return;
  if (component == component->owner_->transform_) {
    log::Error(fmt::format("a Transform cannot be destroyed on its own (\"{}\")", component->name()));
    return;
  }
  component->pendingDestroy_ = true;
  destroyedComponents_.push_back(component);
}

void Runtime::MarkDestroyed(GameObject& object) {
  object.pendingDestroy_ = true;
  for (const auto& component : object.components_) component->pendingDestroy_ = true;
  for (Transform* child : object.transform_->children_) MarkDestroyed(child->gameObject());
}

void Runtime::FlushDestroyed() {
  // OnDestroy hooks may destroy more; keep going until nothing is left.
  while (!destroyedObjects_.empty() || !destroyedComponents_.empty()) {
    std::vector<Component*> components = std::move(destroyedComponents_);
    destroyedComponents_.clear();
    for (Component* component : components) {
      // Skip components whose object goes too; the object's pass handles them.
      if (component->owner_->pendingDestroy_) continue;
      DeleteComponent(component);
    }
    std::vector<GameObject*> objects = std::move(destroyedObjects_);
    destroyedObjects_.clear();
    // A root destroyed together with its parent goes with the parent.
    std::erase_if(objects, [](GameObject* object) {
      Transform* parent = object->transform_->parent_;
      return parent && parent->gameObject().pendingDestroy_;
    });
    DeleteObjects(objects);
  }
}

void Runtime::DeleteComponent(Component* component) {
  if (auto* behaviour = dynamic_cast<Behaviour*>(component)) {
    CallDisable(*behaviour);
    if (component->owner_->awakened_ && (behaviour->type().hooks & kHookOnDestroy)) behaviour->OnDestroy();
    scheduler_.Forget(*behaviour);
    std::erase(behaviours_, behaviour);
    std::erase(pendingStart_, behaviour);
    hookListsDirty_ = true;
  }
  for (FrameSystem* system : systems_) system->OnDestroying(*component);
  auto& list = component->owner_->components_;
  std::erase_if(list, [component](const auto& owned) { return owned.get() == component; });
}

void Runtime::DeleteObjects(const std::vector<GameObject*>& roots) {
  std::vector<GameObject*> tree;
  for (GameObject* root : roots) PreOrder(*root, tree);
  std::unordered_set<Behaviour*> gone;
  for (GameObject* current : tree) {
    for (const auto& component : current->components_) {
      auto* behaviour = dynamic_cast<Behaviour*>(component.get());
      if (!behaviour) continue;
      CallDisable(*behaviour);
      if (current->awakened_ && (behaviour->type().hooks & kHookOnDestroy)) behaviour->OnDestroy();
      scheduler_.Forget(*behaviour);
      gone.insert(behaviour);
    }
  }
  for (GameObject* current : tree) {
    for (FrameSystem* system : systems_) {
      for (const auto& component : current->components_) system->OnDestroying(*component);
      system->OnDestroying(*current);
    }
  }
  // One pass over each list for the whole batch: a scene unload deletes thousands at once.
  if (!gone.empty()) {
    std::erase_if(behaviours_, [&gone](Behaviour* b) { return gone.count(b) > 0; });
    std::erase_if(pendingStart_, [&gone](Behaviour* b) { return gone.count(b) > 0; });
    hookListsDirty_ = true;
  }
  for (GameObject* root : roots) {
    if (Transform* parent = root->transform_->parent_) std::erase(parent->children_, root->transform_);
  }
  std::unordered_set<GameObject*> doomed(tree.begin(), tree.end());
  std::erase_if(objectOrder_, [&doomed](GameObject* o) { return doomed.count(o) > 0; });
  std::erase_if(owned_, [&doomed](const auto& o) { return doomed.count(o.get()) > 0; });
}

void Runtime::DontDestroyOnLoad(GameObject& object) {
  GameObject& root = object.transform_->root().gameObject();
  if (&root != &object) {
    log::Warning(fmt::format("DontDestroyOnLoad works on root objects; keeping \"{}\", the root of \"{}\"",
                             root.name(), object.name()));
  }
  root.keptAcrossLoads_ = true;
  std::vector<GameObject*> tree;
  PreOrder(root, tree);
  for (GameObject* current : tree) current->sceneId_ = 0;
}

std::vector<GameObject*> Runtime::Roots() const {
  std::vector<GameObject*> scene;
  std::vector<GameObject*> kept;
  for (GameObject* object : objectOrder_) {
    if (object->transform_->parent_) continue;
    (object->keptAcrossLoads_ ? kept : scene).push_back(object);
  }
  scene.insert(scene.end(), kept.begin(), kept.end());
  return scene;
}

GameObject* Runtime::Instantiate(const GameObject& original, Transform* parent) {
  std::vector<GameObject*> batch;
  GameObject* copy = scene_io::CopyObject(*this, original, parent, batch);
  Awaken(batch);
  return copy;
}

void Runtime::RemoveSystem(FrameSystem* system) { std::erase(systems_, system); }

// ---------------------------------------------------------------- scenes

bool Runtime::ReadBuildList() {
  const std::string path = Paths::AssetsDir() + "/project.json";
  std::ifstream in(path);
  if (!in) {
    log::Error(fmt::format("cannot read the project file {}; the build list is empty", path));
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  const Json project = Json::parse(text.str(), nullptr, false);
  if (project.is_discarded() || !project.is_object() || !project.contains("scenes") ||
      !project["scenes"].is_array()) {
    log::Error(fmt::format("{}: expected an object with a \"scenes\" list; the build list is empty", path));
    return false;
  }
  buildList_.clear();
  for (const Json& name : project["scenes"]) {
    if (name.is_string()) {
      buildList_.push_back(name.get<std::string>());
    } else {
      log::Error(fmt::format("{}: scene names are strings; skipped {}", path, name.dump()));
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
  pendingLoad_ = std::make_unique<PendingLoad>(PendingLoad{name, nullptr});
}

std::shared_ptr<AsyncOperation> Runtime::LoadSceneAsync(const std::string& name) {
  auto operation = std::make_shared<AsyncOperation>();
  operation->sceneName_ = name;
  if (!scene_io::SceneExists(name)) {
    log::Error(fmt::format("cannot load scene \"{}\": no such scene in {}/scenes", name, Paths::AssetsDir()));
    return operation;  // never finishes, as a failed load would not
  }
  asyncLoads_.push_back(operation);
  return operation;
}

void Runtime::AdvanceAsyncLoads() {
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
