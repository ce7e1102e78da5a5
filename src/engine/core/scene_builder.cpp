// Scene files to objects: loading scenes and templates, and the second half of a copy.
#include <unistd.h>

#include <spdlog/fmt/fmt.h>
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string_view>

#include "engine/core/runtime.h"
#include "engine/core/scene_io.h"
#include "engine/core/scene_writer.h"
#include "engine/core/template_cache.h"
#include "platform/json.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/transform.h"

namespace engine::scene_io {

namespace {

// A name passes with 1 to 128 characters from this set. "Level 2" is accepted, while "ui/hud" and
// "hud.json" are refused, so a name cannot bring a directory or an extension into the paths built
// from it.
bool IsPlainName(const std::string& name) {
  if (name.empty() || name.size() > 128) return false;
  for (char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '_' || c == '-' || c == ' ';
    if (!ok) return false;
  }
  return true;
}

// The name is joined in as given, so it has to pass IsPlainName before the path is used to open or
// probe a file; SceneExists and Prefab test it first.
std::string ScenePath(const std::string& name) { return Paths::AssetsDir() + "/scenes/" + name + ".json"; }
std::string PrefabPath(const std::string& name) { return Paths::AssetsDir() + "/prefabs/" + name + ".json"; }

// Deeper object trees are refused: recursion over them would exhaust the stack.
constexpr int kMaxNesting = 64;
// Positions, angles and scales beyond this are data errors; the physics cannot take them.
constexpr double kWorldLimit = 1e6;

bool ReadDataFile(const std::string& path, Json& out, std::string& error) {
  std::optional<Json> read = ReadJsonDataFile(path, &error);
  if (!read) return false;
  out = std::move(*read);
  return true;
}

// The limit itself passes: 1000000 is accepted and 1000001 is not. A NaN would compare false and
// be refused as well.
bool InWorld(const Json& v) { return v.is_number() && std::fabs(v.get<double>()) <= kWorldLimit; }

// `count` finite numbers inside the world limit.
bool WorldNumbers(const Json& value, size_t count) {
  if (!value.is_array() || value.size() != count) return false;
  for (const Json& v : value) {
    if (!InWorld(v)) return false;
  }
  return true;
}

// `ok` is overwritten on each call, not accumulated, so callers test it before the next read and
// must not use the vector when it is false.
Vec3 ReadVec3(const Json& value, bool& ok) {
  ok = WorldNumbers(value, 3);
  return ok ? Vec3{value[0].get<float>(), value[1].get<float>(), value[2].get<float>()} : Vec3{};
}

// Builds objects from entries and resolves their references once all of them exist.
class Builder final : public LoadContext {
 public:
  // The runtime and the batch are held by reference and must outlive the builder. The batch is
  // only appended to, so objects the caller already put there stay.
  Builder(Runtime& runtime, std::string source, std::vector<GameObject*>& batch)
      : runtime_(runtime), source_(std::move(source)), batch_(batch) {}

  GameObject* Build(const Json& entry, Transform* parent, GameObject* scope, int depth = 0) {
    if (!entry.is_object()) {
      where_ = {parent ? &parent->gameObject() : nullptr, parent ? "/?" : "?"};
      Report(fmt::format("expected an object entry, got {}", entry.type_name()));
      return nullptr;
    }
    const Members members = Scan(entry);
    const Json* name = members.found[kName];
    GameObject* object = nullptr;
    if (members.found[kPrefab]) object = BuildFromPrefab(*members.found[kPrefab], name, parent, depth);
    if (!object) {
      object = runtime_.CreateObject(name && name->is_string() ? name->get<std::string>() : "GameObject", parent);
      batch_.push_back(object);
    }
    Apply(*object, entry, members, scope, depth);
    return object;
  }

  void ResolveReferences() {
    // Listed once, at the first scene path: resolving creates, moves and renames nothing.
    std::optional<std::vector<GameObject*>> roots;
    for (Deferred& deferred : deferred_) {
      // Where it was recorded, taken up only for a report: most references resolve.
      const auto reportAt = [this, &deferred](const std::string& message) {
        where_ = {nullptr, std::move(deferred.where)};
        component_ = std::move(deferred.component);
        path_ = std::move(deferred.field);
        Report(message);
      };
      Object* target = nullptr;
      if (!deferred.value->is_null() && !Lookup(deferred, target, roots)) {
        reportAt(fmt::format("dangling reference {}; left empty", JsonExcerpt(*deferred.value)));
        continue;
      }
      if (!deferred.assign(target)) {
        reportAt(fmt::format("{} is not a {}; left empty", JsonExcerpt(*deferred.value), deferred.codec->TypeName()));
      }
    }
    deferred_.clear();
  }

