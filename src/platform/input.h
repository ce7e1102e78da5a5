#pragma once

// Keyboard and game-controller state as the game sees it: sampled once per frame, so a key
// or axis read twice in one frame answers the same both times.

#include <optional>
#include <string_view>

namespace engine {

class Input {
 public:
  enum class KeyCode { None, Escape, Space, Return, UpArrow, DownArrow, LeftArrow, RightArrow, W, A, S, D, E, F, P, C, H };
  // Analog controls of a game controller: throttle and brake 0..1 (triggers), steer -1..1.
  enum class Axis { Throttle, Brake, Steer };

  // Held during this frame.
  static bool GetKey(KeyCode key);
  // Went down since the previous frame (also for a tap released before this frame).
  static bool GetKeyDown(KeyCode key);
  // 0 when no controller reports the axis.
  static float GetAxis(Axis axis);

  // Engine side: the front end reports key changes at any time; the frame loop
  // calls BeginFrame first in every frame to sample them.
  static void SetKey(KeyCode key, bool held);
  static void SetAxis(Axis axis, float value);
  static void BeginFrame();

  // Case-insensitive: "escape"/"esc", "space", "return"/"enter", "up"/"uparrow",
  // "down", "left", "right" (each also with "arrow"), "w", "a", "s", "d", "e", "f", "p", "c", "h".
  static std::optional<KeyCode> KeyFromName(std::string_view name);
  static std::string_view KeyName(KeyCode key);

  static void ResetForTests();
};

using KeyCode = Input::KeyCode;

}  // namespace engine
