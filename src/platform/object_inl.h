#pragma once
// Template bodies of object.h. Component lookups go by dynamic type, so a lookup for a
// base class finds its derived components too.

namespace engine {

namespace detail {
template <class T>
bool IsA(const Component* component) {
  return dynamic_cast<const T*>(component) != nullptr;
}
}  // namespace detail

template <class T>
T* GameObject::GetComponent() const {
  for (const auto& component : components_) {
    if (auto* typed = dynamic_cast<T*>(component.get())) return typed;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (const auto& component : components_) {
    if (auto* typed = dynamic_cast<T*>(component.get())) out.push_back(typed);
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
