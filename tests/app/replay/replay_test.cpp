// Replays of autopilot runs on the shipped gameplay scene: the same inputs give the same
// state at every step; one changed input is caught at the step it first shows; another
// build's replay is refused.
#include <gtest/gtest.h>

#include <sstream>

#include "autopilot/autoplay.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/prefs.h"
#include "replay/recorded_run.h"
#include "replay/replay_file.h"
#include "support/engine_fixture.h"

namespace {

class ReplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::log::SetConsoleOutput(false);
    path_ = temp_.str() + "/run.replay";
  }
  void TearDown() override {
    engine::Paths::ResetForTests();
    engine::Prefs::Reload();
    engine::log::SetConsoleOutput(true);
  }

  // Day levels 1 and 2, recorded: tips, a walk to the car, a ride, the next-level control.
  replay::ReplayFile Record() {
    autopilot::AutoplayOptions options;
    options.levels = {1, 2};
    options.record = path_;
    std::ostringstream progress;
    std::string error;
    const auto results = autopilot::Autoplay(options, progress, error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(results.size(), 2u);
    replay::ReplayFile file;
    EXPECT_TRUE(replay::ReadReplayFile(path_, file, error)) << error;
    return file;
  }

  int Replay(const replay::ReplayFile& file, std::string& err) {
    std::string error;
    EXPECT_TRUE(replay::WriteReplayFile(path_, file, error)) << error;
    std::ostringstream out, errors;
    const int code = replay::ReplayFileRun(path_, runner::Options{}, out, errors);
    err = errors.str();
    return code;
  }

  testing_support::TempDir temp_;
  std::string path_;
};

TEST_F(ReplayTest, ARecordedAutopilotRunReplaysToTheSameHashes) {
  const replay::ReplayFile file = Record();
  ASSERT_EQ(file.sessions.size(), 1u);
  const replay::RecordedSession& session = file.sessions[0];
  EXPECT_EQ(session.start.level, 1);
  EXPECT_EQ(session.start.dayNight, 0);
  EXPECT_GT(session.frames, 600);
  EXPECT_EQ(static_cast<long>(session.steps.size()), session.frames);
  EXPECT_EQ(static_cast<long>(session.seconds.size()), session.frames / 60);
  // The pad to get in and drive, presses for the tips and the next level.
  size_t pads = 0, presses = 0;
  for (const engine::StampedInput& input : session.inputs) {
    pads += std::holds_alternative<engine::ControllerEvent>(input.event);
    presses += std::holds_alternative<engine::ButtonPressInput>(input.event);
  }
  EXPECT_GT(pads, 10u);
  EXPECT_GE(presses, 4u);
  std::string err;
  EXPECT_EQ(Replay(file, err), 0) << err;
  EXPECT_NE(err.find("replay matched: 1 sessions"), std::string::npos) << err;
}

TEST_F(ReplayTest, OneChangedInputDivergesAtTheFirstStepItShowsIn) {
  replay::ReplayFile file = Record();
  ASSERT_EQ(file.sessions.size(), 1u);
  // The first throttle the autopilot gave, halved.
  long changedFrame = -1;
  for (engine::StampedInput& input : file.sessions[0].inputs) {
    auto* pad = std::get_if<engine::ControllerEvent>(&input.event);
    if (pad && pad->kind == engine::ControllerEvent::Kind::Axis && pad->axis == engine::ControllerAxis::RightTrigger &&
        pad->value > 0.2f) {
      pad->value *= 0.5f;
      changedFrame = input.frame;
      break;
    }
  }
  ASSERT_GE(changedFrame, 0);
  std::string err;
  EXPECT_EQ(Replay(file, err), 5);
  const std::string marker = "first differing step: ";
  const size_t at = err.find(marker);
  ASSERT_NE(at, std::string::npos) << err;
  const long step = std::stol(err.substr(at + marker.size()));
  // The input is in place before frame changedFrame + 1; the car moves on its next physics step.
  EXPECT_GE(step, changedFrame + 1) << err;
  EXPECT_LE(step, changedFrame + 3) << err;
}

TEST_F(ReplayTest, AReplayOfOtherContentIsRefused) {
  replay::ReplayFile file = Record();
  file.content = std::string(64, 'a');
  std::string err;
  EXPECT_EQ(Replay(file, err), 6);
  EXPECT_NE(err.find("replay refused"), std::string::npos) << err;
  EXPECT_NE(err.find(std::string(64, 'a')), std::string::npos) << err;
}

TEST_F(ReplayTest, ADamagedFileIsAnErrorNotACrash) {
  for (const char* text : {"", "{}", R"({"format": "curbside replay 1", "content": "x", "sessions": [{"start": {}}]})"}) {
    temp_.Write("run.replay", text);
    std::ostringstream out, errors;
    EXPECT_EQ(replay::ReplayFileRun(path_, runner::Options{}, out, errors), 2) << text;
    EXPECT_NE(errors.str().find("run.replay"), std::string::npos) << errors.str();
  }
}

}  // namespace
