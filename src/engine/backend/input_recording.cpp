/*
 * Turns stamped input events into JSON and back, and plays a single event out as the matching sink
 * callback. Writing and reading meet in the "kind" string: each branch of the writer has a branch
 * of the same name in the parser, so a member changed on one side must change on the other. Enums
 * travel as integer values, except keys, which travel by name. The parser checks types and ranges
 * before it casts, and a rejected entry yields nullopt plus an error text.
 */
#include "engine/backend/input_recording.h"

#include <spdlog/fmt/fmt.h>

#include "engine/backend/overload.h"

namespace engine {

namespace {
// An integer member within [0, last], or nullopt.
std::optional<int> Index(const Json& json, const char* key, int last) {
  const auto found = json.find(key);
  // Only JSON integers count, so 3.0 is refused just like a missing member.
  if (found == json.end() || !found->is_number_integer()) return std::nullopt;
  // Read wide and narrowed only after the range check: 4294967296 converted straight to a 32-bit
  // int would typically come out as 0 and pass.
  const auto value = found->get<long long>();
  if (value < 0 || value > last) return std::nullopt;
  return static_cast<int>(value);
}

// Takes integers as well as fractions, so an x of 5 reads as 5.0f.
std::optional<float> Number(const Json& json, const char* key) {
  const auto found = json.find(key);
  if (found == json.end() || !found->is_number()) return std::nullopt;
  return found->get<float>();
}

// Needs a real true or false; 0 and 1 give nullopt.
std::optional<bool> Flag(const Json& json, const char* key) {
  const auto found = json.find(key);
  if (found == json.end() || !found->is_boolean()) return std::nullopt;
  return found->get<bool>();
}
}  // namespace

void Deliver(const InputEvent& event, BackendEvents& sink) {
  // std::visit needs a callable for every alternative, so a type added to the variant does not
  // compile until it gets a lambda here and in InputEventToJson.
  std::visit(Overload{
                 [&](const KeyInput& key) { sink.OnKey(key.key, key.held); },
                 [&](const PointerEvent& pointer) { sink.OnPointer(pointer); },
                 [&](const ControllerEvent& pad) { sink.OnController(pad); },
                 [&](const FocusInput& focus) { sink.OnFocus(focus.focused); },
                 [&](const ReachabilityInput& net) { sink.OnReachability(net.reachability); },
                 [&](const QuitInput&) { sink.OnQuitRequested(); },
                 [&](const ButtonPressInput& press) { sink.OnButtonPress(press.path); },
             },
             event);
}

Json InputEventToJson(const StampedInput& input) {
  Json json = {{"frame", input.frame}};
  std::visit(Overload{
                 [&](const KeyInput& key) {
                   json["kind"] = "key";
                   json["key"] = std::string(Input::KeyName(key.key));
                   json["held"] = key.held;
                 },
                 [&](const PointerEvent& pointer) {
                   json["kind"] = "pointer";
                   json["id"] = pointer.id;
                   // Stored as a number, so reordering the PointerPhase enumerators would change
                   // what existing recordings mean.
                   json["phase"] = static_cast<int>(pointer.phase);
                   json["x"] = pointer.position.x;
                   json["y"] = pointer.position.y;
                 },
                 [&](const ControllerEvent& pad) {
                   // Button and axis members are both written whatever pad.kind is, because the
                   // parser refuses a pad entry that lacks one of them.
                   json["kind"] = "pad";
                   json["event"] = static_cast<int>(pad.kind);
                   json["device"] = pad.device;
                   json["button"] = static_cast<int>(pad.button);
                   json["pressed"] = pad.pressed;
                   json["axis"] = static_cast<int>(pad.axis);
                   json["value"] = pad.value;
                 },
                 [&](const FocusInput& focus) {
                   json["kind"] = "focus";
                   json["focused"] = focus.focused;
                 },
                 [&](const ReachabilityInput& net) {
                   json["kind"] = "network";
                   json["reachability"] = static_cast<int>(net.reachability);
                 },
                 [&](const QuitInput&) { json["kind"] = "quit"; },
                 [&](const ButtonPressInput& press) {
                   json["kind"] = "press";
                   json["path"] = press.path;
                 },
             },
             input.event);
  return json;
}

std::optional<StampedInput> InputEventFromJson(const Json& json, std::string& error) {
  // Puts the whole entry and the reason into error and returns nullopt, so each rejection below is
  // a single return statement.
  const auto bad = [&](const char* what) {
    error = fmt::format("input {}: {}", json.dump(), what);
    return std::nullopt;
  };
  if (!json.is_object()) return bad("not an object");
  const auto frame = json.find("frame");
  const auto kind = json.find("kind");
  // The type test comes before get, which would throw on a string. The lowest stamp let through is
  // kBeforeStart, so -1 parses and -2 fails.
  if (frame == json.end() || !frame->is_number_integer() || frame->get<long long>() < StampedInput::kBeforeStart)
    return bad("no frame number");
  if (kind == json.end() || !kind->is_string()) return bad("no kind");
  StampedInput input;
  input.frame = static_cast<long>(frame->get<long long>());
  const std::string name = kind->get<std::string>();
  if (name == "key") {
    // contains has to come first, since operator[] on a const Json requires the key to exist. A
    // name for which KeyFromName gives nothing ends in the same error as a missing one.
    const auto key = json.contains("key") && json["key"].is_string()
                         ? Input::KeyFromName(json["key"].get<std::string>())
                         : std::nullopt;
    const auto held = Flag(json, "held");
    if (!key || !held) return bad("expected a key name and held");
    input.event = KeyInput{*key, *held};
  } else if (name == "pointer") {
    // The bound is inclusive: ids from 0 to 1048576 pass.
    const auto id = Index(json, "id", 1 << 20);
    // No value above Cancel reaches the cast below. An enumerator added after it would be refused
    // until this bound moves.
    const auto phase = Index(json, "phase", static_cast<int>(PointerPhase::Cancel));
    const auto x = Number(json, "x");
    const auto y = Number(json, "y");
    if (!id || !phase || !x || !y) return bad("expected id, phase, x and y");
    input.event = PointerEvent{*id, static_cast<PointerPhase>(*phase), Vec2{*x, *y}};
  } else if (name == "pad") {
    const auto event = Index(json, "event", static_cast<int>(ControllerEvent::Kind::Axis));
    const auto device = Index(json, "device", 1 << 20);
    const auto button = Index(json, "button", static_cast<int>(ControllerButton::DPadRight));
    const auto pressed = Flag(json, "pressed");
    const auto axis = Index(json, "axis", static_cast<int>(ControllerAxis::RightTrigger));
    const auto value = Number(json, "value");
    if (!event || !device || !button || !pressed || !axis || !value) return bad("expected a whole controller event");
    ControllerEvent pad;
    pad.kind = static_cast<ControllerEvent::Kind>(*event);
    pad.device = *device;
    pad.button = static_cast<ControllerButton>(*button);
    pad.pressed = *pressed;
    pad.axis = static_cast<ControllerAxis>(*axis);
    pad.value = *value;
    input.event = pad;
  } else if (name == "focus") {
    const auto focused = Flag(json, "focused");
    if (!focused) return bad("expected focused");
    input.event = FocusInput{*focused};
  } else if (name == "network") {
    const auto reach = Index(json, "reachability",
                             static_cast<int>(Application::NetworkReachability::ReachableViaLocalAreaNetwork));
    if (!reach) return bad("expected a reachability");
    input.event = ReachabilityInput{static_cast<Application::NetworkReachability>(*reach)};
  } else if (name == "quit") {
    input.event = QuitInput{};
  } else if (name == "press") {
    if (!json.contains("path") || !json["path"].is_string()) return bad("expected a path");
    input.event = ButtonPressInput{json["path"].get<std::string>()};
  } else {
    // An unfamiliar kind fails the entry instead of being skipped, since a replay without it would
    // not be the same run.
    return bad("unknown kind");
  }
  return input;
}

}  // namespace engine
