#pragma once
// Scene objects, components and the non-owning references that game code holds.
#include <cassert>
#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/assets.h"

namespace engine {

class TypeInfo;
class GameObject;
class Transform;
class Component;
namespace detail {
template <class T>
const TypeInfo& TypeFor();
}

// Slot index plus generation: a handle to a destroyed object never resolves again.
struct Handle {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0 is never issued, so a default handle is null
  bool operator==(const Handle&) const = default;
};

// Base of everything a Ref can point at: scene objects and their components.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  Handle GetHandle() const { return handle_; }
  // True from Destroy() until the object goes away at the end of the frame.
  bool IsPendingDestroy() const { return pendingDestroy_; }

 private:
  friend class Runtime;
  Handle handle_;
  bool pendingDestroy_ = false;
  bool deleting_ = false;  // in the batch the runtime is deleting now
};

namespace detail {
// The live-object table as Refs read it: inline, since behaviours follow their Refs on
// every step. Kept by the table itself (object_table.cpp).
struct Slot {
  Object* object = nullptr;
  uint32_t generation = 1;
};
extern const Slot* liveSlots;
extern std::size_t liveSlotCount;
// Objects destroyed so far in the process: while it stands still, every handle that
// resolved still resolves to the same object, and every one that did not still does not.
extern uint64_t destroyedObjects;

inline Object* Resolve(Handle handle) {
  if (handle.generation == 0 || handle.index >= liveSlotCount) return nullptr;
  const Slot& slot = liveSlots[handle.index];
  return slot.generation == handle.generation ? slot.object : nullptr;
}
}  // namespace detail

// Changes whenever an object is destroyed; a list of resolved Refs holds while it does not.
inline uint64_t DestroyedObjectCount() { return detail::destroyedObjects; }

// A non-owning reference. Reads as none once its object is destroyed or its scene unloaded.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : handle_(object ? object->GetHandle() : Handle{}) {}
  template <class U>
    requires std::derived_from<U, T>
  Ref(const Ref<U>& other) : handle_(other.handle()) {}

  T* get() const { return static_cast<T*>(detail::Resolve(handle_)); }
  T* operator->() const {
    T* object = get();
    assert(object && "dereferenced a null or destroyed reference");
    return object;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& other) const { return get() == other.get(); }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  Handle handle() const { return handle_; }

 private:
  Handle handle_;
};

class Component : public Object {
 public:
  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  const TypeInfo& type() const { return *type_; }
  const std::string& name() const;
  bool CompareTag(std::string_view tag) const;

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

 private:
  friend class GameObject;
  friend class Runtime;
  GameObject* owner_ = nullptr;
  const TypeInfo* type_ = nullptr;
};

class GameObject final : public Object {
 public:
  explicit GameObject(std::string name);
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void set_name(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void set_tag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Shows or hides the object; the enable/disable hooks of its hierarchy run at once.
  void SetActive(bool active);

  Transform& transform() const { return *transform_; }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Adds a component of a registered type; its created and enabled hooks run at once
  // when the object is active.
  template <class T>
  T* AddComponent() {
    return static_cast<T*>(AddComponent(detail::TypeFor<T>()));
  }
  Component* AddComponent(const TypeInfo& type);

  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  // Depth first, this object first; inactive objects only when asked for.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  // The loaded scene this object belongs to (kept objects belong to none).
  int sceneId() const { return sceneId_; }

  // Active objects only. A name with '/' is a path from a root object.
  static GameObject* Find(std::string_view nameOrPath);
  static GameObject* FindWithTag(std::string_view tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

 private:
  friend class Runtime;
  friend class Transform;
  using Match = bool (*)(const Component*);
  void CollectComponents(Match match, bool includeInactive, bool firstOnly,
                         std::vector<Component*>& out) const;
  Component* FindInParents(Match match) const;

  std::string name_;
  std::string tag_ = "Untagged";
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;  // kept up to date by the runtime
  bool awakened_ = false;
  bool keptAcrossLoads_ = false;
  int sceneId_ = 0;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
};

// Read by every behaviour on every step, so in line.
inline Transform& Component::transform() const { return owner_->transform(); }

// Creates an empty object in the active scene (or under parent).
GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
// Destroys at the end of the frame; a destroyed object's children go with it.
void Destroy(Object* object);
// Copies a whole hierarchy with its components and field values. References that point
// inside the copied hierarchy point into the copy; others are kept as they are.
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
// Builds a template from assets/prefabs/NAME.json; none (and an error line) when it is missing.
GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
// Shows or hides a referenced object; an empty reference (scene data may leave one) is skipped.
void SetActive(const Ref<GameObject>& object, bool active);
// Keeps a root object (and its hierarchy) across scene loads.
void DontDestroyOnLoad(GameObject* object);

// The first component of a type in the loaded scenes and kept objects.
template <class T>
T* FindObjectOfType(bool includeInactive = false);
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false);

}  // namespace engine

#include "platform/object_inl.h"
