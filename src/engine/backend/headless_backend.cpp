/*
 * Plays scripted events into the engine: the Queue methods store them and PollEvents delivers them
 * in order until the queue is empty. Reachability is a single slot instead, so only the last value
 * set before a poll is delivered.
 */
#include "engine/backend/headless_backend.h"

#include <cmath>

#include "engine/backend/overload.h"

namespace engine {

// Zero, negative, NaN or infinite frame times become 1/60, as a frame must cover more than 0
// seconds.
HeadlessBackend::HeadlessBackend(float frameTime)
    : frameTime_(std::isfinite(frameTime) && frameTime > 0 ? frameTime : 1.0f / 60.0f) {}

bool HeadlessBackend::Open(std::string& /*error*/) { return true; }

void HeadlessBackend::PollEvents(BackendEvents& sink) {
  // Goes out before the queued events, even if it was set after them.
  if (reachability_) {
    const auto reachability = *reachability_;
    reachability_.reset();
    sink.OnReachability(reachability);
  }
  while (!queue_.empty()) {
    // Copied and removed before the sink runs, so an event queued by a handler cannot disturb this
    // one and is delivered in the same poll.
    const Event event = queue_.front();
    queue_.pop_front();
    std::visit(Overload{
                   [&](const KeyChange& change) { sink.OnKey(change.key, change.held); },
                   [&](const PointerEvent& pointer) { sink.OnPointer(pointer); },
                   [&](const ControllerEvent& controller) { sink.OnController(controller); },
                   [&](const FocusChange& focus) { sink.OnFocus(focus.focused); },
                   [&](const Quit&) { sink.OnQuitRequested(); },
                   [&](const Press& press) { sink.OnButtonPress(press.path); },
               },
               event);
  }
}

void HeadlessBackend::QueueKey(Input::KeyCode key, bool held) { queue_.push_back(KeyChange{key, held}); }
void HeadlessBackend::QueuePointer(const PointerEvent& event) { queue_.push_back(event); }
void HeadlessBackend::QueueController(const ControllerEvent& event) { queue_.push_back(event); }
void HeadlessBackend::QueueFocus(bool focused) { queue_.push_back(FocusChange{focused}); }
void HeadlessBackend::QueueQuit() { queue_.push_back(Quit{}); }
void HeadlessBackend::QueueButtonPress(std::string_view path) { queue_.push_back(Press{std::string(path)}); }
void HeadlessBackend::SetReachability(Application::NetworkReachability reachability) { reachability_ = reachability; }

}  // namespace engine
