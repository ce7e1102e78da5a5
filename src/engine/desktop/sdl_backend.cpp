/*
 * Turns SDL events into calls on the engine's event sink and draws each presented frame into the
 * OpenGL window. Open has to succeed before Present, because it creates the renderer, painter and
 * texture cache that Present uses. BeginFrame stamps the start of the frame and EndFrame sleeps
 * for whatever is left of the budget counted from that stamp. Present refreshes the window's two
 * sizes, which pointer events are converted with until the next one, and notes whether the window
 * is minimised for EndFrame.
 */
#include "engine/desktop/sdl_backend.h"

#include <SDL.h>
#include <algorithm>
#include <imgui.h>
#include <spdlog/fmt/fmt.h>
#include <thread>

#include "engine/core/runtime.h"
#include "platform/log.h"
#include "platform/paths.h"

namespace engine::desktop {

namespace {

constexpr int kFrameCapWithoutVSync = 60;
constexpr int kFrameCapWithVSync = 240;  // a display that ignores the swap interval must not spin

// Goes by keycode, not by position, so W is the key that types w in the player's layout. Keys
// without a mapping give None, which Handle drops.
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
    case SDLK_h: return KeyCode::H;
    default: return KeyCode::None;
  }
}

// `out` is written only when the result is true; for other buttons, such as the stick clicks,
// Handle sends nothing.
bool ButtonFor(Uint8 button, ControllerButton& out) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: out = ControllerButton::A; return true;
    case SDL_CONTROLLER_BUTTON_B: out = ControllerButton::B; return true;
    case SDL_CONTROLLER_BUTTON_X: out = ControllerButton::X; return true;
    case SDL_CONTROLLER_BUTTON_Y: out = ControllerButton::Y; return true;
    case SDL_CONTROLLER_BUTTON_BACK: out = ControllerButton::Back; return true;
    case SDL_CONTROLLER_BUTTON_START: out = ControllerButton::Start; return true;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: out = ControllerButton::LeftShoulder; return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: out = ControllerButton::RightShoulder; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: out = ControllerButton::DPadUp; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: out = ControllerButton::DPadDown; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: out = ControllerButton::DPadLeft; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: out = ControllerButton::DPadRight; return true;
    default: return false;
  }
}

// The values keep SDL's directions: a stick pushed down gives a positive Y, and triggers run from
// 0 upwards.
bool AxisFor(Uint8 axis, ControllerAxis& out) {
  switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX: out = ControllerAxis::LeftX; return true;
    case SDL_CONTROLLER_AXIS_LEFTY: out = ControllerAxis::LeftY; return true;
    case SDL_CONTROLLER_AXIS_RIGHTX: out = ControllerAxis::RightX; return true;
    case SDL_CONTROLLER_AXIS_RIGHTY: out = ControllerAxis::RightY; return true;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: out = ControllerAxis::LeftTrigger; return true;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: out = ControllerAxis::RightTrigger; return true;
    default: return false;
  }
}

// A Sint16 reaches further below zero than above it, so each side is divided by its own extent:
// 32767 gives exactly 1 and -32768 exactly -1.
float AxisValue(Sint16 raw) {
  return raw >= 0 ? static_cast<float>(raw) / 32767.0f : static_cast<float>(raw) / 32768.0f;
}

}  // namespace

bool ParseWindowSize(const std::string& text, int& width, int& height) {
  const size_t x = text.find_first_of("xX");
  // Both sides need at least one character: "1280x720" has its x at 4 and passes, "x720" and
  // "1280x" fail here. A second x is refused later as a non-digit.
  if (x == std::string::npos || x == 0 || x + 1 >= text.size()) return false;
  auto number = [](const std::string& digits, int& out) {
    // Five digits at most keep the value within int, so stoi cannot throw on overflow. Leading
    // zeros count, so "001280" is refused.
    if (digits.empty() || digits.size() > 5) return false;
    for (char c : digits) {
      // Checked by hand because stoi would accept signs, leading spaces and trailing text.
      if (c < '0' || c > '9') return false;
    }
    out = std::stoi(digits);
    return out >= 1 && out <= 16384;
  };
  // Parsed into locals so that a bad height leaves the caller's width untouched as well.
  int w = 0;
  int h = 0;
  if (!number(text.substr(0, x), w) || !number(text.substr(x + 1), h)) return false;
  width = w;
  height = h;
  return true;
}

// The feed is held by reference and must outlive the backend, which asks it for events and frame
// time.
SdlBackend::SdlBackend(HeadlessBackend& scriptFeed, DesktopSettings settings)
    : feed_(scriptFeed), settings_(std::move(settings)) {}

SdlBackend::~SdlBackend() {
  // GL objects go while the context still stands; the window closes last.
  painter_.reset();
  renderer_.reset();
  // The cache goes after the painter and renderer, which were both built on a reference to it.
  textures_.reset();
  if (controller_) SDL_GameControllerClose(controller_);
}

