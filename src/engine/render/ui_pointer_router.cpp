/*
 * Each event lays the UI out again and finds the button under the pointer. Down stores that button
 * under the pointer's id, and the matching Up or Cancel takes it out again to release it and, for
 * Up, to decide on a click.
 */
#include "engine/render/ui_pointer_router.h"

#include "engine/core/scene_io.h"

namespace engine {

void UiPointerRouter::OnPointer(const Runtime& runtime, const PointerEvent& event) {
  const Vec2 screen = screenSize_ ? screenSize_() : Vec2{kUiReferenceWidth, kUiReferenceHeight};
  // The pointer is left empty because hover and pressed looks do not affect the hit test.
  BuildUiDrawList(runtime, screen, {}, scratch_);
  Button* under = ButtonAt(scratch_, event.position);
  if (event.id == PointerEvent::kMouse) {
    mouse_.position = event.position;
    mouse_.over = true;
  }
  switch (event.phase) {
    case PointerPhase::Down:
      pressed_[event.id] = under;
      if (under) under->Press();
      if (event.id == PointerEvent::kMouse) {
        mouse_.held = true;
        mouse_.pressed = under;
      }
      break;
    case PointerPhase::Move:
      break;
    case PointerPhase::Up:
    case PointerPhase::Cancel: {
      Button* pressed = nullptr;
      if (auto it = pressed_.find(event.id); it != pressed_.end()) {
        pressed = it->second.get();
        pressed_.erase(it);
      }
      if (event.id == PointerEvent::kMouse) {
        mouse_.held = false;
        mouse_.pressed = nullptr;
      }
      if (pressed) pressed->Release();
      // A Cancel releases the button but never clicks it, and neither does an Up after sliding off
      // it.
      if (event.phase == PointerPhase::Up && pressed && pressed == under) {
        PressButton(*pressed, scene_io::PathOf(pressed->gameObject()));
      }
      break;
    }
  }
}

}  // namespace engine
