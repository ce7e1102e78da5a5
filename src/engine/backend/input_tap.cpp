/*
 * Records or replays input by standing between the inner backend and the engine's sink. Both sides
 * count begun frames and mark the first poll in the same way, so the stamp an event gets while
 * recording is the one at which the replay finds it due. Changing that rule on one side only would
 * shift events to other frames.
 */
#include "engine/backend/input_tap.h"

namespace engine {

// Forwards each event to the engine and writes it down with its stamp.
class RecordingBackend::Tap final : public BackendEvents {
 public:
  Tap(BackendEvents& sink, std::vector<StampedInput>& inputs, long stamp) : sink_(sink), inputs_(inputs), stamp_(stamp) {}

  void OnKey(Input::KeyCode key, bool held) override { Pass(KeyInput{key, held}); }
  void OnPointer(const PointerEvent& event) override { Pass(event); }
  void OnController(const ControllerEvent& event) override { Pass(event); }
  void OnFocus(bool focused) override { Pass(FocusInput{focused}); }
  void OnReachability(Application::NetworkReachability reachability) override { Pass(ReachabilityInput{reachability}); }
  void OnQuitRequested() override { Pass(QuitInput{}); }
  // The view may not outlive the callback, so the path is copied into the list.
  void OnButtonPress(std::string_view path) override { Pass(ButtonPressInput{std::string(path)}); }

 private:
  void Pass(InputEvent event) {
    inputs_.push_back({stamp_, event});
    Deliver(event, sink_);
  }
  BackendEvents& sink_;
  std::vector<StampedInput>& inputs_;
  long stamp_;
};

void RecordingBackend::PollEvents(BackendEvents& sink) {
  // Polling first, then beginning a frame and polling again gives the stamps -1 and 1.
  Tap tap(sink, inputs_, polled_ ? frames_ : StampedInput::kBeforeStart);
  polled_ = true;
  inner_->PollEvents(tap);
}

float RecordingBackend::BeginFrame() {
  ++frames_;
  return inner_->BeginFrame();
}

namespace {
// Swallows the inner backend's events during a replay.
class Drop final : public BackendEvents {
 public:
  void OnKey(Input::KeyCode, bool) override {}
  void OnPointer(const PointerEvent&) override {}
  void OnController(const ControllerEvent&) override {}
  void OnFocus(bool) override {}
  void OnReachability(Application::NetworkReachability) override {}
  void OnQuitRequested() override {}
  void OnButtonPress(std::string_view) override {}
};
}  // namespace

void ReplayBackend::PollEvents(BackendEvents& sink) {
  Drop drop;
  // The inner backend is still polled, so its own events are taken out and dropped here.
  inner_->PollEvents(drop);
  // Events go out while their stamp is at or below this value, and the first later one stops the
  // loop, so the list must be in stamp order. With stamps -1, 0 and 2, the first poll delivers -1,
  // a poll after one frame delivers 0, and 2 waits for the second frame.
  const long due = polled_ ? frames_ : StampedInput::kBeforeStart;
  polled_ = true;
  while (next_ < inputs_.size() && inputs_[next_].frame <= due) Deliver(inputs_[next_++].event, sink);
}

float ReplayBackend::BeginFrame() {
  ++frames_;
  return inner_->BeginFrame();
}

}  // namespace engine
