#pragma once
// Template bodies of object.h. Component lookups go by dynamic type, so a lookup for a
// base class finds its derived components too.

namespace engine {

namespace detail {

// Whether components of one dynamic type are a T, remembered per T for the few dynamic types
// last asked about: a lookup on every physics step then costs a vtable read and a compare
// instead of a dynamic_cast that walks the class hierarchy. Type-info objects live as long as
// the program, so a remembered answer never goes stale.
template <class T>
class IsACache {
 public:
  static bool Test(const Component& component) {
    const std::type_info* type = &typeid(component);
    Entry& entry = entries_[(reinterpret_cast<uintptr_t>(type) >> 4) % kEntries];
    if (entry.type != type) entry = {type, dynamic_cast<const T*>(&component) != nullptr};
    return entry.isA;
  }

 private:
  struct Entry {
    const std::type_info* type = nullptr;
    bool isA = false;
  };
  static constexpr size_t kEntries = 16;
  static inline Entry entries_[kEntries];
};

template <class T>
bool IsA(const Component* component) {
  if constexpr (std::is_base_of_v<Component, T>) {
    return IsACache<T>::Test(*component);
  } else {
    return dynamic_cast<const T*>(component) != nullptr;  // an interface: a cross-cast
  }
}

template <class T>
T* As(Component* component) {
  if constexpr (std::is_base_of_v<Component, T>) {
    return IsACache<T>::Test(*component) ? static_cast<T*>(component) : nullptr;
  } else {
    return dynamic_cast<T*>(component);
  }
}

}  // namespace detail

template <class T>
T* GameObject::GetComponent() const {
  for (const auto& component : components_) {
    if (T* typed = detail::As<T>(component.get())) return typed;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (const auto& component : components_) {
    if (T* typed = detail::As<T>(component.get())) out.push_back(typed);
  }
  return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  std::vector<Component*> found;
  CollectComponents(&detail::IsA<T>, includeInactive, true, found);
  return found.empty() ? nullptr : static_cast<T*>(dynamic_cast<T*>(found.front()));
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<Component*> found;
  CollectComponents(&detail::IsA<T>, includeInactive, false, found);
  std::vector<T*> out;
  out.reserve(found.size());
  for (Component* component : found) out.push_back(dynamic_cast<T*>(component));
  return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  return dynamic_cast<T*>(FindInParents(&detail::IsA<T>));
}

template <class T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return owner_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
  return owner_->GetComponentInParent<T>();
}

namespace detail {
void CollectAllComponents(bool (*match)(const Component*), bool includeInactive, bool firstOnly,
                          std::vector<Component*>& out);
}

template <class T>
T* FindObjectOfType(bool includeInactive) {
  std::vector<Component*> found;
  detail::CollectAllComponents(&detail::IsA<T>, includeInactive, true, found);
  return found.empty() ? nullptr : dynamic_cast<T*>(found.front());
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive) {
  std::vector<Component*> found;
  detail::CollectAllComponents(&detail::IsA<T>, includeInactive, false, found);
  std::vector<T*> out;
  for (Component* component : found) out.push_back(dynamic_cast<T*>(component));
  return out;
}

}  // namespace engine
