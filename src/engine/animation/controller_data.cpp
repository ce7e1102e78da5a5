/*
 * Turns the JSON text of an animation controller into a ControllerData and keeps results by file
 * path. LoadController checks the name, looks in the cache, reads the file and hands its text to
 * ParseController, which runs one Parser over the parameters and then the layers. That order
 * matters: names become indexes into lists already read, so parameters come before conditions and
 * states before transitions. A problem travels up as false plus one message, and LoadController
 * turns it into a log line and an empty controller, so its callers never get null.
 */
#include "engine/animation/controller_data.h"
#include "engine/engine.h"

#include <spdlog/fmt/fmt.h>

#include <cmath>
#include <map>

#include "engine/core/runtime.h"
#include "platform/files.h"
#include "platform/json.h"
#include "platform/log.h"
#include "platform/paths.h"

namespace engine::animation {

// The index returned here is what defaultState and the transitions store, so states must not be
// reordered or removed after parsing. Callers have to check for -1 themselves, because in
// Transition::from the same value means any state.
int Layer::FindState(std::string_view stateName) const {
  for (size_t i = 0; i < states.size(); ++i) {
    if (states[i].name == stateName) return static_cast<int>(i);
  }
  return -1;
}

int ControllerData::FindParameter(std::string_view parameterName) const {
  for (size_t i = 0; i < parameters.size(); ++i) {
    if (parameters[i].name == parameterName) return static_cast<int>(i);
  }
  return -1;
}

namespace {

// Parsing stops at the first problem; the message says where it is.
struct Parser {
  // Filled in place, so after a failure it may hold the entries read so far; ParseController then
  // drops the whole object.
  ControllerData& out;
  std::string& error;

  // Returns false so that a reader can store the message and leave in one statement; callers pass
  // the false on without touching the message.
  bool Fail(std::string message) {
    error = std::move(message);
    return false;
  }

  bool ReadParameters(const Json& list) {
    if (!list.is_array()) return Fail("\"parameters\" must be a list");
    for (size_t i = 0; i < list.size(); ++i) {
      const Json& entry = list[i];
      Parameter parameter;
      std::string kind;
      std::string why;
      if (!ReadMember(entry, "name", parameter.name, &why) || parameter.name.empty()) {
        return Fail(fmt::format("parameter {}: needs a name", i));
      }
      if (!ReadMember(entry, "type", kind, &why) || (kind != "float" && kind != "bool")) {
        return Fail(fmt::format("parameter \"{}\": type must be \"float\" or \"bool\"",
                                parameter.name));
      }
      // The entry is appended only at the end of the loop body, so this search sees just the
      // earlier ones. With "speed" listed twice, the second finds index 0 and fails.
      if (out.FindParameter(parameter.name) >= 0) {
        return Fail(fmt::format("parameter \"{}\" is defined twice", parameter.name));
      }
      parameter.kind = kind == "bool" ? ParameterKind::Bool : ParameterKind::Float;
      // Without a "default" the parameter starts at 0 or false, from the initial values in
      // Parameter. The kind has to be set before this, since it picks which of the two fields is
      // read.
      if (entry.contains("default")) {
        const bool ok = parameter.kind == ParameterKind::Bool
                            ? ReadMember(entry, "default", parameter.defaultBool, &why)
                            : ReadMember(entry, "default", parameter.defaultFloat, &why);
        if (!ok) return Fail(fmt::format("parameter \"{}\": {}", parameter.name, why));
      }
      out.parameters.push_back(std::move(parameter));
    }
    return true;
  }

  bool ReadStates(const Json& list, Layer& layer) {
    if (!list.is_array() || list.empty()) {
      return Fail(fmt::format("layer \"{}\": \"states\" must be a list with at least one state",
                              layer.name));
    }
    for (size_t i = 0; i < list.size(); ++i) {
      const Json& entry = list[i];
      State state;
      std::string why;
      if (!ReadMember(entry, "name", state.name, &why) || state.name.empty()) {
        return Fail(fmt::format("layer \"{}\", state {}: needs a name", layer.name, i));
      }
      if (layer.FindState(state.name) >= 0) {
        return Fail(fmt::format("layer \"{}\": state \"{}\" is defined twice", layer.name,
                                state.name));
      }
      // The finite test is needed beside the comparison: NaN <= 0 is false, so NaN would otherwise
      // pass as a length.
      if (!ReadMember(entry, "length", state.length, &why) || !std::isfinite(state.length) ||
          state.length <= 0) {
        return Fail(fmt::format("state \"{}\": \"length\" must be a number of seconds above 0",
                                state.name));
      }
      // A missing "loop" means false, but one that is present and cannot be read is an error
      // rather than a silent default.
      if (entry.contains("loop") && !ReadMember(entry, "loop", state.loop, &why)) {
        return Fail(fmt::format("state \"{}\": {}", state.name, why));
      }
      layer.states.push_back(std::move(state));
    }
    return true;
  }