bool SdlBackend::Open(std::string& error) {
  WindowOptions window = settings_.window;
  // A scripted run does not wait for the display, whatever the window options ask for.
  window.vsync = window.vsync && !settings_.scripted;
  error = window_.Open(window);
  if (!error.empty()) return false;
  // These need the GL context and the ImGui setup that opening the window provides, so they cannot
  // be created earlier.
  textures_ = std::make_unique<TextureCache>();
  renderer_ = std::make_unique<GlRenderer>(*textures_);
  painter_ = std::make_unique<UiPainter>(*textures_);
  painter_->LoadFont(settings_.fontFile);
  if (!renderer_->Init()) {
    error = "no OpenGL 3.3: the renderer's shaders do not build on this driver";
    return false;
  }
  audio_.Open();  // without a sound device the game plays on silently
  // The escape key is the phone's back key here.
  Application::SetEscapeIsBackKey(true);
  Application::SetDesktopOpener(true);
  // Read here so that pointer events arriving before the first Present are already scaled by the
  // real sizes and not by the reference size.
  drawable_ = window_.drawableSize();
  points_ = window_.size();
  return true;
}

// Mouse events come in window points while the UI is laid out in drawable pixels. With 1280 points
// across 2560 pixels, x = 100 becomes 200. A zero window size falls back to a factor of 1 to avoid
// dividing by it.
Vec2 SdlBackend::ToPixels(float x, float y) const {
  const float sx = points_.x > 0 ? drawable_.x / points_.x : 1.0f;
  const float sy = points_.y > 0 ? drawable_.y / points_.y : 1.0f;
  return {x * sx, y * sy};
}

void SdlBackend::OpenController(int index, BackendEvents& sink) {
  // One controller is used at a time; others are ignored while it is open.
  if (controller_ || !SDL_IsGameController(index)) return;
  controller_ = SDL_GameControllerOpen(index);
  if (!controller_) return;
  // `index` is a position in SDL's device list and can shift. Later events name the controller by
  // its instance id, so that is what is kept.
  controllerId_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller_));
  log::Info(fmt::format("Game controller connected: {}", SDL_GameControllerName(controller_)));
  ControllerEvent event;
  event.kind = ControllerEvent::Kind::Connected;
  event.device = controllerId_;
  sink.OnController(event);
}

void SdlBackend::Handle(const SDL_Event& event, BackendEvents& sink) {
  switch (event.type) {
    case SDL_QUIT:
      sink.OnQuitRequested();
      return;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) sink.OnFocus(false);
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) sink.OnFocus(true);
      return;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Auto-repeat would otherwise look like a string of new presses.
      if (event.key.repeat) return;
      const bool down = event.type == SDL_KEYDOWN;
      // F11 and F12 belong to the window: both press and release stop here, so the game sees
      // neither.
      if (event.key.keysym.sym == SDLK_F11) {
        if (down) window_.ToggleFullscreen();
        return;
      }
      if (event.key.keysym.sym == SDLK_F12) {
        if (down) {
          const auto stamp = std::chrono::duration_cast<std::chrono::milliseconds>(
              std::chrono::system_clock::now().time_since_epoch());
          // Only the path is set here; Present saves the picture once a frame is complete. The
          // milliseconds keep the names of successive shots apart.
          pendingF12_ = fmt::format("{}/screenshot-{}.png", Paths::DataDir(), stamp.count());
        }
        return;
      }
      const KeyCode key = KeyFor(event.key.keysym.sym);
      if (key != KeyCode::None) sink.OnKey(key, down);
      return;
    }
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) return;  // the finger events below carry it
      sink.OnPointer({PointerEvent::kMouse, PointerPhase::Move,
                      ToPixels(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y))});
      return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return;
      sink.OnPointer({PointerEvent::kMouse, event.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Down : PointerPhase::Up,
                      ToPixels(static_cast<float>(event.button.x), static_cast<float>(event.button.y))});
      return;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const PointerPhase phase = event.type == SDL_FINGERDOWN   ? PointerPhase::Down
                                 : event.type == SDL_FINGERUP ? PointerPhase::Up
                                                              : PointerPhase::Move;
      // SDL's finger ids are 64 bits wide. The unsigned cast keeps the remainder from going
      // negative, and the result lies in 1 to 1000: finger 2503 becomes 504.
      const int id = 1 + static_cast<int>(static_cast<unsigned long long>(event.tfinger.fingerId) % 1000);
      // Finger positions are fractions of the window, so they skip ToPixels: 0.25 across 2560
      // pixels is 640.
      sink.OnPointer({id, phase, {event.tfinger.x * drawable_.x, event.tfinger.y * drawable_.y}});
      return;
    }
    case SDL_CONTROLLERDEVICEADDED:
      OpenController(event.cdevice.which, sink);
      return;
    case SDL_CONTROLLERDEVICEREMOVED:
      // For a removal `which` is the instance id, unlike the device index an added event carries.
      if (event.cdevice.which == controllerId_) {
        ControllerEvent removed;
        removed.kind = ControllerEvent::Kind::Disconnected;
        removed.device = controllerId_;
        SDL_GameControllerClose(controller_);
        // Cleared before the search below, since OpenController returns at once while a controller
        // is set.
        controller_ = nullptr;
        controllerId_ = -1;
        // Sent before the search, so the sink hears of the loss before another controller's
        // Connected event.
        sink.OnController(removed);
        for (int i = 0; i < SDL_NumJoysticks() && !controller_; ++i) OpenController(i, sink);
      }
      return;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      ControllerEvent button;
      button.kind = ControllerEvent::Kind::Button;
      button.device = event.cbutton.which;
      button.pressed = event.type == SDL_CONTROLLERBUTTONDOWN;
      if (ButtonFor(event.cbutton.button, button.button)) sink.OnController(button);
      return;
    }
    case SDL_CONTROLLERAXISMOTION: {
      ControllerEvent axis;
      axis.kind = ControllerEvent::Kind::Axis;
      axis.device = event.caxis.which;
      axis.value = AxisValue(event.caxis.value);
      if (AxisFor(event.caxis.axis, axis.axis)) sink.OnController(axis);
      return;
    }
    default:
      return;
  }
}

