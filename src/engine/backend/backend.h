#pragma once
// The backend: everything the engine needs from the machine it runs on. The engine object
// drives one backend; headless runs and the desktop window are two implementations of it, so
// game code and the frame order never ask which one is running.
//
// One frame, as the driver runs it:
//
//   backend.PollEvents(sink)        input, focus, network and quit events since the last call
//   dt = backend.BeginFrame()       the time this frame covers, in unscaled seconds
//   runtime.RunFrame(dt)            the whole frame order (runtime.cpp)
//   backend.Present(view)           draw the scene and its UI
//   backend.EndFrame()              wait for the next frame (vsync, frame cap); may return at once
//
// PollEvents may also be called between frames (the headless runner does so after every
// script command that feeds an event) and once before the first scene is created, so that
// state the first scene reads at creation (network reachability) is already the backend's.
//
// All calls come from the engine's main thread. A backend never calls into game code; it hands
// events to the sink, which routes them to the platform facades (Input, Application).
#include <string>
#include <string_view>

#include "platform/app.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "platform/math.h"

namespace engine {

class Runtime;

// --- input events

enum class PointerPhase { Down, Move, Up, Cancel };

// A mouse or a touch. Positions are in drawable pixels from the top-left corner; the
// drawable size is the one of the last Present.
struct PointerEvent {
  static constexpr int kMouse = 0;  // touches count from 1, one id per finger while it is down
  int id = kMouse;
  PointerPhase phase = PointerPhase::Down;
  Vec2 position{0, 0};
};

enum class ControllerButton { A, B, X, Y, Back, Start, LeftShoulder, RightShoulder, DPadUp, DPadDown, DPadLeft, DPadRight };
enum class ControllerAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger };

// A game controller. `device` stays the same from Connected to Disconnected; a controller
// unplugged and plugged back may get a new one.
struct ControllerEvent {
  enum class Kind { Connected, Disconnected, Button, Axis };
  Kind kind = Kind::Connected;
  int device = 0;
  ControllerButton button = ControllerButton::A;  // Button events
  bool pressed = false;                           // Button events
  ControllerAxis axis = ControllerAxis::LeftX;    // Axis events
  float value = 0;  // Axis events: sticks -1..1 (y up is negative), triggers 0..1
};

// Where a backend hands its events. The engine object implements it.
class BackendEvents {
 public:
  virtual ~BackendEvents() = default;
  // A key went down (held) or up. Several changes between two frames are all delivered, in
  // order; Input samples them at the start of the next frame.
  virtual void OnKey(Input::KeyCode key, bool held) = 0;
  virtual void OnPointer(const PointerEvent& event) = 0;
  virtual void OnController(const ControllerEvent& event) = 0;
  // The window (or app) gained or lost the player's attention.
  virtual void OnFocus(bool focused) = 0;
  // The network-reachability source: delivered when reachability changes (a backend may also
  // deliver its starting value at the first poll).
  virtual void OnReachability(Application::NetworkReachability reachability) = 0;
  // The player closed the window; the run ends as after Application::Quit.
  virtual void OnQuitRequested() = 0;
  // A press on a UI button, already resolved to the button's object path (from the scene
  // root). The headless feed sends these where a window sends pointer events; the engine
  // presses the button if it is shown and interactable, and logs a warning otherwise.
  virtual void OnButtonPress(std::string_view path) = 0;
};

// --- the audio device

// Where the audio output sends each request once it has recorded it (the record itself, with
// its frame and pause flag, stays with the output: audio::History). A device plays sound or
// ignores it; it never changes what was recorded.
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  virtual void Submit(const audio::PlayRecord& record) = 0;
};

// --- presenting

// What one Present draws: the runtime's roots (Runtime::Roots(), the active scene then the
// kept objects) with their mesh renderers, lights and cameras, and the UI widgets (RectLayout,
// Image, Text, Button, Slider) under their canvases in the same tree. Read only; a backend
// must not change objects.
struct FrameView {
  const Runtime& runtime;
  std::string_view scene;  // the active scene's name
  long frame = 0;          // Runtime::frameCount() after the frame
};

// --- the backend

class Backend {
 public:
  virtual ~Backend() = default;

  // A short name for log lines: "headless", "desktop".
  virtual std::string_view name() const = 0;

  // Acquires the window, audio device and so on. False, with `error` set to one line naming
  // what is missing, when the backend cannot run here; nothing else is called then.
  virtual bool Open(std::string& error) = 0;

  // Hands every event since the last call to `sink`, in the order they happened.
  virtual void PollEvents(BackendEvents& sink) = 0;

  // Starts a frame and returns its delta time in unscaled seconds (above 0).
  virtual float BeginFrame() = 0;
  virtual void Present(const FrameView& view) = 0;
  // Paces the loop: returns when the next frame is due.
  virtual void EndFrame() = 0;

  virtual AudioDevice& audio() = 0;
};

}  // namespace engine
