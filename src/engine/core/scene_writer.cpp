// Objects to JSON: the first half of a copy, paths, and the dumps.
#include <map>

#include "engine/core/runtime.h"
#include "engine/core/scene_io.h"
#include "engine/core/scene_writer.h"
#include "platform/transform.h"

namespace engine::scene_io {

namespace {

// Names references when copying: inside the copied tree by id, outside by handle.
class CopyWriter final : public WriteContext {
 public:
  // Filled for the whole tree by AssignIds before anything is written. An object missing from this
  // map counts as outside the copy.
  std::map<const GameObject*, std::string> ids;
  // A null target becomes JSON null, which the builder assigns as an empty reference. A target
  // inside the tree is named by id, so the copy refers to its own objects and not to the
  // original's.
  Json Reference(const Object* target) override {
    if (!target) return nullptr;
    if (auto* object = dynamic_cast<const GameObject*>(target)) {
      auto it = ids.find(object);
      if (it != ids.end()) return Json{{"id", it->second}};
    } else if (auto* component = dynamic_cast<const Component*>(target)) {
      auto it = ids.find(&component->gameObject());
      if (it != ids.end()) {
        const auto& list = component->gameObject().components();
        for (size_t i = 0; i < list.size(); ++i) {
          if (list[i].get() == component) return Json{{"id", it->second}, {"component", i}};
        }
      }
    }
    // The loader resolves this pair back to the same live object, so a reference that leaves the
    // copied tree is shared by the original and the copy.
    const Handle handle = target->GetHandle();
    return Json{{"handle", Json::array({handle.index, handle.generation})}};
  }
};

class PathWriter final : public WriteContext {
 public:
  // Text for a reader of the dump: an object gives "Root/Arm", a component on it "Root/Arm
  // (TypeName)".
  Json Reference(const Object* target) override {
    if (!target) return nullptr;
    if (auto* object = dynamic_cast<const GameObject*>(target)) return PathOf(*object);
    if (auto* component = dynamic_cast<const Component*>(target)) {
      return PathOf(component->gameObject()) + " (" + component->type().name + ")";
    }
    return nullptr;
  }
};

Json WriteComponent(const Component& component, WriteContext& context) {
  Json out = Json::object();
  out["type"] = component.type().name;
  // Written for behaviours only, since the loader reports "enabled" on any other component as an
  // error.
  if (auto* behaviour = dynamic_cast<const Behaviour*>(&component)) out["enabled"] = behaviour->enabled();
  void* self = component.type().self(const_cast<Component*>(&component));
  for (const FieldInfo* field : component.type().AllFields()) {
    out[field->name] = field->codec->Write(field->access(self), context);
  }
  return out;
}

// Numbers the tree depth first. A root with children A and B, where A has a child C, gives root
// copy0, A copy1, C copy2 and B copy3. The right side is evaluated before the map grows, so the
// count starts at 0.
void AssignIds(const GameObject& object, CopyWriter& writer) {
  writer.ids[&object] = "copy" + std::to_string(writer.ids.size());
  for (const Transform* child : object.transform().children()) AssignIds(child->gameObject(), writer);
}

// Writes the keys that Builder::Apply reads, with local transform values, because the copy may be
// placed under another parent.
Json WriteForCopy(const GameObject& object, CopyWriter& writer) {
  const Transform& t = object.transform();
  // Kept as four numbers in w, x, y, z order: the loader tells a quaternion from Euler angles by
  // the length of the array.
  const Quat r = t.localRotation();
  Json out = {{"name", object.name()},
              {"tag", object.tag()},
              {"active", object.activeSelf()},
              {"id", writer.ids[&object]},
              {"position", Json::array({t.localPosition().x, t.localPosition().y, t.localPosition().z})},
              {"rotation", Json::array({r.w, r.x, r.y, r.z})},
              {"scale", Json::array({t.localScale().x, t.localScale().y, t.localScale().z})}};
  Json components = Json::array();
  for (const auto& component : object.components()) {
    // The transform's values are already in position, rotation and scale above.
    if (component.get() == &object.transform() || component->IsPendingDestroy()) continue;
    components.push_back(WriteComponent(*component, writer));
  }
  out["components"] = std::move(components);
  Json children = Json::array();
  for (const Transform* child : t.children()) {
    if (!child->gameObject().IsPendingDestroy()) children.push_back(WriteForCopy(child->gameObject(), writer));
  }
  out["children"] = std::move(children);
  return out;
}

}  // namespace

Json WriteForCopy(const GameObject& original) {
  CopyWriter writer;
  // Must come before writing: a component on the root may refer to the last child, and without an
  // id that reference would be written as a handle to the original child.
  AssignIds(original, writer);
  return WriteForCopy(original, writer);
}

std::string PathOf(const GameObject& object) {
  // Sized first and written once: prepending each ancestor made a string per level.
  size_t size = object.name().size();
  for (const Transform* up = object.transform().parent(); up; up = up->parent()) {
    size += up->gameObject().name().size() + 1;
  }
  // For Root/Arm/Hand the size is 4 + 4 + 5 = 13. Names are then copied in from the back, at
  // offsets 9, 5 and 0, and the untouched fill at 8 and 4 forms the separators.
  std::string path(size, '/');
  size_t end = size;
  for (const Transform* at = &object.transform(); at; at = at->parent()) {
    const std::string& name = at->gameObject().name();
    end -= name.size();
    name.copy(path.data() + end, name.size());
    // At the root end is 0, and decrementing an unsigned value there would wrap.
    if (end > 0) --end;  // the '/' before it stays
  }
  return path;
}

GameObject* FindByPath(Runtime& runtime, std::string_view path, bool includeInactive) {
  return FindByPath(runtime.Roots(), path, includeInactive);
}

// "Root/Arm/Hand" selects roots named "Root" and passes "Arm/Hand" to Find. Without a slash the
// whole path is the root's name.
GameObject* FindByPath(const std::vector<GameObject*>& roots, std::string_view path, bool includeInactive) {
  const size_t slash = path.find('/');
  const std::string_view rootName = path.substr(0, slash);
  for (GameObject* root : roots) {
    if (root->name() != rootName || root->IsPendingDestroy()) continue;
    GameObject* found = root;
    if (slash != std::string_view::npos) {
      Transform* child = root->transform().Find(path.substr(slash + 1));
      found = child ? &child->gameObject() : nullptr;
    }
    // Roots may share a name, so a missing child or an unwanted inactive match moves on to the
    // next root instead of ending the search.
    if (found && (includeInactive || found->activeInHierarchy())) return found;
  }
  return nullptr;
}

namespace {
Json TreeNode(const GameObject& object) {
  // Uses position(), where WriteForCopy stores localPosition().
  const Vec3 p = object.transform().position();
  Json components = Json::array();
  for (const auto& component : object.components()) {
    if (component.get() != &object.transform()) components.push_back(component->type().name);
  }
  Json node = {{"name", object.name()},
               {"tag", object.tag()},
               {"active", object.activeSelf()},
               {"position", Json::array({p.x, p.y, p.z})},
               {"components", std::move(components)}};
  Json children = Json::array();
  for (const Transform* child : object.transform().children()) children.push_back(TreeNode(child->gameObject()));
  // A leaf has no "children" key at all, which keeps the dump short.
  if (!children.empty()) node["children"] = std::move(children);
  return node;
}
}  // namespace

Json DumpTree(Runtime& runtime) {
  Json objects = Json::array();
  for (GameObject* root : runtime.Roots()) objects.push_back(TreeNode(*root));
  return Json{{"scene", runtime.activeSceneName()}, {"objects", std::move(objects)}};
}

Json DumpObject(const GameObject& object) {
  // Needs no ids prepared, unlike CopyWriter: each path is worked out from the target itself.
  PathWriter writer;
  const Transform& t = object.transform();
  const Vec3 p = t.position();
  const Vec3 e = t.eulerAngles();
  Json out = {{"path", PathOf(object)},
              {"tag", object.tag()},
              {"active", object.activeSelf()},
              {"activeInHierarchy", object.activeInHierarchy()},
              {"position", Json::array({p.x, p.y, p.z})},
              {"rotation", Json::array({e.x, e.y, e.z})}};
  Json components = Json::array();
  for (const auto& component : object.components()) {
    if (component.get() != &object.transform()) components.push_back(WriteComponent(*component, writer));
  }
  out["components"] = std::move(components);
  return out;
}

}  // namespace engine::scene_io