  void Error(std::string_view message) override {
    Report(std::string(message));
  }

  void DeferReference(const Json& value, const FieldCodec& codec, std::function<bool(Object*)> assign) override {
    const bool valid = value.is_null() || value.is_string() ||
                       (value.is_object() && (value.contains("id") || value.contains("handle")));
    if (!valid) {
      Report(fmt::format("expected a reference (an object path, \"#id\" or null), got {}", value.type_name()));
      return;
    }
    deferred_.push_back({&value, &codec, std::move(assign), scope_, WhereText(), component_, FieldPath()});
  }

  // Filled by Apply and read by Lookup. It belongs to one builder, so ids never match across
  // separate loads or copies.
  std::map<std::string, GameObject*> ids;

 private:
  struct Deferred {
    const Json* value;  // in the document or a template, both held until resolving ends
    const FieldCodec* codec;  // its TypeName is the expected kind, asked only for a message
    std::function<bool(Object*)> assign;
    GameObject* scope;
    std::string where;
    std::string component;
    std::string field;
  };

  void Report(const std::string& message) {
    std::string location = WhereText();
    if (!component_.empty()) location += ": " + component_;
    const std::string field = path_.empty() ? FieldPath() : path_;
    if (!field.empty()) location += (component_.empty() ? ": " : ".") + field;
    log::Error(fmt::format("{}: {}: {}", source_, location, message));
  }

  GameObject* BuildFromPrefab(const Json& prefab, const Json* entryName, Transform* parent, int depth) {
    where_ = {parent ? &parent->gameObject() : nullptr, {}};
    if (parent) where_.suffix.push_back('/');
    where_.suffix.append(entryName && entryName->is_string() ? entryName->get_ref<const std::string&>() : "?");
    if (!prefab.is_string()) {
      Report("\"prefab\" must be a template name");
      return nullptr;
    }
    const std::string& name = prefab.get_ref<const std::string&>();
    if (depth > 8) {
      Report(fmt::format("templates nested too deep at \"{}\"", name));
      return nullptr;
    }
    const Json* document = Prefab(name);
    if (!document) return nullptr;
    // The template's own references are relative to its root.
    const std::string outerSource = source_;
    source_ = fmt::format("template \"{}\" ({})", name, PrefabPath(name));
    GameObject* saved = scope_;
    scope_ = nullptr;
    const Members members = Scan(*document);
    const Json* rootName = members.found[kName];
    GameObject* root =
        runtime_.CreateObject(rootName && rootName->is_string() ? rootName->get<std::string>() : name, parent);
    batch_.push_back(root);
    scope_ = root;
    Apply(*root, *document, members, root, depth + 1);
    scope_ = saved;
    source_ = outerSource;
    return root;
  }

  const Json* Prefab(const std::string& name) {
    if (!IsPlainName(name)) {
      Report(fmt::format("template name \"{}\" is not a plain name", name));
      return nullptr;
    }
    auto it = prefabs_.find(name);
    if (it != prefabs_.end()) return it->second.get();
    std::string error;
    std::shared_ptr<const Json> document = ReadTemplateFile(PrefabPath(name), error);
    if (!document) {
      Report(fmt::format("missing template \"{}\" ({} {}); built without it", name, PrefabPath(name), error));
      return nullptr;
    }
    if (!document->is_object()) {
      Report(fmt::format("template \"{}\" is not an object entry; built without it", name));
      return nullptr;
    }
    return prefabs_.emplace(name, std::move(document)).first->second.get();
  }

  // The members an entry may have; Apply applies them in this order, whatever the file's.
  enum Member { kName, kTag, kActive, kId, kPosition, kRotation, kScale, kComponents, kChildren, kPrefab,
                kOverrides, kMemberCount };

  // An entry's members, found in one pass over its keys: a lookup per member would search the
  // keys again each time.
  struct Members {
    const Json* found[kMemberCount] = {};
    bool unknown = false;  // a key that is none of them, reported when the entry is applied
  };

  static int MemberOf(std::string_view key) {
    static constexpr std::string_view kKnown[kMemberCount] = {
        "name", "tag", "active", "id", "position", "rotation", "scale", "components", "children", "prefab",
        "overrides"};
    for (int i = 0; i < kMemberCount; ++i) {
      if (kKnown[i].size() == key.size() && kKnown[i] == key) return i;
    }
    return -1;
  }

