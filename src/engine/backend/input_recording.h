#pragma once
// Every event a backend handed the engine during a run, stamped with the frame it came
// before. Replaying the list through the same build gives the same run, frame for frame.
//
// Stamps: kBeforeStart for the events of the very first poll (the one before the first scene
// is created); otherwise the number of frames begun when the event was polled, so an event
// stamped n is in place before frame n + 1 runs.
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/backend/backend.h"
#include "platform/json.h"

namespace engine {

struct KeyInput {
  Input::KeyCode key = Input::KeyCode::None;
  bool held = false;
};
struct FocusInput {
  bool focused = true;
};
struct ReachabilityInput {
  Application::NetworkReachability reachability = Application::NetworkReachability::NotReachable;
};
struct QuitInput {};
struct ButtonPressInput {
  std::string path;
};
using InputEvent = std::variant<KeyInput, PointerEvent, ControllerEvent, FocusInput, ReachabilityInput, QuitInput,
                                ButtonPressInput>;

struct StampedInput {
  static constexpr long kBeforeStart = -1;
  long frame = kBeforeStart;
  InputEvent event;
};

// Hands one event to a sink, as the backend that produced it did.
void Deliver(const InputEvent& event, BackendEvents& sink);

// Exact JSON form: floats round-trip bit for bit. Parsing fails with `error` naming the entry.
Json InputEventToJson(const StampedInput& input);
std::optional<StampedInput> InputEventFromJson(const Json& json, std::string& error);

}  // namespace engine
