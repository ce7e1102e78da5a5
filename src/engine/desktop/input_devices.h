#pragma once
// Keyboard and game controllers into the engine's input state. Each source keeps its own held
// keys, so letting go on one does not release what the other still holds; unplugging a
// controller releases only what it held.
#include <array>
#include <cstddef>

#include "platform/input.h"

union SDL_Event;
struct _SDL_GameController;

namespace engine::desktop {

class InputDevices {
 public:
  InputDevices() = default;
  ~InputDevices();
  InputDevices(const InputDevices&) = delete;
  InputDevices& operator=(const InputDevices&) = delete;

  // The key event a player's key press or release would make, for scripted keys.
  static void PushKeyEvent(KeyCode key, bool down);
  // True when the event was a key or controller event and has been taken.
  bool Handle(const SDL_Event& event);
  // Releases everything, as when the window loses focus.
  void ReleaseAll();
  bool controllerConnected() const { return controller_ != nullptr; }

 private:
  static constexpr std::size_t kKeys = static_cast<std::size_t>(KeyCode::C) + 1;
  void Set(std::array<bool, kKeys>& source, KeyCode key, bool held);
  void OpenFirstController();
  void CloseController();

  std::array<bool, kKeys> keyboard_{};
  std::array<bool, kKeys> controllerKeys_{};
  _SDL_GameController* controller_ = nullptr;
  int controllerId_ = -1;
};

}  // namespace engine::desktop