void SdlBackend::PollEvents(BackendEvents& sink) {
  // Scripted events reach the sink ahead of the window's own.
  feed_.PollEvents(sink);
  SDL_Event event;
  while (window_.isOpen() && SDL_PollEvent(&event)) {
    // ImGui sees the event first, but Handle gets it regardless of what ImGui does with it.
    window_.ProcessEvent(event);
    Handle(event, sink);
  }
  // The quit waits for the poll after the shot, so the frame that was captured still runs to its
  // end.
  if (quitAfterShot_) {
    quitAfterShot_ = false;
    sink.OnQuitRequested();
  }
}

float SdlBackend::BeginFrame() {
  const auto now = std::chrono::steady_clock::now();
  float dt = feed_.frameTime();
  // Scripted runs keep the feed's fixed time, and so does the first frame, which has no earlier
  // start to measure from.
  if (!settings_.scripted && !firstFrame_) {
    // A 0.25 s stall, such as a dragged window, counts as 0.1 s, so the game never takes one huge
    // step.
    dt = std::clamp(std::chrono::duration<float>(now - frameStart_).count(), 0.001f, 0.1f);
  }
  firstFrame_ = false;
  frameStart_ = now;
  return dt;
}

void SdlBackend::Present(const FrameView& view) {
  if (!window_.isOpen()) return;
  minimised_ = window_.minimised();
  if (minimised_) return;  // nothing to show; EndFrame sleeps instead of spinning
  // The interval is set only when the count changes. `vsync_` starts at -1, so a count of 0 or
  // more is applied on the first visible frame.
  if (const int wanted = Application::VSyncCount(); wanted != vsync_ && !settings_.scripted) {
    vsync_ = wanted;
    window_.SetVSync(wanted > 0);
  }
  drawable_ = window_.drawableSize();
  points_ = window_.size();
  BuildSceneDrawList(view.runtime, scene_);
  BuildUiDrawList(view.runtime, drawable_, mouse_ ? *mouse_ : UiPointer{}, ui_);
  renderer_->Draw(scene_, static_cast<int>(drawable_.x), static_cast<int>(drawable_.y));
  window_.BeginUiFrame();
  // Has to stand between BeginUiFrame and RenderUi, as ImGui's background list belongs to the
  // current UI frame. The factor is points per pixel: 1280 over 2560 gives 0.5.
  painter_->Paint(ui_, *ImGui::GetBackgroundDrawList(), drawable_.x > 0 ? points_.x / drawable_.x : 1.0f);
  window_.RenderUi();
  // Shots are taken after RenderUi, so they include the UI, and before the swap, after which the
  // back buffer's contents are undefined.
  if (!pendingF12_.empty()) {
    window_.SaveScreenshot(pendingF12_);
    pendingF12_.clear();
  }
  // The small slack allows for rounding in summed frame times: 1.9999999999 still counts as having
  // reached 2.
  if (!settings_.screenshot.empty() && !screenshotTaken_ && view.runtime.unscaledTime() + 1e-9 >= settings_.after) {
    screenshotTaken_ = window_.SaveScreenshot(settings_.screenshot);
    quitAfterShot_ = true;
  }
  window_.Present();
}

void SdlBackend::EndFrame() {
  // Tested before the scripted case, so a minimised scripted run sleeps too, at most about 50
  // rounds a second.
  if (minimised_) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return;
  }
  if (settings_.scripted) return;
  int fps = Application::TargetFrameRate();
  if (fps <= 0) fps = Application::VSyncCount() > 0 ? kFrameCapWithVSync : kFrameCapWithoutVSync;
  // At 60 frames a second the budget is 16.7 ms; if work and any wait for the display took 5 ms,
  // the sleep is 11.7 ms.
  const auto budget = std::chrono::duration<double>(1.0 / fps);
  const auto spent = std::chrono::steady_clock::now() - frameStart_;
  if (spent < budget) std::this_thread::sleep_for(budget - spent);
}

}  // namespace engine::desktop
