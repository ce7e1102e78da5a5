#pragma once

// Keyboard state as the game sees it: sampled once per frame, so a key read
// twice in one frame answers the same both times.

#include <optional>
#include <string_view>

namespace engine {

class Input {
 public:
  enum class KeyCode { None, Escape, Space, Return, UpArrow, DownArrow, LeftArrow, RightArrow, W, A, S, D, E, F, P };

  // Held during this frame.
  static bool GetKey(KeyCode key);
  // Went down since the previous frame (also for a tap released before this frame).
  static bool GetKeyDown(KeyCode key);

  // Engine side: the front end reports key changes at any time; the frame loop
  // calls BeginFrame first in every frame to sample them.
  static void SetKey(KeyCode key, bool held);
  static void BeginFrame();

  // Case-insensitive: "escape"/"esc", "space", "return"/"enter", "up"/"uparrow",
  // "down", "left", "right" (each also with "arrow"), "w", "a", "s", "d", "e", "f", "p".
  static std::optional<KeyCode> KeyFromName(std::string_view name);
  static std::string_view KeyName(KeyCode key);

  static void ResetForTests();
};

using KeyCode = Input::KeyCode;

}  // namespace engine
