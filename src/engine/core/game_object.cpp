/*
 * Implements the lookups on game objects and components, and hands changes of state to the Runtime
 * singleton. Searches come in two kinds: walks down or up the Transform tree from one object, and
 * flat scans of the Runtime's list of objects. Creating a new object or prefab takes two steps,
 * building and then Awaken. Lookups for a single result take the first match and give null when
 * there is none.
 */
#include <algorithm>

#include "engine/core/runtime.h"
#include "engine/core/scene_io.h"
#include "platform/transform.h"

namespace engine {

GameObject::GameObject(std::string name) : name_(std::move(name)) {}
GameObject::~GameObject() = default;

const std::string& Component::name() const { return owner_->name(); }
bool Component::CompareTag(std::string_view tag) const { return owner_->CompareTag(tag); }

void GameObject::SetActive(bool active) { Runtime::Get().SetActive(*this, active); }

Component* GameObject::AddComponent(const TypeInfo& type) {
  return Runtime::Get().AddComponent(*this, type);
}

// Depth first: an object's own components come before those of its children, and out is appended
// to in that order.
void GameObject::CollectComponents(Match match, bool includeInactive, bool firstOnly,
                                   std::vector<Component*>& out) const {
  // Ends the walk for the whole subtree, as the children are not visited either.
  if (!includeInactive && !activeInHierarchy_) return;
  for (const auto& component : components_) {
    if (component->IsPendingDestroy() || !match(component.get())) continue;
    out.push_back(component.get());
    if (firstOnly) return;
  }
  for (const Transform* child : transform_->children()) {
    child->gameObject().CollectComponents(match, includeInactive, firstOnly, out);
    // Relies on out being empty when the search began; with an older entry in it, a firstOnly
    // search would stop after the first child.
    if (firstOnly && !out.empty()) return;
  }
}

// Starts at this object itself, so its own component wins over one of a parent.
Component* GameObject::FindInParents(Match match) const {
  for (const Transform* current = transform_; current; current = current->parent()) {
    for (const auto& component : current->gameObject().components_) {
      if (match(component.get())) return component.get();
    }
  }
  return nullptr;
}

namespace {
// "Level/Door/Handle" looks for a root named "Level" and passes "Door/Handle" to its Transform.
// Roots may share a name, so when the rest is not found under one, the next is tried.
GameObject* FindByPath(std::string_view path) {
  const size_t slash = path.find('/');
  const std::string_view rootName = path.substr(0, slash);
  for (GameObject* root : Runtime::Get().Roots()) {
    if (root->name() != rootName) continue;
    if (slash == std::string_view::npos) return root;
    if (Transform* found = root->transform().Find(path.substr(slash + 1))) {
      return &found->gameObject();
    }
  }
  return nullptr;
}
}  // namespace

// A plain name can match an object at any depth, while a path starts at a root. The path branch
// tests the one object it was led to; the name branch skips inactive or dying objects and goes on
// to the next of that name.
GameObject* GameObject::Find(std::string_view nameOrPath) {
  if (nameOrPath.find('/') != std::string_view::npos) {
    GameObject* found = FindByPath(nameOrPath);
    return found && found->activeInHierarchy() && !found->IsPendingDestroy() ? found : nullptr;
  }
  for (GameObject* object : Runtime::Get().AllObjects()) {
    if (object->activeInHierarchy() && !object->IsPendingDestroy() && object->name() == nameOrPath) {
      return object;
    }
  }
  return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
  for (GameObject* object : Runtime::Get().AllObjects()) {
    if (object->activeInHierarchy() && !object->IsPendingDestroy() && object->tag() == tag) {
      return object;
    }
  }
  return nullptr;
}

// Uses the same filter as FindWithTag but keeps each match, in the Runtime's order; the result is
// empty when nothing matches.
std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> found;
  for (GameObject* object : Runtime::Get().AllObjects()) {
    if (object->activeInHierarchy() && !object->IsPendingDestroy() && object->tag() == tag) {
      found.push_back(object);
    }
  }
  return found;
}

GameObject* CreateGameObject(std::string name, Transform* parent) {
  GameObject* object = Runtime::Get().CreateObject(std::move(name), parent);
  Runtime::Get().Awaken({object});
  return object;
}

// A reference that yields no object makes this a no-op.
void SetActive(const Ref<GameObject>& object, bool active) {
  if (GameObject* target = object.get()) target->SetActive(active);
}

void Destroy(Object* object) {
  if (object) Runtime::Get().Destroy(object);
}

GameObject* Instantiate(const GameObject& original, Transform* parent) {
  return Runtime::Get().Instantiate(original, parent);
}

GameObject* Instantiate(const Prefab& prefab, Transform* parent) {
  std::vector<GameObject*> batch;
  GameObject* root = scene_io::BuildPrefab(Runtime::Get(), prefab.name, parent, batch);
  // The batch is awakened in one call, after BuildPrefab has returned, and not object by object
  // during the build.
  Runtime::Get().Awaken(batch);
  return root;
}

void DontDestroyOnLoad(GameObject* object) {
  if (object) Runtime::Get().DontDestroyOnLoad(*object);
}

namespace detail {
// Looks at each object by itself rather than down a tree: skipping an inactive one does not by
// itself skip its children, which are tested on their own turn.
void CollectAllComponents(bool (*match)(const Component*), bool includeInactive, bool firstOnly,
                          std::vector<Component*>& out) {
  for (GameObject* object : Runtime::Get().AllObjects()) {
    if (object->IsPendingDestroy() || (!includeInactive && !object->activeInHierarchy())) continue;
    for (const auto& component : object->components()) {
      if (component->IsPendingDestroy() || !match(component.get())) continue;
      out.push_back(component.get());
      if (firstOnly) return;
    }
  }
}
}  // namespace detail

}  // namespace engine
