// The runtime's objects: creation, the created and enabled hooks, activation, parenting and
// destruction.
#include <algorithm>
#include <bit>
#include <spdlog/fmt/fmt.h>

#include "engine/core/execution_order.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_io.h"
#include "platform/log.h"
#include "platform/transform.h"

namespace engine {

// Every component of an object was made from its registered type (CreateObject,
// CreateComponent), so its type can tell; dynamic_cast stays for a type registered some
// other way.
Behaviour* Runtime::AsBehaviour(Component* component) {
  const TypeInfo* type = component->type_;
  return type && type->asBehaviour ? type->asBehaviour(component) : dynamic_cast<Behaviour*>(component);
}

GameObject* Runtime::CreateObject(std::string name, Transform* parent) {
  auto owned = std::make_unique<GameObject>(std::move(name));
  GameObject* object = owned.get();
  // Looked up once: a type's entry stays the same object for the process, even when it is
  // registered again, and a lookup by type compares type names.
  static const TypeInfo* transformInfo = nullptr;
  // Transform must be registered before the first object is made, because the result is
  // dereferenced without a check.
  if (!transformInfo) transformInfo = Registry::Find(typeid(Transform));
  const TypeInfo& transformType = *transformInfo;
  auto transform = transformType.create();
  transform->owner_ = object;
  transform->type_ = &transformType;
  object->transform_ = static_cast<Transform*>(transform.get());
  object->components_.push_back(std::move(transform));
  // The active scene is only the default. A parent's scene id overrides it below, so a child made
  // under a kept root (id 0) also gets 0.
  object->sceneId_ = activeSceneId_;
  owned_.push_back(std::move(owned));
  objectOrder_.push_back(object);
  if (parent) {
    object->transform_->parent_ = parent;
    parent->children_.push_back(object->transform_);
    object->sceneId_ = parent->gameObject().sceneId_;
  }
  // This sets only the flag. No hook runs and awakened_ stays unset until Awaken or ActivateTree
  // reaches the object.
  object->activeInHierarchy_ = object->activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
  return object;
}

// Updates the flags of this one object, not of its children. Children created afterwards pick the
// result up from their parent in CreateObject.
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
  // An object has exactly one Transform, made in CreateObject, so asking for another returns the
  // existing one.
  if (type.name == std::string_view("Transform")) return object.transform_;
  std::unique_ptr<Component> component = type.create();
  component->owner_ = &object;
  // Must be set before AsBehaviour below, which reads type_ to decide.
  component->type_ = &type;
  Component* raw = component.get();
  object.components_.push_back(std::move(component));
  if (auto* behaviour = AsBehaviour(raw)) {
    // RunStarts needs createdFrame_ < frameCount_, so a behaviour made in frame 7 gets its Start
    // in frame 8 at the earliest.
    behaviour->createdFrame_ = frameCount_;
    behaviour->creationOrder_ = ++behaviourSequence_;
    behaviours_.push_back(behaviour);
    pendingStart_.push_back(behaviour);
    CountHooks(*behaviour, 1);
    // The lists are rebuilt at the start of the next RunFrame, so a behaviour added in mid-frame
    // gets no Update in that frame. This also keeps RunHook's list unchanged while it is being
    // walked.
    hookListsDirty_ = true;
  }
  return raw;
}

Component* Runtime::AddComponent(GameObject& object, const TypeInfo& type) {
  Component* component = CreateComponent(object, type);
  // A null component from a refused type stays null here, and the caller gets null back. On an
  // object that is not awake yet, the hooks are left to Awaken or ActivateTree.
  auto* behaviour = dynamic_cast<Behaviour*>(component);
  if (behaviour && object.awakened_ && object.activeInHierarchy_) {
    if (type.hooks & kHookAwake) behaviour->Awake();
    // The hierarchy flag is tested again because Awake may have deactivated the object.
    if (behaviour->enabled_ && object.activeInHierarchy_) CallEnable(*behaviour);
  }
  return component;
}