  static Members Scan(const Json& entry) {
    Members members;
    // items(), not begin(): an entry that is not an object (an override may be anything)
    // still lists its elements, under their index, as the unknown keys they are.
    for (const auto& item : entry.items()) {
      const int member = MemberOf(item.key());
      if (member < 0) {
        members.unknown = true;
      } else {
        members.found[member] = &item.value();
      }
    }
    return members;
  }

  void Apply(GameObject& object, const Json& entry, GameObject* scope, int depth) {
    Apply(object, entry, Scan(entry), scope, depth);
  }

  void Apply(GameObject& object, const Json& entry, const Members& members, GameObject* scope, int depth) {
    GameObject* savedScope = scope_;
    if (scope) scope_ = scope;
    where_ = {&object, {}};
    component_.clear();
    if (members.unknown) {
      for (const auto& item : entry.items()) {
        if (MemberOf(item.key()) < 0) Report(fmt::format("unknown key \"{}\"; ignored", item.key()));
      }
    }
    const Json* const* member = members.found;
    if (const Json* name = member[kName]) {
      if (name->is_string()) {
        // Most entries were just created under this name: no copy, and every path stays.
        const std::string& text = name->get_ref<const std::string&>();
        if (object.name() != text) {
          object.set_name(text);
          pathCache_.object = nullptr;  // a path through it has changed
        }
        where_ = {&object, {}};
      } else {
        Report("\"name\" must be a string");
      }
    }
    if (const Json* tag = member[kTag]) {
      if (tag->is_string()) object.set_tag(tag->get<std::string>());
      else Report("\"tag\" must be a string");
    }
    if (const Json* active = member[kActive]) {
      if (active->is_boolean()) runtime_.SetActiveQuietly(object, active->get<bool>());
      else Report("\"active\" must be true or false");
    }
    if (const Json* id = member[kId]) {
      if (id->is_string()) ids[id->get<std::string>()] = &object;
      else Report("\"id\" must be a string");
    }
    ApplyTransform(object.transform(), member[kPosition], member[kRotation], member[kScale]);
    if (member[kComponents]) ApplyComponents(object, *member[kComponents]);
    ++nesting_;
    if (nesting_ > kMaxNesting && (member[kChildren] || member[kOverrides])) {
      Report(fmt::format("objects nested deeper than {}; its children and overrides are skipped", kMaxNesting));
    } else {
      if (const Json* children = member[kChildren]) {
        if (children->is_array()) {
          for (const Json& child : *children) {
            Build(child, &object.transform(), nullptr, depth);
            where_ = {&object, {}};
          }
        } else {
          Report("\"children\" must be a list");
        }
      }
      if (member[kOverrides]) ApplyOverrides(object, *member[kOverrides], depth);
    }
    --nesting_;
    scope_ = savedScope;
  }

  void ApplyOverrides(GameObject& object, const Json& overrides, int depth) {
    if (!overrides.is_object()) {
      Report("\"overrides\" must map child paths to entries");
      return;
    }
    for (const auto& [path, childEntry] : overrides.items()) {
      Transform* child = object.transform().Find(path);
      if (!child) {
        Report(fmt::format("override for missing child \"{}\"; ignored", path));
        continue;
      }
      Apply(child->gameObject(), childEntry, nullptr, depth);
      where_ = {&object, {}};
    }
  }

  void ApplyTransform(Transform& transform, const Json* position, const Json* rotation, const Json* scale) {
    bool ok = true;
    if (position) {
      const Vec3 v = ReadVec3(*position, ok);
      if (ok) transform.set_localPosition(v);
      else Report(fmt::format("\"position\" must be [x, y, z] within +-{:g}", kWorldLimit));
    }
    if (rotation) {
      const Json& r = *rotation;
      if (WorldNumbers(r, 4)) {
        const Quat q{r[0].get<float>(), r[1].get<float>(), r[2].get<float>(), r[3].get<float>()};
        // A zero quaternion is no rotation at all: normalising it gives NaN.
        if (q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z > 1e-12f) transform.set_localRotation(q);
        else Report("\"rotation\" quaternion [w, x, y, z] must not be zero");
      } else {
        const Vec3 v = ReadVec3(r, ok);
        if (ok) transform.set_localEulerAngles(v);
        else Report(fmt::format("\"rotation\" must be Euler degrees [x, y, z] or a quaternion [w, x, y, z], "
                                "within +-{:g}", kWorldLimit));
      }
    }
    if (scale) {
      const Vec3 v = ReadVec3(*scale, ok);
      if (ok) transform.set_localScale(v);
      else Report(fmt::format("\"scale\" must be [x, y, z] within +-{:g}", kWorldLimit));
    }
  }

