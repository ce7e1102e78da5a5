#pragma once
// Scene files to objects and back: loading, copying (through the same codecs) and dumping.
#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/registry.h"

namespace engine {
class Runtime;

namespace scene_io {

// True when the name is a plain scene name with a file under assets/scenes/.
bool SceneExists(const std::string& name);
// Builds the scene's objects; bad data is logged and skipped. New objects go into `batch`.
void LoadSceneInto(Runtime& runtime, const std::string& name, std::vector<GameObject*>& batch);
// Builds objects from an array of object entries, for tests and tools.
void LoadObjects(Runtime& runtime, const Json& entries, const std::string& source,
                 std::vector<GameObject*>& batch);
GameObject* CopyObject(Runtime& runtime, const GameObject& original, Transform* parent,
                       std::vector<GameObject*>& batch);
GameObject* BuildPrefab(Runtime& runtime, const std::string& name, Transform* parent,
                        std::vector<GameObject*>& batch);

// Path from the root object, names joined by '/'.
std::string PathOf(const GameObject& object);
GameObject* FindByPath(Runtime& runtime, std::string_view path, bool includeInactive);
// The same below `roots` (Runtime::Roots, in its order), for many lookups in a row.
GameObject* FindByPath(const std::vector<GameObject*>& roots, std::string_view path, bool includeInactive);
// The object tree of the scene: names, tags, active flags, component types, positions.
Json DumpTree(Runtime& runtime);
// One object with every registered field of its components.
Json DumpObject(const GameObject& object);

}  // namespace scene_io
}  // namespace engine