// Collects the behaviours of the whole batch before running any hook, so that the execution order
// holds across objects. Each behaviour gets Awake and OnEnable back to back; there is no separate
// Awake pass. Inactive objects are passed over and wake in ActivateTree when first activated.
void Runtime::Awaken(const std::vector<GameObject*>& batch) {
  std::vector<Behaviour*> waking;
  for (GameObject* object : batch) {
    if (object->awakened_ || !object->activeInHierarchy_ || object->IsPendingDestroy()) continue;
    // Set before any hook runs. If a hook hides and shows this object again, ActivateTree then
    // sees it as awake and does not call Awake twice.
    object->awakened_ = true;
    for (const auto& component : object->components_) {
      if (auto* behaviour = AsBehaviour(component.get())) waking.push_back(behaviour);
    }
  }
  std::stable_sort(waking.begin(), waking.end(), RunsBefore);
  for (Behaviour* behaviour : waking) {
    // An Awake earlier in the batch may have destroyed this one. The pointer is still valid, since
    // Destroy only marks and queues.
    if (behaviour->IsPendingDestroy()) continue;
    if (behaviour->type().hooks & kHookAwake) behaviour->Awake();
    if (behaviour->enabled_ && behaviour->gameObject().activeInHierarchy_) CallEnable(*behaviour);
  }
}

void Runtime::CallEnable(Behaviour& behaviour) {
  if (behaviour.enabledCalled_) return;
  // The flag keeps OnEnable and OnDisable in strict alternation. It is set before the hook, so a
  // behaviour that disables itself inside OnEnable still gets its OnDisable.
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

void Runtime::CountHooks(const Behaviour& behaviour, int delta) {
  // Clearing the lowest set bit on each turn visits every hook once: for 0b1010 it counts bit 1,
  // then bit 3. The +1 at creation and the -1 at deletion must stay paired.
  for (uint32_t hooks = behaviour.type().hooks; hooks != 0; hooks &= hooks - 1) {
    hookCounts_[static_cast<size_t>(std::countr_zero(hooks))] += delta;
  }
}

bool Runtime::AnyBehaviourHas(uint32_t hook) const {
  // Pass a single hook bit, as only the lowest one is looked at: 0b0110 tests bit 1 alone. Zero is
  // ruled out first because countr_zero would give 32, one past the end of hookCounts_.
  return hook != 0 && hookCounts_[static_cast<size_t>(std::countr_zero(hook))] > 0;
}

void Runtime::SetActive(GameObject& object, bool active) {
  if (object.activeSelf_ == active) return;
  object.activeSelf_ = active;
  Transform* parent = object.transform_->parent_;
  const bool parentActive = !parent || parent->gameObject().activeInHierarchy_;
  // The new activeSelf_ is kept, and ActivateTree reads it when the parent becomes active.
  if (!parentActive) return;  // nothing changes in the hierarchy
  if (active) {
    ActivateTree(object);
  } else {
    DeactivateTree(object);
  }
}

// Works in two passes: first the flags of the whole subtree, then the hooks, so a hook already
// sees its children as active. A child with activeSelf_ false is left out together with everything
// below it.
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
    // Pushed in reverse so that the first child is popped first, which gives parents before
    // children and siblings in their order.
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
    // An object that was already inactive had its OnDisable when it was hidden.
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
  // Only the flag changes while the object is asleep or hidden; Awaken and ActivateTree read
  // enabled_ later.
  if (!object.awakened_ || !object.activeInHierarchy_) return;
  if (enabled) {
    CallEnable(behaviour);
  } else {
    CallDisable(behaviour);
  }
}

