/*
 * Lays five driving buttons over the window and turns one pointer into presses on the vehicle
 * input controller. Update works out the rectangles and then the held state frame by frame,
 * SetHeld passes on only the changes, and Paint draws what Update last left, so Update has to run
 * first.
 */
#include "desktop/touch_controls.h"

#include <imgui.h>

#include "packs/vehicles/input_controller.h"

namespace desktop {

namespace {
// In the order of the Control enum, whose values index it.
constexpr const char* kLabels[] = {"<", ">", "GAS", "BRAKE", "HAND"};
}

bool TouchControls::Visible() const {
  const vehicles::InputController* input = vehicles::InputController::instance.get();
  return input && input->controlMode == 2 && vehicles::InputController::isDriving;
}

// The controller gets one call per change, not one per frame. held_ is updated even when there is
// no controller.
void TouchControls::SetHeld(int control, bool held) {
  if (held_[control] == held) return;
  held_[control] = held;
  vehicles::InputController* input = vehicles::InputController::instance.get();
  if (!input) return;
  switch (control) {
    case Left: held ? input->LeftDown() : input->LeftUp(); break;
    case Right: held ? input->RightDown() : input->RightUp(); break;
    case Gas: held ? input->GasDown() : input->GasUp(); break;
    case Brake: held ? input->ReverseDown() : input->ReverseUp(); break;
    case Handbrake: held ? input->HandbrakeDown() : input->HandbrakeUp(); break;
    default: break;
  }
}

void TouchControls::ReleaseAll() {
  for (int i = 0; i < kCount; ++i) SetHeld(i, false);
}

bool TouchControls::Update(engine::Vec2 screen, engine::Vec2 pointer, bool held) {
  visible_ = Visible();
  // Hiding lets go of everything, so a button held as driving ends does not stay down.
  if (!visible_) {
    ReleaseAll();
    return false;
  }
  const float s = engine::UiScale(screen);
  const float size = 120 * s;
  const float margin = 30 * s;
  const float bottom = screen.y - margin - size;
  rects_[Left] = {margin, bottom, size, size};
  rects_[Right] = {margin * 2 + size, bottom, size, size};
  // At scale 1 in 1280x720, gas starts at y 534 and is 156 high, ending at 690 like the 120-high
  // buttons at y 570.
  rects_[Gas] = {screen.x - margin - size, bottom - size * 0.3f, size, size * 1.3f};
  rects_[Brake] = {screen.x - margin * 2 - size * 2, bottom, size, size};
  rects_[Handbrake] = {screen.x - margin * 2 - size * 2, bottom - margin - size * 0.6f, size, size * 0.6f};
  bool over = false;
  for (int i = 0; i < kCount; ++i) {
    const bool inside = rects_[i].Contains(pointer);
    over = over || inside;
    SetHeld(i, held && inside);
  }
  return over;
}

void TouchControls::Paint(ImDrawList& draw, float scale) const {
  if (!visible_) return;
  ImFont* font = ImGui::GetFont();
  for (int i = 0; i < kCount; ++i) {
    const engine::UiRect& r = rects_[i];
    const ImVec2 min(r.x, r.y);
    const ImVec2 max(r.x + r.width, r.y + r.height);
    draw.AddRectFilled(min, max, held_[i] ? IM_COL32(255, 200, 40, 200) : IM_COL32(30, 30, 40, 140), 16 * scale);
    const float size = 30 * scale;
    const ImVec2 text = font->CalcTextSizeA(size, FLT_MAX, 0, kLabels[i]);
    draw.AddText(font, size, ImVec2(r.x + (r.width - text.x) / 2, r.y + (r.height - text.y) / 2),
                 IM_COL32(255, 255, 255, 230), kLabels[i]);
  }
}

}  // namespace desktop
