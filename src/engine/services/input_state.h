#pragma once
// The keyboard and game-controller state behind platform/input.h. The engine object owns one, so a new engine
// starts with every key up.
#include <array>
#include <cstddef>

#include "platform/input.h"

namespace engine {

// C is the last key code.
inline constexpr std::size_t kKeyCount = static_cast<std::size_t>(Input::KeyCode::H) + 1;
inline constexpr std::size_t kAxisCount = static_cast<std::size_t>(Input::Axis::Steer) + 1;

struct InputState {
  std::array<bool, kKeyCount> raw{};      // as last reported by the backend
  std::array<bool, kKeyCount> pressed{};  // went down since the last BeginFrame
  std::array<bool, kKeyCount> held{};     // sampled for this frame
  std::array<bool, kKeyCount> down{};     // sampled for this frame
  std::array<float, kAxisCount> rawAxes{};  // as last reported by a game controller
  std::array<float, kAxisCount> axes{};     // sampled for this frame
};

}  // namespace engine
