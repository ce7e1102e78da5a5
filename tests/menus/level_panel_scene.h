#pragma once
// Scene data for level-selection tests: panels of named level buttons, each with a lock marker
// as its first child.
#include <string>
#include <vector>

#include "platform/json.h"

namespace menus_testing {

inline std::vector<std::string> Numbered(int count) {
  std::vector<std::string> names;
  for (int i = 1; i <= count; ++i) names.push_back(std::to_string(i));
  return names;
}

// A panel under "Canvas"; `preset` buttons start open with their marker hidden, others closed.
inline engine::Json PanelJson(const std::string& name, const std::vector<std::string>& buttons, bool active = true,
                              bool presetOpen = false) {
  engine::Json children = engine::Json::array();
  for (const std::string& button : buttons) {
    children.push_back({{"name", button},
                        {"components", engine::Json::array({{{"type", "Button"}, {"interactable", presetOpen}}})},
                        {"children", engine::Json::array({{{"name", "Lock"}, {"active", !presetOpen}}})}});
  }
  return {{"name", name}, {"active", active}, {"children", children}};
}

inline engine::Json ClickSoundJson() {
  return {{"name", "Click"},
          {"components", engine::Json::array({{{"type", "AudioSource"}, {"clip", "click"}, {"playOnAwake", false}}})}};
}

}  // namespace menus_testing
