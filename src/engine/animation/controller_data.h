#pragma once
// A parsed animation controller asset, shared by every Animator that uses it.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine::animation {

enum class ParameterKind { Float, Bool };

struct Parameter {
  std::string name;
  ParameterKind kind = ParameterKind::Float;
  float defaultFloat = 0;
  bool defaultBool = false;
};

enum class ConditionMode { Greater, Less, Equals, NotEqual, IsTrue, IsFalse };

struct Condition {
  int parameter = -1;
  ConditionMode mode = ConditionMode::Equals;
  float threshold = 0;
};

struct State {
  std::string name;
  float length = 1;
  bool loop = false;
};

struct Transition {
  int from = -1;  // -1: from any state
  int to = -1;
  // A transition with an exit time waits until the current state reaches it.
  bool hasExitTime = false;
  float exitTime = 1;
  std::vector<Condition> conditions;
};

struct Layer {
  std::string name;
  int defaultState = -1;
  std::vector<State> states;
  std::vector<Transition> transitions;
  int FindState(std::string_view stateName) const;
};

struct ControllerData {
  std::string name;
  std::vector<Parameter> parameters;
  std::vector<Layer> layers;
  int FindParameter(std::string_view parameterName) const;
};

// Reads assets/animation/NAME.json. A missing or broken file logs one error line with the
// asset name and what is wrong, and gives an empty controller.
std::shared_ptr<const ControllerData> LoadController(const std::string& name);

// Controllers loaded so far, by file path. The engine object owns one, so a new engine (which
// may come with other assets) starts with none.
struct ControllerCache {
  std::map<std::string, std::shared_ptr<const ControllerData>> byPath;
};
// Parses controller text; `error` gets the first problem, and the result is null then.
std::shared_ptr<const ControllerData> ParseController(const std::string& name,
                                                      std::string_view text, std::string& error);

}  // namespace engine::animation
