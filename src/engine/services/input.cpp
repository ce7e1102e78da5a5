/*
 * Collects key and axis reports and hands them to the game as one steady sample per frame. SetKey
 * and SetAxis write only the raw side, BeginFrame copies that to the sampled side, and the getters
 * read only the sampled side. A report made during a frame therefore shows up after the next
 * BeginFrame, and answers stay the same between two of those calls.
 */
#include "platform/input.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <string>

#include "engine/engine.h"
#include "engine/services/input_state.h"

namespace engine {

namespace {

using KeyState = InputState;

// Outside an engine (unit tests of this facade) keys live here.
KeyState& Keys() {
  // Looked up on every call, so reports made while no engine is current stay in the static state
  // and do not carry over to an engine.
  if (Engine* current = Engine::Current()) return current->input();
  static KeyState state;
  return state;
}

std::size_t Index(KeyCode key) { return static_cast<std::size_t>(key); }

bool Valid(KeyCode key) { return key != KeyCode::None && Index(key) < kKeyCount; }

struct NamedKey {
  std::string_view name;
  KeyCode key;
};

// The first name of each key is the one KeyName reports.
constexpr std::array<NamedKey, 22> kNames{{
    {"escape", KeyCode::Escape},    {"esc", KeyCode::Escape},       {"space", KeyCode::Space},
    {"return", KeyCode::Return},    {"enter", KeyCode::Return},     {"up", KeyCode::UpArrow},
    {"uparrow", KeyCode::UpArrow},  {"down", KeyCode::DownArrow},   {"downarrow", KeyCode::DownArrow},
    {"left", KeyCode::LeftArrow},   {"leftarrow", KeyCode::LeftArrow}, {"right", KeyCode::RightArrow},
    {"rightarrow", KeyCode::RightArrow}, {"w", KeyCode::W},         {"a", KeyCode::A},
    {"s", KeyCode::S},              {"d", KeyCode::D},              {"e", KeyCode::E},
    {"f", KeyCode::F},              {"p", KeyCode::P},              {"c", KeyCode::C},
    {"h", KeyCode::H},
}};

}  // namespace

bool Input::GetKey(KeyCode key) { return Valid(key) && Keys().held[Index(key)]; }

bool Input::GetKeyDown(KeyCode key) { return Valid(key) && Keys().down[Index(key)]; }

float Input::GetAxis(Axis axis) {
  const auto i = static_cast<std::size_t>(axis);
  return i < kAxisCount ? Keys().axes[i] : 0.0f;
}

void Input::SetAxis(Axis axis, float value) {
  const auto i = static_cast<std::size_t>(axis);
  // std::clamp would let a NaN through; a rejected report leaves the earlier value in place.
  if (i >= kAxisCount || !std::isfinite(value)) return;
  // For example, -0.5 is kept for Steer but becomes 0 on any other axis.
  Keys().rawAxes[i] = axis == Axis::Steer ? std::clamp(value, -1.0f, 1.0f) : std::clamp(value, 0.0f, 1.0f);
}

void Input::SetKey(KeyCode key, bool held) {
  if (!Valid(key)) return;
  KeyState& state = Keys();
  const std::size_t i = Index(key);
  // Must run before raw is updated: only a change from up to down counts, so repeated held reports
  // cause no second press.
  if (held && !state.raw[i]) state.pressed[i] = true;
  state.raw[i] = held;
}

void Input::BeginFrame() {
  KeyState& state = Keys();
  for (std::size_t i = 0; i < kKeyCount; ++i) {
    // After a tap between frames raw is false and pressed true, so down and held are both true now
    // and false next frame. Clearing pressed comes last because both read it.
    state.down[i] = state.pressed[i];
    // A tap that came and went between two frames still counts as held for one frame.
    state.held[i] = state.raw[i] || state.pressed[i];
    state.pressed[i] = false;
  }
  state.axes = state.rawAxes;
}

std::optional<Input::KeyCode> Input::KeyFromName(std::string_view name) {
  // Table names are lower case, so "ESC" finds "esc"; a new entry with a capital would never
  // match.
  std::string lower(name);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const NamedKey& entry : kNames) {
    if (entry.name == lower) return entry.key;
  }
  return std::nullopt;
}

std::string_view Input::KeyName(KeyCode key) {
  for (const NamedKey& entry : kNames) {
    if (entry.key == key) return entry.name;
  }
  return "none";
}

void Input::ResetForTests() { Keys() = KeyState{}; }

}  // namespace engine