  // A component entry's "type" member, or none. Found by length first: the library's find
  // measures the C string and compares bytes for every member.
  static const Json* TypeMember(const Json& entry) {
    if (!entry.is_object()) return nullptr;
    for (const auto& [key, value] : entry.get_ref<const Json::object_t&>()) {
      if (std::string_view(key) == std::string_view("type")) return &value;
    }
    return nullptr;
  }

  void ApplyComponents(GameObject& object, const Json& list) {
    if (!list.is_array()) {
      Report("\"components\" must be a list");
      return;
    }
    // The n-th entry of a type in this list edits the n-th component of that type the object
    // has (a template's), and adds one when it has fewer: an object may carry several.
    std::vector<std::pair<const TypeInfo*, size_t>>& seen = seen_;  // a few types per object
    seen.clear();
    for (const Json& entry : list) {
      component_.clear();
      const Json* typeMember = TypeMember(entry);
      if (!typeMember || !typeMember->is_string()) {
        Report("a component entry needs a \"type\" name; skipped");
        continue;
      }
      const std::string& typeName = typeMember->get_ref<const std::string&>();
      const TypeInfo* type = Registry::Find(typeName);
      if (!type || !type->IsComponent()) {
        Report(fmt::format("unknown component type \"{}\"; skipped", typeName));
        continue;
      }
      component_ = typeName;
      Component* component = nullptr;
      auto counted = std::find_if(seen.begin(), seen.end(), [type](const auto& item) { return item.first == type; });
      if (counted == seen.end()) counted = seen.insert(seen.end(), {type, 0});
      size_t wanted = counted->second++;
      for (const auto& existing : object.components()) {
        if (&existing->type() != type) continue;
        if (wanted == 0) {
          component = existing.get();  // a template's, overridden
          break;
        }
        --wanted;
      }
      if (!component) component = runtime_.CreateComponent(object, *type);
      if (!component) continue;
      void* self = type->self(component);
      for (const auto& [key, value] : entry.items()) {
        // As views: the lengths differ for most keys, and a C string compare measures first.
        const std::string_view name = key;
        if (name == std::string_view("type")) continue;
        if (name == std::string_view("enabled")) {
          auto* behaviour = dynamic_cast<Behaviour*>(component);
          if (behaviour && value.is_boolean()) runtime_.SetEnabled(*behaviour, value.get<bool>());
          else Report("\"enabled\" must be true or false, on behaviours only");
          continue;
        }
        const FieldInfo* field = type->FindField(key);
        if (!field) {
          Report(fmt::format("unknown field \"{}\"; ignored", key));
          continue;
        }
        PushField(key);
        field->codec->Read(value, field->access(self), *this);
        PopField();
      }
      component_.clear();
    }
  }

  bool Lookup(const Deferred& deferred, Object*& target, std::optional<std::vector<GameObject*>>& roots) {
    const Json& value = *deferred.value;
    if (value.is_object()) {
      if (value.contains("handle")) {
        const Json& h = value["handle"];
        if (!h.is_array() || h.size() != 2 || !h[0].is_number_unsigned() || !h[1].is_number_unsigned()) {
          return false;
        }
        target = detail::Resolve(Handle{h[0].get<uint32_t>(), h[1].get<uint32_t>()});
        return target != nullptr;
      }
      if (!value["id"].is_string()) return false;
      auto it = ids.find(value["id"].get<std::string>());
      if (it == ids.end()) return false;
      target = it->second;
      if (value.contains("component")) {
        if (!value["component"].is_number_unsigned()) return false;
        const size_t index = value["component"].get<size_t>();
        if (index >= it->second->components().size()) return false;
        target = it->second->components()[index].get();
      }
      return true;
    }
    const std::string& text = value.get_ref<const std::string&>();
    if (!text.empty() && text.front() == '#') {
      auto it = ids.find(text.substr(1));
      if (it == ids.end()) return false;
      target = it->second;
      return true;
    }
    if (deferred.scope) {
      if (text.empty() || text == ".") {
        target = deferred.scope;
        return true;
      }
      if (Transform* found = deferred.scope->transform().Find(text)) {
        target = &found->gameObject();
        return true;
      }
      return false;
    }
    if (!roots) roots = runtime_.Roots();
    target = FindByPath(*roots, text, true);
    return target != nullptr;
  }

