/*
 * Turns SDL keyboard and controller events into the shared Input state. Handle translates each
 * event to a KeyCode or an axis value; keys go through Set, which merges the keyboard's and the
 * controller's held keys, while axes go straight to Input. One controller is in use at a time, and
 * its instance id decides which controller events count. Scripted keys enter through SDL's own
 * queue and so take the same path as real ones.
 */
#include "engine/desktop/input_devices.h"

#include <SDL.h>
#include <iterator>
#include <spdlog/fmt/fmt.h>

#include "platform/log.h"

namespace engine::desktop {

namespace {

// Several SDL keys can share one KeyCode, such as Return and keypad Enter. Unmapped keys give
// None, which Set ignores.
KeyCode KeyFor(SDL_Keycode key) {
  switch (key) {
    case SDLK_ESCAPE: case SDLK_AC_BACK: return KeyCode::Escape;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_RETURN: case SDLK_KP_ENTER: return KeyCode::Return;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_w: return KeyCode::W;
    case SDLK_a: return KeyCode::A;
    case SDLK_s: return KeyCode::S;
    case SDLK_d: return KeyCode::D;
    case SDLK_e: return KeyCode::E;
    case SDLK_f: return KeyCode::F;
    case SDLK_p: return KeyCode::P;
    case SDLK_c: return KeyCode::C;
    default: return KeyCode::None;
  }
}

// Runs parallel to kSdlKeys: entry i of one must name the same key as entry i of the other. The
// assertion below compares only the lengths, so a swapped order would go unnoticed.
constexpr KeyCode kAllKeys[] = {KeyCode::Escape, KeyCode::Space, KeyCode::Return, KeyCode::UpArrow,
                                KeyCode::DownArrow, KeyCode::LeftArrow, KeyCode::RightArrow, KeyCode::W,
                                KeyCode::A, KeyCode::S, KeyCode::D, KeyCode::E, KeyCode::F, KeyCode::P, KeyCode::C};
constexpr SDL_Keycode kSdlKeys[] = {SDLK_ESCAPE, SDLK_SPACE, SDLK_RETURN, SDLK_UP, SDLK_DOWN, SDLK_LEFT, SDLK_RIGHT,
                                    SDLK_w, SDLK_a, SDLK_s, SDLK_d, SDLK_e, SDLK_f, SDLK_p, SDLK_c};
static_assert(std::size(kAllKeys) == std::size(kSdlKeys));

// A: get in or out; B: handbrake; Start: pause (the back key); Y: camera view.
KeyCode KeyFor(SDL_GameControllerButton button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return KeyCode::E;
    case SDL_CONTROLLER_BUTTON_B: return KeyCode::Space;
    case SDL_CONTROLLER_BUTTON_START: case SDL_CONTROLLER_BUTTON_BACK: return KeyCode::Escape;
    case SDL_CONTROLLER_BUTTON_Y: return KeyCode::C;
    default: return KeyCode::None;
  }
}

float AxisValue(Sint16 raw, float deadZone) {
  const float value = raw >= 0 ? static_cast<float>(raw) / 32767.0f : static_cast<float>(raw) / 32768.0f;
  if (value > -deadZone && value < deadZone) return 0;
  const float sign = value < 0 ? -1.0f : 1.0f;
  return sign * (sign * value - deadZone) / (1 - deadZone);
}

}  // namespace

InputDevices::~InputDevices() { CloseController(); }

// Finds the SDL key for the KeyCode and queues an event, so nothing changes until the event loop
// hands it to Handle. A key missing from kAllKeys queues nothing.
void InputDevices::PushKeyEvent(KeyCode key, bool down) {
  for (size_t i = 0; i < std::size(kAllKeys); ++i) {
    if (kAllKeys[i] != key) continue;
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = kSdlKeys[i];
    event.key.keysym.scancode = SDL_GetScancodeFromKey(kSdlKeys[i]);
    SDL_PushEvent(&event);
    return;
  }
}

