// Scenes, templates, maps and the asset names their fields hold.
#include <spdlog/fmt/fmt.h>
#include <algorithm>
#include <filesystem>
#include <set>

#include "engine/core/runtime.h"
#include "engine/core/scene_io.h"
#include "gameplay/world/road_map.h"
#include "platform/files.h"
#include "platform/json.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "validate/checks.h"

namespace validate {

namespace {

namespace fs = std::filesystem;

// Turns the loader's error lines ("SOURCE: object path: problem") into faults of `file`.
void AddLoadErrors(const engine::LogCapture& capture, const std::string& source, const std::string& file,
                   Faults& faults) {
  // Captured lines below error level are skipped, so a warning from the loader does not become a
  // fault.
  for (const engine::LogLine& line : capture.Lines()) {
    if (line.level != engine::LogLevel::Error) continue;
    std::string text = line.text;
    // The source counts only when ": " follows it directly. With the source `instance of template
    // "Car"`, the line `instance of template "Car": Body/Wheel: bad value` is cut to `Body/Wheel:
    // bad value`, which the split below files under the path Body/Wheel.
    if (text.rfind(source, 0) == 0 && text.compare(source.size(), 2, ": ") == 0) {
      text = text.substr(source.size() + 2);
    } else if (text.rfind("template \"", 0) == 0 || text.rfind("scene \"", 0) == 0) {
      // A line about a template the file builds names that template's file first.
      const size_t end = text.find("): ");
      if (end != std::string::npos) text = text.substr(end + 3);
    }
    // The first ": " divides path from problem, so later colons stay in the problem text. A line
    // without one is kept whole under the path "-".
    const size_t colon = text.find(": ");
    if (colon == std::string::npos) {
      faults.Add(file, "-", text);
    } else {
      faults.Add(file, text.substr(0, colon), text.substr(colon + 2));
    }
  }
}

// Stems of the regular files directly in an assets folder; subfolders are not entered. The
// extension includes its dot and must match exactly. A folder that cannot be opened sets `error`
// and gives an empty list instead of throwing.
std::vector<std::string> FileNames(const std::string& folder, const std::string& extension) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(engine::Paths::AssetsDir() + "/" + folder, error)) {
    if (entry.is_regular_file() && entry.path().extension() == extension) names.push_back(entry.path().stem().string());
  }
  // Directory order is unspecified; sorting makes the faults come out in the same order on each
  // run.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

// Merges two sources into one pair of sets: the lists in media.json and the files on disk. When
// media.json yields no text, no fault is added and the files alone count.
Media ReadMedia(Faults& faults) {
  Media media;
  const std::string path = engine::Paths::AssetsDir() + "/media.json";
  if (const auto text = engine::files::ReadAllText(path)) {
    std::string error;
    const auto document = engine::ParseJson(*text, &error);
    if (!document || !document->is_object()) {
      faults.Add("media.json", "-", document ? "expected an object with \"sprites\" and \"clips\" lists" : error);
    } else {
      // Each key is paired with the set it fills. An absent list is allowed, and entries that are
      // not strings are passed over without a fault.
      for (const auto& [key, into] : {std::pair{"sprites", &media.sprites}, std::pair{"clips", &media.clips}}) {
        if (!document->contains(key)) continue;
        for (const engine::Json& name : (*document)[key]) {
          if (name.is_string()) into->insert(name.get<std::string>());
        }
      }
    }
  }
  // File names go in without their extension, so fields and media.json have to name a picture
  // `star`, not `star.png`. A name found in both places is held once.
  for (const char* ext : {".png", ".jpg"}) {
    for (const std::string& name : FileNames("sprites", ext)) media.sprites.insert(name);
  }
  for (const char* ext : {".wav", ".ogg"}) {
    for (const std::string& name : FileNames("audio", ext)) media.clips.insert(name);
  }
  return media;
}

namespace {

// Writing a field to JSON needs a context that can express object references. Only asset names
// matter here, so each reference becomes null and no path has to be worked out.
class NoReferences final : public engine::WriteContext {
 public:
  engine::Json Reference(const engine::Object*) override { return nullptr; }
};

// Calls `found` for every asset name in a field, through lists and records.
template <class Found>
void VisitAssets(const engine::FieldCodec& codec, const engine::Json& value, const std::string& where, Found& found) {
  // An asset field is a leaf: its string goes to `found`, and a value of another type is ignored.
  // The list and record cases below recurse, extending `where` as they go, so an icon in the third
  // entry of a list is reported as `items[2].icon`.
  if (const char* kind = codec.AssetKind()) {
    if (value.is_string()) found(kind, value.get<std::string>(), where);
    return;
  }
  if (const engine::FieldCodec* element = codec.ElementCodec()) {
    if (!value.is_array()) return;
    for (size_t i = 0; i < value.size(); ++i) VisitAssets(*element, value[i], fmt::format("{}[{}]", where, i), found);
    return;
  }
  const engine::TypeInfo* record = engine::Registry::Find(codec.TypeName());
  // Components are excluded so that only plain records are opened up as part of the field;
  // CheckAssetNames goes through the components of each object itself.
  if (!record || record->IsComponent() || !value.is_object()) return;
  for (const engine::FieldInfo* field : record->AllFields()) {
    if (value.contains(field->name)) VisitAssets(*field->codec, value[field->name], where + "." + field->name, found);
  }
}

}  // namespace

std::string PathOf(const engine::GameObject& object) { return engine::scene_io::PathOf(object); }

void CheckBuildList(const engine::Runtime& runtime, Faults& faults) {
  const std::vector<std::string>& buildList = runtime.buildList();
  for (size_t i = 0; i < buildList.size(); ++i) {
    if (!engine::scene_io::SceneExists(buildList[i])) {
      // The index in the fault counts from 0, as in the JSON list: the first entry is `scenes[0]`.
      faults.Add("project.json", fmt::format("scenes[{}]", i),
                 fmt::format("scene \"{}\" does not exist", buildList[i]));
    }
  }
}

std::vector<std::string> SceneNames() { return FileNames("scenes", ".json"); }

LoadedScene LoadScene(engine::Runtime& runtime, const std::string& name, Faults& faults) {
  LoadedScene scene{name, "scenes/" + name + ".json", {}};
  // The capture has to exist before the load starts, because the loader's problems are picked up
  // from the log and not from a return value.
  engine::LogCapture capture;
  engine::scene_io::LoadSceneInto(runtime, name, scene.objects);
  // AddLoadErrors compares this text exactly, so it must stay the same as the prefix the loader
  // writes, path included.
  AddLoadErrors(capture, fmt::format("scene \"{}\" ({})", name, engine::Paths::AssetsDir() + "/" + scene.file),
                scene.file, faults);
  return scene;
}

void CheckTemplates(engine::Runtime& runtime, Faults& faults) {
  for (const std::string& name : FileNames("prefabs", ".json")) {
    // Batch and capture are new for each template, so the errors of one are not charged to the
    // file of the next.
    std::vector<engine::GameObject*> batch;
    engine::LogCapture capture;
    engine::scene_io::BuildPrefab(runtime, name, nullptr, batch);
    AddLoadErrors(capture, fmt::format("instance of template \"{}\"", name), "prefabs/" + name + ".json", faults);
  }
}

void CheckAssetNames(const LoadedScene& scene, const Media& media, Faults& faults) {
  std::set<std::string> templates, controllers;
  for (const std::string& name : FileNames("prefabs", ".json")) templates.insert(name);
  for (const std::string& name : FileNames("animation", ".json")) controllers.insert(name);
  NoReferences noReferences;
  {
    for (const engine::GameObject* object : scene.objects) {
      for (const auto& component : object->components()) {
        const engine::TypeInfo& type = component->type();
        // Field accessors take the untyped pointer that `self` makes from the component. A type
        // without that function has no readable fields here and is skipped.
        void* self = type.self ? type.self(component.get()) : nullptr;
        if (!self) continue;
        for (const engine::FieldInfo* field : type.AllFields()) {
          // Going through JSON lets one walker handle every field type, without code for each
          // component.
          const engine::Json value = field->codec->Write(field->access(self), noReferences);
          auto found = [&](const std::string& kind, const std::string& name, const std::string& where) {
            // A kind not named here counts as known, so a new kind of asset goes unchecked until
            // it gets a set of names and a case in this chain.
            const bool known = kind == "sprite"                 ? media.sprites.count(name) > 0
                               : kind == "clip"                 ? media.clips.count(name) > 0
                               : kind == "template"             ? templates.count(name) > 0
                               : kind == "animation controller" ? controllers.count(name) > 0
                                                                : true;
            if (!known) {
              faults.Add(scene.file, PathOf(*object),
                         fmt::format("{}.{}: missing {} \"{}\"", type.name, where, kind, name));
            }
          };
          VisitAssets(*field->codec, value, field->name, found);
        }
      }
    }
  }
}

void CheckMaps(Faults& faults) {
  for (const std::string& name : FileNames("maps", ".json")) {
    std::vector<world::MapFault> mapFaults;
    // Only the fault list is used; the map itself is dropped. NetworkOf reads maps again and
    // discards these faults, so this is where they are reported.
    world::ReadRoadMap(name, mapFaults);
    for (const world::MapFault& fault : mapFaults) faults.Add("maps/" + name + ".json", fault.item, fault.problem);
  }
}

}  // namespace validate