  Runtime& runtime_;
  std::string source_;
  std::vector<GameObject*>& batch_;
  std::vector<Deferred> deferred_;
  // ApplyComponents' count of each type so far, kept for its room: it runs once per object.
  std::vector<std::pair<const TypeInfo*, size_t>> seen_;
  // Each template read at most once per build, and held while it is built from.
  std::map<std::string, std::shared_ptr<const Json>> prefabs_;
  GameObject* scope_ = nullptr;
  // Where a report points: the path of `object` (when set) and then `suffix`. Built only when
  // a report or a reference needs it: most entries have neither, and a path costs a string
  // per ancestor.
  struct Where {
    const GameObject* object = nullptr;
    std::string suffix;
  };
  Where where_;
  // The path of the object last asked for: an object with several references asks again for
  // each. Names are set only in Apply, which forgets it.
  struct PathCache {
    const GameObject* object = nullptr;
    std::string path;
  };
  PathCache pathCache_;

  std::string WhereText() {
    if (!where_.object) return where_.suffix;
    if (pathCache_.object != where_.object) {
      pathCache_.path = PathOf(*where_.object);
      pathCache_.object = where_.object;
    }
    return pathCache_.path + where_.suffix;
  }
  std::string component_;
  std::string path_;
  int nesting_ = 0;
};

}  // namespace

namespace {
// Whether the file can be opened for reading; asked before every load, so no stream is made.
bool Readable(const std::string& path) { return ::access(path.c_str(), R_OK) == 0; }
}  // namespace

// The name is tested first, so the disk is not touched for a refused one. True says that the file
// can be opened, not that its contents are valid.
bool SceneExists(const std::string& name) { return IsPlainName(name) && Readable(ScenePath(name)); }

void LoadSceneInto(Runtime& runtime, const std::string& name, std::vector<GameObject*>& batch) {
  const std::string path = ScenePath(name);
  Json document;
  std::string error;
  if (!ReadDataFile(path, document, error)) {
    log::Error(fmt::format("scene \"{}\" ({}): {}; loaded empty", name, path, error));
    return;
  }
  if (!document.is_object() || !document.contains("objects") || !document["objects"].is_array()) {
    log::Error(fmt::format("scene \"{}\" ({}): expected an object with an \"objects\" list; loaded empty", name, path));
    return;
  }
  for (const auto& [key, value] : document.items()) {
    if (key != "objects") log::Error(fmt::format("scene \"{}\" ({}): unknown top-level key \"{}\"; ignored", name, path, key));
  }
  LoadObjects(runtime, document["objects"], fmt::format("scene \"{}\" ({})", name, path), batch);
}

void LoadObjects(Runtime& runtime, const Json& entries, const std::string& source,
                 std::vector<GameObject*>& batch) {
  // One builder serves the whole list, so entries share ids and parsed templates and can refer to
  // each other in either direction.
  Builder builder(runtime, source, batch);
  for (const Json& entry : entries) builder.Build(entry, nullptr, nullptr);
  builder.ResolveReferences();
}

// Copies by writing the original out as an entry and building that like any loaded one. The new
// objects are only collected in the batch; waking them is left to the caller.
GameObject* CopyObject(Runtime& runtime, const GameObject& original, Transform* parent,
                       std::vector<GameObject*>& batch) {
  const Json entry = WriteForCopy(original);
  Builder builder(runtime, fmt::format("copy of \"{}\"", original.name()), batch);
  GameObject* copy = builder.Build(entry, parent, nullptr);
  builder.ResolveReferences();
  return copy;
}

GameObject* BuildPrefab(Runtime& runtime, const std::string& name, Transform* parent,
                        std::vector<GameObject*>& batch) {
  // Tested up front because Build would answer a missing template with a plain object; here the
  // caller gets null. A file that is readable but malformed still ends in that plain object.
  if (!IsPlainName(name) || !Readable(PrefabPath(name))) {
    log::Error(fmt::format("no template \"{}\" ({}); nothing instantiated", name, PrefabPath(name)));
    return nullptr;
  }
  Builder builder(runtime, fmt::format("instance of template \"{}\"", name), batch);
  // An entry holding just the template's name sends this through the same path as a scene entry,
  // with no changes of its own to apply.
  GameObject* root = builder.Build(Json{{"prefab", name}}, parent, nullptr);
  builder.ResolveReferences();
  return root;
}

}  // namespace engine::scene_io
