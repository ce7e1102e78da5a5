#pragma once
// The headless backend: fixed frames, events fed by a script or a test, sound recorded but not
// played, nothing drawn. The same feed gives the same run, frame for frame.
#include <deque>
#include <optional>
#include <string>
#include <variant>

#include "engine/backend/backend.h"

namespace engine {

class HeadlessBackend final : public Backend {
 public:
  explicit HeadlessBackend(float frameTime = 1.0f / 60.0f);

  std::string_view name() const override { return "headless"; }
  bool Open(std::string& error) override;
  void PollEvents(BackendEvents& sink) override;
  float BeginFrame() override { return frameTime_; }
  void Present(const FrameView& /*view*/) override {}
  void EndFrame() override {}
  AudioDevice& audio() override { return audio_; }

  float frameTime() const { return frameTime_; }

  // The feed: queued now, delivered at the next PollEvents.
  void QueueKey(Input::KeyCode key, bool held);
  void QueuePointer(const PointerEvent& event);
  void QueueController(const ControllerEvent& event);
  void QueueFocus(bool focused);
  void QueueQuit();
  void QueueButtonPress(std::string_view path);
  // The simulated network, delivered at the next PollEvents. Until the first call the run
  // keeps Application's own value.
  void SetReachability(Application::NetworkReachability reachability);

 private:
  struct KeyChange {
    Input::KeyCode key;
    bool held;
  };
  struct FocusChange {
    bool focused;
  };
  struct Quit {};
  struct Press {
    std::string path;
  };
  using Event = std::variant<KeyChange, PointerEvent, ControllerEvent, FocusChange, Quit, Press>;

  class SilentDevice final : public AudioDevice {
   public:
    void Submit(const audio::PlayRecord& /*record*/) override {}
  };

  float frameTime_;
  std::deque<Event> queue_;
  std::optional<Application::NetworkReachability> reachability_;  // not yet delivered
  SilentDevice audio_;
};

}  // namespace engine
