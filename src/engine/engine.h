#pragma once
// The engine object: the composition root of one run. It registers the built-in types, makes
// the runtime, owns the systems that live as long as the run (physics world, audio output,
// animation-controller cache, input state) and drives its backend, one frame at a time. All of
// it dies with the engine, so the next engine of the process starts clean.
//
// One exists at a time. Game code never sees it: the static facades of src/platform/ (Time,
// Physics, Input, AudioSource, ...) forward to Engine::Current().
#include <functional>
#include <memory>

#include "engine/animation/controller_data.h"
#include "engine/audio/audio_state.h"
#include "engine/backend/backend.h"
#include "engine/core/runtime.h"
#include "engine/services/input_state.h"

namespace engine {

class PhysicsWorld;

class Engine final : private BackendEvents {
 public:
  explicit Engine(std::unique_ptr<Backend> backend, RuntimeOptions options = {});
  ~Engine() override;
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine* Current();

  Runtime& runtime() { return *runtime_; }
  Backend& backend() { return *backend_; }
  InputState& input() { return input_; }
  audio::OutputState& audioOutput() { return audioOutput_; }
  animation::ControllerCache& controllers() { return controllers_; }
  // The physics world, made and plugged into the runtime on first use.
  PhysicsWorld& physics();
  PhysicsWorld* existingPhysics() { return physics_.get(); }
  // Frees the world (the world asks for this once it holds nothing).
  void FreePhysics();

  // Hands the backend's pending events on now (the frame does this first, too).
  void PollEvents();
  // One whole frame: events, the frame order with the backend's delta time, present, pacing.
  void RunFrame();

  // Pointer and controller events have no engine state of their own yet; the front end that
  // maps them onto UI and driving controls listens here.
  void set_pointerListener(std::function<void(const PointerEvent&)> listener) { pointerListener_ = std::move(listener); }
  void set_controllerListener(std::function<void(const ControllerEvent&)> listener) {
    controllerListener_ = std::move(listener);
  }
  void set_focusListener(std::function<void(bool)> listener) { focusListener_ = std::move(listener); }
  bool focused() const { return focused_; }

 private:
  void OnKey(Input::KeyCode key, bool held) override;
  void OnPointer(const PointerEvent& event) override;
  void OnController(const ControllerEvent& event) override;
  void OnFocus(bool focused) override;
  void OnReachability(Application::NetworkReachability reachability) override;
  void OnQuitRequested() override;
  void OnButtonPress(std::string_view path) override;

  std::unique_ptr<Backend> backend_;
  InputState input_;
  audio::OutputState audioOutput_;
  animation::ControllerCache controllers_;
  std::unique_ptr<PhysicsWorld> physics_;
  std::unique_ptr<Runtime> runtime_;
  std::function<void(const PointerEvent&)> pointerListener_;
  std::function<void(const ControllerEvent&)> controllerListener_;
  std::function<void(bool)> focusListener_;
  bool focused_ = true;
};

}  // namespace engine
