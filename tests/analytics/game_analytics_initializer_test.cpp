/*
 * Checks that level starts, failures and completions become progression events, in memory, in the
 * log and in a JSON-lines file. The SDK's state is shared by the whole process, so the fixture
 * resets it before and after each test.
 */
#include <gtest/gtest.h>

#include "analytics/game_analytics_initializer.h"
#include "platform/files.h"
#include "sdk/analytics/analytics_sdk.h"
#include "support/engine_fixture.h"

namespace {

using sdk::analytics::ProgressionEvent;
using sdk::analytics::ProgressionStatus;

class AnalyticsTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    sdk::analytics::ResetForNewRun();
    RegisterAnalyticsTypes();
    StartRuntime();
  }
  void TearDown() override { sdk::analytics::ResetForNewRun(); }
};

TEST_F(AnalyticsTest, LevelMomentsBecomeProgressionEventsInOrderInTheLogAndTheFile) {
  auto* analytics = engine::CreateGameObject("Analytics")->AddComponent<GameAnalyticsInitializer>();
  EXPECT_EQ(GameAnalyticsInitializer::instance.get(), analytics);
  // Events before the SDK has started are accepted.
  analytics->StartLevel(3, 1);
  Frames(1);
  EXPECT_TRUE(sdk::analytics::IsInitialized());
  analytics->FailLevel(3, 1);
  analytics->StartLevel(3, 1);
  analytics->CompleteLevel(12, 0);

  // The first argument becomes the level name and the second the mode: CompleteLevel(12, 0) gives
  // "Mode0" and "level_12".
  const std::vector<ProgressionEvent> expected = {
      {ProgressionStatus::Start, "Mode1", "level_3"},
      {ProgressionStatus::Fail, "Mode1", "level_3"},
      {ProgressionStatus::Start, "Mode1", "level_3"},
      {ProgressionStatus::Complete, "Mode0", "level_12"},
  };
  EXPECT_EQ(sdk::analytics::Events(), expected);
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Info, "Analytics progression Start Mode1 level_3"));

  const auto text = engine::files::ReadAllText(sdk::analytics::EventFilePath());
  ASSERT_TRUE(text);
  EXPECT_EQ(std::count(text->begin(), text->end(), '\n'), 4);
  EXPECT_NE(text->find(R"({"status":"Complete","progression1":"Mode0","progression2":"level_12"})"),
            std::string::npos);
}

TEST_F(AnalyticsTest, EventFileKeepsEarlierRunsEvents) {
  // The earlier record is written without a line end, so the next event has to start a new line
  // itself.
  temp_.Write("data/analytics_events.jsonl", R"({"status":"Start","progression1":"Mode0","progression2":"level_1"})");
  auto* analytics = engine::CreateGameObject("Analytics")->AddComponent<GameAnalyticsInitializer>();
  analytics->CompleteLevel(1, 0);
  const auto text = engine::files::ReadAllText(sdk::analytics::EventFilePath());
  ASSERT_TRUE(text);
  // One line end separates the old record from the new and one closes the new.
  EXPECT_EQ(std::count(text->begin(), text->end(), '\n'), 2);
  // Both searches must hit the same spot: the old record, followed directly by a line end and the
  // next record.
  EXPECT_EQ(text->find("level_1\"}\n{"), text->find("level_1\"}"));
}

}  // namespace
