#pragma once
// Pointer and touch events onto the UI: a press and a release on the same button click it,
// through the same PressButton as the runner's `click`, so a player's click and a script
// command cannot diverge. A press that begins on no button (a panel, empty space) clicks
// nothing. A held control (onDown and onUp bindings) is pressed when a pointer goes down on it
// and released when that pointer lets go; several fingers hold several controls at once.
// Layout is taken afresh at each event from the scene as it stands.
#include <functional>
#include <map>

#include "engine/backend/backend.h"
#include "engine/render/ui_draw_list.h"

namespace engine {

class Runtime;

class UiPointerRouter {
 public:
  // `screenSize` answers the drawable size the UI is laid out for (the last presented frame).
  explicit UiPointerRouter(std::function<Vec2()> screenSize) : screenSize_(std::move(screenSize)) {}

  void OnPointer(const Runtime& runtime, const PointerEvent& event);
  // The mouse, for hover and pressed looks.
  const UiPointer& mouse() const { return mouse_; }

 private:
  std::function<Vec2()> screenSize_;
  UiPointer mouse_;
  std::map<int, Ref<Button>> pressed_;  // per pointer id
  UiDrawList scratch_;
};

}  // namespace engine
