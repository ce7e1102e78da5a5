/*
 * Checks that recorded input can be stored as JSON and replayed at the same points of a run. The
 * first two tests convert single events to JSON and back and refuse malformed entries. The last
 * wraps a headless backend in a recording one, which passes events on to a sink while stamping
 * them with the current frame, and then gives the stamped list to a replay backend. The two sinks
 * must end up with the same sequence.
 */
#include "engine/backend/input_recording.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/backend/input_tap.h"
#include "engine/backend/headless_backend.h"

namespace {

using engine::StampedInput;

// Every kind of event survives the file form exactly, floats bit for bit.
TEST(InputRecording, EveryKindRoundTripsExactly) {
  engine::ControllerEvent axis;
  axis.kind = engine::ControllerEvent::Kind::Axis;
  axis.axis = engine::ControllerAxis::RightTrigger;
  // A value without a short decimal form, so that a writer which rounds its digits would be caught
  // by the bit comparison at the end.
  axis.value = 0.1f + 1e-7f;
  engine::ControllerEvent button;
  button.kind = engine::ControllerEvent::Kind::Button;
  button.button = engine::ControllerButton::B;
  button.pressed = true;
  const std::vector<StampedInput> inputs = {
      {StampedInput::kBeforeStart, engine::ReachabilityInput{engine::NetworkReachability::NotReachable}},
      {0, engine::KeyInput{engine::KeyCode::W, true}},
      {3, engine::PointerEvent{2, engine::PointerPhase::Move, {12.25f, 1.0f / 3.0f}}},
      {4, axis},
      {4, button},
      {9, engine::FocusInput{false}},
      {12, engine::ButtonPressInput{"Canvas/Panels/Day City/1"}},
      {20, engine::QuitInput{}},
  };
  for (const StampedInput& input : inputs) {
    std::string error;
    // Goes through dump and a fresh parse, so the text form is tested and not just the JSON object
    // in memory.
    const auto parsed = engine::InputEventFromJson(engine::ParseJson(engine::InputEventToJson(input).dump()).value(), error);
    ASSERT_TRUE(parsed) << error;
    EXPECT_EQ(parsed->frame, input.frame);
    ASSERT_EQ(parsed->event.index(), input.event.index());
    // Events are compared by their JSON form, which covers the fields of each kind without a
    // comparison per type.
    EXPECT_EQ(engine::InputEventToJson(*parsed), engine::InputEventToJson(input));
  }
  std::string error;
  const auto parsed = engine::InputEventFromJson(engine::InputEventToJson(inputs[3]), error);
  const float value = std::get<engine::ControllerEvent>(parsed->event).value;
  // Compares bytes, since printing the floats could hide a difference in the last bit. Entry 3 is
  // the axis event from above.
  EXPECT_EQ(std::memcmp(&value, &axis.value, sizeof value), 0);
}

TEST(InputRecording, BadEntriesAreRefusedWithTheirText) {
  const char* cases[] = {
      R"({"kind": "key", "key": "w", "held": true})",                       // no frame
      R"({"frame": -2, "kind": "quit"})",                                   // before the start marker
      R"({"frame": 1, "kind": "key", "key": "banana", "held": true})",      // unknown key
      R"({"frame": 1, "kind": "pad", "event": 3, "device": 0, "button": 0, "pressed": false, "axis": 99, "value": 0})",
      R"({"frame": 1, "kind": "press"})",                                   // no path
      R"({"frame": 1, "kind": "teleport"})",
      R"([1, 2])",
  };
  for (const char* text : cases) {
    std::string error;
    // These rows are well-formed JSON, so value() has a result and the refusal comes from
    // InputEventFromJson, which must also fill in the error.
    EXPECT_FALSE(engine::InputEventFromJson(engine::ParseJson(text).value(), error)) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
}

// Records what reaches a sink, for checking the stamps and the replayed order.
struct Sink final : engine::BackendEvents {
  std::vector<std::string> seen;
  void OnKey(engine::KeyCode key, bool held) override {
    seen.push_back(std::string(engine::Input::KeyName(key)) + (held ? " down" : " up"));
  }
  void OnPointer(const engine::PointerEvent&) override { seen.push_back("pointer"); }
  void OnController(const engine::ControllerEvent&) override { seen.push_back("pad"); }
  void OnFocus(bool) override { seen.push_back("focus"); }
  void OnReachability(engine::NetworkReachability) override { seen.push_back("network"); }
  void OnQuitRequested() override { seen.push_back("quit"); }
  void OnButtonPress(std::string_view path) override { seen.push_back("press " + std::string(path)); }
};

// The first poll's events come before the first scene; later ones before the next frame.
// A replay hands each one over at the same point of the run.
TEST(InputTap, ReplayDeliversEachEventBeforeTheFrameItPreceded) {
  auto feed = std::make_unique<engine::HeadlessBackend>();
  // Taken before the move: the recording backend then owns the feed, and the test goes on queueing
  // through this pointer.
  engine::HeadlessBackend* headless = feed.get();
  engine::RecordingBackend recording(std::move(feed));
  Sink live;
  headless->SetReachability(engine::NetworkReachability::NotReachable);
  recording.PollEvents(live);  // before the first scene
  headless->QueueKey(engine::KeyCode::W, true);
  recording.PollEvents(live);  // a script line before frame 1
  recording.BeginFrame();
  headless->QueueButtonPress("Canvas/Play");
  recording.PollEvents(live);
  recording.BeginFrame();
  recording.BeginFrame();
  headless->QueueKey(engine::KeyCode::W, false);
  recording.PollEvents(live);

  const std::vector<long> stamps = [&] {
    std::vector<long> out;
    for (const auto& input : recording.inputs()) out.push_back(input.frame);
    return out;
  }();
  // The first poll gets the marker for events before the start, and later polls get the number of
  // BeginFrame calls so far. The W press comes before the first of them (0), the button press
  // after one (1), and the W release after three (3).
  EXPECT_EQ(stamps, (std::vector<long>{StampedInput::kBeforeStart, 0, 1, 3}));

  // The wrapped backend has nothing queued, so what the sink receives comes from the recording
  // alone.
  engine::ReplayBackend replay(std::make_unique<engine::HeadlessBackend>(), recording.inputs());
  Sink played;
  replay.PollEvents(played);
  EXPECT_EQ(played.seen, std::vector<std::string>{"network"});
  // The second poll without a BeginFrame between them moves from the marker to frame 0, just as it
  // did while recording.
  replay.PollEvents(played);  // frame 1's poll
  EXPECT_EQ(played.seen.back(), "w down");
  replay.BeginFrame();
  replay.PollEvents(played);
  replay.BeginFrame();
  replay.PollEvents(played);
  // The press stamped 1 has arrived, and the poll for frame 2 added nothing. The release must wait
  // for frame 3, so the count stays at 3.
  EXPECT_EQ(played.seen.size(), 3u);
  replay.BeginFrame();
  replay.PollEvents(played);
  EXPECT_EQ(played.seen, live.seen);
  // True once the last recorded input has been handed over.
  EXPECT_TRUE(replay.finished());
}

}  // namespace
