#pragma once
// The on-screen driving buttons of the touch control mode (steer left and right, gas, brake,
// handbrake), held through the input controller's own press and release operations.
#include <array>

#include "engine/render/ui_draw_list.h"

struct ImDrawList;

namespace desktop {

class TouchControls {
 public:
  // Shown while the input controller is in touch mode and the player drives.
  bool Visible() const;
  // Lays out the buttons for this frame and follows the pointer: a held pointer over a button
  // holds it. True when the pointer is over one of them.
  bool Update(engine::Vec2 screen, engine::Vec2 pointer, bool held);
  void Paint(ImDrawList& draw, float scale) const;
  void ReleaseAll();

 private:
  enum Control { Left, Right, Gas, Brake, Handbrake, kCount };
  void SetHeld(int control, bool held);

  std::array<engine::UiRect, kCount> rects_{};
  std::array<bool, kCount> held_{};
  bool visible_ = false;
};

}  // namespace desktop