// Records the key for one source, then reports it as held if either source holds it. With Space
// down on both, releasing button B leaves Space held until the keyboard lets go too.
void InputDevices::Set(std::array<bool, kKeys>& source, KeyCode key, bool held) {
  const auto i = static_cast<std::size_t>(key);
  if (key == KeyCode::None || i >= kKeys) return;
  source[i] = held;
  Input::SetKey(key, keyboard_[i] || controllerKeys_[i]);
}

void InputDevices::ReleaseAll() {
  for (std::size_t i = 1; i < kKeys; ++i) {
    keyboard_[i] = false;
    controllerKeys_[i] = false;
    Input::SetKey(static_cast<KeyCode>(i), false);
  }
  // Axes keep their last value until set again, so they are centred along with the keys.
  for (auto axis : {Input::Axis::Throttle, Input::Axis::Brake, Input::Axis::Steer}) Input::SetAxis(axis, 0);
}

// Takes the first device that SDL knows as a game controller and that opens; one that fails to
// open is passed over. Does nothing while a controller is already open.
void InputDevices::OpenFirstController() {
  for (int i = 0; i < SDL_NumJoysticks() && !controller_; ++i) {
    if (!SDL_IsGameController(i)) continue;
    controller_ = SDL_GameControllerOpen(i);
    if (!controller_) continue;
    controllerId_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller_));
    log::Info(fmt::format("Game controller connected: {}", SDL_GameControllerName(controller_)));
  }
}

void InputDevices::CloseController() {
  if (!controller_) return;
  SDL_GameControllerClose(controller_);
  controller_ = nullptr;
  // No SDL instance id is negative, so controller events match nothing until another controller
  // opens.
  controllerId_ = -1;
  for (std::size_t i = 1; i < kKeys; ++i) {
    // Going through Set keeps a key held if the keyboard still holds it.
    if (controllerKeys_[i]) Set(controllerKeys_, static_cast<KeyCode>(i), false);
  }
  // A controller that has gone sends no more motion events to bring its axes back to zero.
  for (auto axis : {Input::Axis::Throttle, Input::Axis::Brake, Input::Axis::Steer}) Input::SetAxis(axis, 0);
}

bool InputDevices::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (event.key.repeat) return true;
      // Keys without a mapping are dropped by Set but still count as taken.
      Set(keyboard_, KeyFor(event.key.keysym.sym), event.type == SDL_KEYDOWN);
      return true;
    case SDL_CONTROLLERDEVICEADDED:
      // The event's device index is not needed, since the scan looks at every connected device
      // until one opens.
      OpenFirstController();
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (event.cdevice.which == controllerId_) {
        log::Info("Game controller disconnected; the keyboard still drives");
        CloseController();
        // Another controller that is already plugged in takes over at once.
        OpenFirstController();
      }
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (event.cbutton.which != controllerId_) return true;
      Set(controllerKeys_, KeyFor(static_cast<SDL_GameControllerButton>(event.cbutton.button)),
          event.type == SDL_CONTROLLERBUTTONDOWN);
      return true;
    case SDL_CONTROLLERAXISMOTION:
      if (event.caxis.which != controllerId_) return true;
      switch (event.caxis.axis) {
        // Triggers get a narrow dead zone of 0.05 and the stick a wider 0.15. Axes not listed here
        // are taken without effect.
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
          Input::SetAxis(Input::Axis::Throttle, AxisValue(event.caxis.value, 0.05f));
          break;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
          Input::SetAxis(Input::Axis::Brake, AxisValue(event.caxis.value, 0.05f));
          break;
        case SDL_CONTROLLER_AXIS_LEFTX:
          Input::SetAxis(Input::Axis::Steer, AxisValue(event.caxis.value, 0.15f));
          break;
        default:
          break;
      }
      return true;
    default:
      return false;
  }
}

}  // namespace engine::desktop
