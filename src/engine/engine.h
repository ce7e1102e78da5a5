#pragma once
// The engine object: the composition root of one run. It makes the runtime, registers the
// built-in types and drives its backend, one frame at a time. One exists at a time; game code
// never sees it, it goes through the facades of src/platform/.
#include <functional>
#include <memory>

#include "engine/backend/backend.h"
#include "engine/core/runtime.h"

namespace engine {

class Engine final : private BackendEvents {
 public:
  explicit Engine(std::unique_ptr<Backend> backend, RuntimeOptions options = {});
  ~Engine() override;
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine* Current();

  Runtime& runtime() { return *runtime_; }
  Backend& backend() { return *backend_; }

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

  std::unique_ptr<Backend> backend_;
  std::unique_ptr<Runtime> runtime_;
  std::function<void(const PointerEvent&)> pointerListener_;
  std::function<void(const ControllerEvent&)> controllerListener_;
  std::function<void(bool)> focusListener_;
  bool focused_ = true;
};

}  // namespace engine