  bool ReadCondition(const Json& entry, const std::string& where, Condition& condition) {
    std::string parameterName;
    std::string mode;
    std::string why;
    if (!ReadMember(entry, "parameter", parameterName, &why)) {
      return Fail(fmt::format("{}: condition needs a \"parameter\"", where));
    }
    condition.parameter = out.FindParameter(parameterName);
    if (condition.parameter < 0) {
      return Fail(fmt::format("{}: unknown parameter \"{}\"", where, parameterName));
    }
    if (!ReadMember(entry, "mode", mode, &why)) {
      return Fail(fmt::format("{}: condition on \"{}\" needs a \"mode\"", where, parameterName));
    }
    // The index was checked just above, so this lookup stays in range.
    const bool isBool = out.parameters[condition.parameter].kind == ParameterKind::Bool;
    static const std::map<std::string, ConditionMode, std::less<>> kFloatModes{
        {"greater", ConditionMode::Greater},
        {"less", ConditionMode::Less},
        {"equals", ConditionMode::Equals},
        {"notEqual", ConditionMode::NotEqual}};
    static const std::map<std::string, ConditionMode, std::less<>> kBoolModes{
        {"true", ConditionMode::IsTrue}, {"false", ConditionMode::IsFalse}};
    // The parameter's kind picks the table, so a mode of the other kind is simply not found:
    // "greater" on a bool parameter fails here, as does "true" on a float one.
    const auto& modes = isBool ? kBoolModes : kFloatModes;
    const auto found = modes.find(mode);
    if (found == modes.end()) {
      return Fail(fmt::format("{}: mode \"{}\" does not fit the {} parameter \"{}\"", where, mode,
                              isBool ? "bool" : "float", parameterName));
    }
    condition.mode = found->second;
    // Only float modes compare with a number; a bool condition keeps threshold 0 and a "threshold"
    // in its entry is not read.
    if (!isBool && !ReadMember(entry, "threshold", condition.threshold, &why)) {
      return Fail(fmt::format("{}: condition on \"{}\" needs a \"threshold\"", where,
                              parameterName));
    }
    return true;
  }

  bool ReadTransitions(const Json& list, Layer& layer) {
    if (!list.is_array()) {
      return Fail(fmt::format("layer \"{}\": \"transitions\" must be a list", layer.name));
    }
    for (size_t i = 0; i < list.size(); ++i) {
      const Json& entry = list[i];
      const std::string where = fmt::format("layer \"{}\", transition {}", layer.name, i);
      Transition transition;
      std::string from;
      std::string to;
      std::string why;
      if (!ReadMember(entry, "from", from, &why) || !ReadMember(entry, "to", to, &why)) {
        return Fail(fmt::format("{}: needs \"from\" and \"to\" state names", where));
      }
      // Both "*" and an unknown name give -1 here, so the check below looks at the text again: "*"
      // passes, while a misspelt name is refused. "to" has no wildcard.
      transition.from = from == "*" ? -1 : layer.FindState(from);
      transition.to = layer.FindState(to);
      if ((from != "*" && transition.from < 0) || transition.to < 0) {
        return Fail(fmt::format("{}: unknown state \"{}\"", where,
                                transition.to < 0 ? to : from));
      }
      if (entry.contains("exitTime")) {
        // Zero and values above 1 are accepted; only negative, non-finite or unreadable ones fail.
        if (!ReadMember(entry, "exitTime", transition.exitTime, &why) ||
            !std::isfinite(transition.exitTime) || transition.exitTime < 0) {
          return Fail(fmt::format("{}: \"exitTime\" must be a number from 0", where));
        }
        // The flag is needed because exitTime already starts at 1, so the number alone cannot show
        // whether the file gave one.
        transition.hasExitTime = true;
      }
      const Json conditions = entry.value("conditions", Json::array());
      if (!conditions.is_array()) return Fail(fmt::format("{}: \"conditions\" must be a list", where));
      // Without conditions or an exit time a transition would fire every frame.
      if (conditions.empty() && !transition.hasExitTime) {
        return Fail(fmt::format("{}: needs conditions or an \"exitTime\"", where));
      }
      for (const Json& condition : conditions) {
        // The condition is added first and filled through back(); that reference is used only
        // during this call, before the next emplace_back can move the elements.
        transition.conditions.emplace_back();
        if (!ReadCondition(condition, where, transition.conditions.back())) return false;
      }
      layer.transitions.push_back(std::move(transition));
    }
    return true;
  }