void Runtime::SetParent(Transform& child, Transform* parent) {
  // The walk starts at the new parent itself, so parenting an object to itself is refused too.
  for (Transform* up = parent; up; up = up->parent_) {
    if (up == &child) {
      log::Error(fmt::format("cannot parent \"{}\" under its own descendant", child.gameObject().name()));
      return;
    }
  }
  if (Transform* old = child.parent_) std::erase(old->children_, &child);
  child.parent_ = parent;
  if (parent) parent->children_.push_back(&child);
  child.Changed();
  GameObject& object = child.gameObject();
  const bool parentActive = !parent || parent->gameObject().activeInHierarchy_;
  // Hooks run only if the effective state changes. Moving an object with activeSelf_ set from a
  // hidden parent to the root activates it, while a move between two active parents runs none.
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
  // A second Destroy of the same object does nothing, so it is queued once. The memory stays valid
  // until FlushDestroyed.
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

// Marks the whole subtree, but the caller queues only the top object; DeleteObjects finds the rest
// through PreOrder.
void Runtime::MarkDestroyed(GameObject& object) {
  object.pendingDestroy_ = true;
  for (const auto& component : object.components_) component->pendingDestroy_ = true;
  for (Transform* child : object.transform_->children_) MarkDestroyed(child->gameObject());
}

void Runtime::FlushDestroyed() {
  // OnDestroy hooks may destroy more; keep going until nothing is left.
  while (!destroyedObjects_.empty() || !destroyedComponents_.empty()) {
    // The queue is moved out because OnDestroy hooks may add to it during the walk. Additions are
    // handled in the next round of the loop.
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
      // Destroying a child and then its parent queues both. Left in, the child would appear twice
      // in the tree DeleteObjects builds.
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
    CountHooks(*behaviour, -1);
    // hookLists_ still holds the raw pointer until the rebuild, which RunFrame does before it runs
    // any hook.
    hookListsDirty_ = true;
  }
  for (FrameSystem* system : systems_) system->OnDestroying(*component);
  auto& list = component->owner_->components_;
  // Erasing the owning pointer frees the component, so this has to come last.
  std::erase_if(list, [component](const auto& owned) { return owned.get() == component; });
}

// Finishes each stage for the whole batch before the next: hooks, systems, lists, then freeing. An
// OnDestroy can therefore still reach the other objects of the batch.
void Runtime::DeleteObjects(const std::vector<GameObject*>& roots) {
  std::vector<GameObject*> tree;
  for (GameObject* root : roots) PreOrder(*root, tree);
  // The batch is marked on the objects themselves: a scene unload deletes thousands at once,
  // and sets of them cost more than the deleting.
  bool behavioursGone = false;
  for (GameObject* current : tree) {
    current->deleting_ = true;
    for (const auto& component : current->components_) {
      auto* behaviour = AsBehaviour(component.get());
      if (!behaviour) continue;
      CallDisable(*behaviour);
      if (current->awakened_ && (behaviour->type().hooks & kHookOnDestroy)) behaviour->OnDestroy();
      scheduler_.Forget(*behaviour);
      // Makes sure hookCounts_ drops only once per behaviour.
      if (!behaviour->deleting_) {
        behaviour->deleting_ = true;
        behavioursGone = true;
        CountHooks(*behaviour, -1);
      }
    }
  }
  for (GameObject* current : tree) {
    for (FrameSystem* system : systems_) {
      for (const auto& component : current->components_) system->OnDestroying(*component);
      system->OnDestroying(*current);
    }
  }
  // One pass over each list for the whole batch: a scene unload deletes thousands at once.
  if (behavioursGone) {
    std::erase_if(behaviours_, [](const Behaviour* b) { return b->deleting_; });
    std::erase_if(pendingStart_, [](const Behaviour* b) { return b->deleting_; });
    hookListsDirty_ = true;
  }
  for (GameObject* root : roots) {
    // Only the roots need unlinking, since the parents of all other objects in the tree are
    // deleted with them.
    if (Transform* parent = root->transform_->parent_) std::erase(parent->children_, root->transform_);
  }
  // Must come before owned_ is erased, because the test reads deleting_ through the raw pointer.
  std::erase_if(objectOrder_, [](const GameObject* o) { return o->deleting_; });
  std::erase_if(owned_, [](const auto& o) { return o->deleting_; });
}

void Runtime::DontDestroyOnLoad(GameObject& object) {
  GameObject& root = object.transform_->root().gameObject();
  if (&root != &object) {
    log::Warning(fmt::format("DontDestroyOnLoad works on root objects; keeping \"{}\", the root of \"{}\"",
                             root.name(), object.name()));
  }
  // Only the root carries the flag, as ReplaceScene looks at roots alone.
  root.keptAcrossLoads_ = true;
  std::vector<GameObject*> tree;
  PreOrder(root, tree);
  // ReplaceScene hands out ids from 1 upwards, so 0 stands apart from every loaded scene.
  for (GameObject* current : tree) current->sceneId_ = 0;
}

std::vector<GameObject*> Runtime::Roots() const {
  std::vector<GameObject*> scene;
  std::vector<GameObject*> kept;
  for (GameObject* object : objectOrder_) {
    if (object->transform_->parent_) continue;
    (object->keptAcrossLoads_ ? kept : scene).push_back(object);
  }
  // With roots created as A, K (kept), B, the result is A, B, K.
  scene.insert(scene.end(), kept.begin(), kept.end());
  return scene;
}

GameObject* Runtime::Instantiate(const GameObject& original, Transform* parent) {
  std::vector<GameObject*> batch;
  GameObject* copy = scene_io::CopyObject(*this, original, parent, batch);
  // Awake and OnEnable of an active copy have run by the time the caller gets it; Start waits for
  // a later frame.
  Awaken(batch);
  return copy;
}

}  // namespace engine