  bool ReadLayers(const Json& list) {
    if (!list.is_array() || list.empty()) return Fail("\"layers\" must be a list with at least one layer");
    for (size_t i = 0; i < list.size(); ++i) {
      const Json& entry = list[i];
      if (!entry.is_object()) return Fail(fmt::format("layer {} must be an object", i));
      Layer layer;
      layer.name = entry.value("name", fmt::format("Layer {}", i));
      // A missing "states" arrives as a null value, which is not a list, so ReadStates reports it
      // like any other wrong type.
      if (!ReadStates(entry.value("states", Json()), layer)) return false;
      std::string defaultState;
      std::string why;
      if (ReadMember(entry, "defaultState", defaultState, &why)) {
        layer.defaultState = layer.FindState(defaultState);
        if (layer.defaultState < 0) {
          return Fail(fmt::format("layer \"{}\": unknown default state \"{}\"", layer.name,
                                  defaultState));
        }
      } else {
        // Index 0 exists because ReadStates refuses an empty list.
        layer.defaultState = 0;
      }
      if (!ReadTransitions(entry.value("transitions", Json::array()), layer)) return false;
      out.layers.push_back(std::move(layer));
    }
    return true;
  }
};

// The name becomes part of a file path. A slash inside it is allowed, so "npc/walk" reaches a
// subfolder, but ".." is refused anywhere, even in "a..b".
bool SafeName(const std::string& name) {
  return !name.empty() && name.front() != '/' && name.find("..") == std::string::npos &&
         name.find('\\') == std::string::npos;
}

// Without an engine the static cache is emptied on each call, so an entry added by one load is
// gone at the next and the file is read again.
ControllerCache& TheCache() {
  if (Engine* current = Engine::Current()) return current->controllers();
  static ControllerCache none;  // no engine: nothing is kept
  none.byPath.clear();
  return none;
}

std::shared_ptr<const ControllerData> Empty(const std::string& name) {
  auto data = std::make_shared<ControllerData>();
  data->name = name;
  return data;
}

}  // namespace

std::shared_ptr<const ControllerData> ParseController(const std::string& name,
                                                      std::string_view text, std::string& error) {
  std::string parseError;
  const std::optional<Json> root = ParseJson(text, &parseError);
  if (!root) {
    error = parseError;
    return nullptr;
  }
  if (!root->is_object()) {
    error = "the file must hold an object";
    return nullptr;
  }
  auto data = std::make_shared<ControllerData>();
  data->name = name;
  Parser parser{*data, error};
  // A missing "parameters" counts as an empty list, while a missing "layers" becomes null and
  // fails in ReadLayers.
  if (!parser.ReadParameters(root->value("parameters", Json::array()))) return nullptr;
  if (!parser.ReadLayers(root->value("layers", Json()))) return nullptr;
  return data;
}

std::shared_ptr<const ControllerData> LoadController(const std::string& name) {
  // A refused name returns before the cache is used, so it logs an error on every call.
  if (!SafeName(name)) {
    log::Error(fmt::format("Animation controller \"{}\": not a valid asset name; using an "
                           "empty controller",
                           name));
    return Empty(name);
  }
  const std::string path = Paths::AssetsDir() + "/animation/" + name + ".json";
  ControllerCache& cache = TheCache();
  if (auto found = cache.byPath.find(path); found != cache.byPath.end()) return found->second;

  std::shared_ptr<const ControllerData> data;
  const std::optional<std::string> text = files::ReadAllText(path);
  if (!text) {
    log::Error(fmt::format("Animation controller \"{}\": no file {}; using an empty controller",
                           name, path));
  } else {
    std::string error;
    data = ParseController(name, *text, error);
    if (!data) {
      log::Error(fmt::format("Animation controller \"{}\" ({}): {}; using an empty controller",
                             name, path, error));
    }
  }
  if (!data) data = Empty(name);
  // Empty controllers are stored too. While the cache lives, a missing or broken file is read and
  // logged once, and correcting it on disk has no effect until a new cache is in use.
  cache.byPath.emplace(path, data);
  return data;
}

}  // namespace engine::animation
