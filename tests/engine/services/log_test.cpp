/*
 * Checks the two ways a log line travels: to stdout with a level tag, and into the LogCapture
 * objects alive at the time of the call. The console tests read stdout through gtest's capture
 * helpers, while the fixture tests mute the console and look at captures alone. Muting is shared
 * by the whole process, so a test that turns the console off also turns it on again.
 */
#include "platform/log.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using engine::LogCapture;
using engine::LogLevel;
namespace log = engine::log;

TEST(LogConsole, EachLevelPrintsItsTagAndTheMessageVerbatim) {
  struct Case {
    void (*write)(std::string_view);
    const char* expected;
  };
  // Braces must not be taken as format fields.
  const Case cases[] = {
      {log::Info, "[info] speed {0} at 100%\n"},
      {log::Warning, "[warning] speed {0} at 100%\n"},
      {log::Error, "[error] speed {0} at 100%\n"},
  };
  for (const Case& c : cases) {
    ::testing::internal::CaptureStdout();
    c.write("speed {0} at 100%");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.expected);
  }
}

TEST(LogConsole, SilencedConsoleStillFeedsCaptures) {
  LogCapture capture;
  log::SetConsoleOutput(false);
  ::testing::internal::CaptureStdout();
  log::Warning("quiet line");
  const std::string printed = ::testing::internal::GetCapturedStdout();
  // Turned back on before the assertions, because a failing ASSERT returns from the test at once
  // and would leave the console muted for later tests.
  log::SetConsoleOutput(true);

  EXPECT_EQ(printed, "");
  ASSERT_EQ(capture.Lines().size(), 1u);
  EXPECT_EQ(capture.Lines()[0].level, LogLevel::Warning);
  EXPECT_EQ(capture.Lines()[0].text, "quiet line");
}

class LogCaptureTest : public ::testing::Test {
 protected:
  void SetUp() override { log::SetConsoleOutput(false); }
  void TearDown() override { log::SetConsoleOutput(true); }
};

TEST_F(LogCaptureTest, RecordsLevelsAndTextInOrder) {
  LogCapture capture;
  log::Info("one");
  log::Error("two: disk full");
  log::Warning("three");

  ASSERT_EQ(capture.Lines().size(), 3u);
  EXPECT_EQ(capture.Lines()[1].level, LogLevel::Error);
  EXPECT_EQ(capture.Lines()[1].text, "two: disk full");
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "disk"));
  EXPECT_FALSE(capture.Contains(LogLevel::Warning, "disk"));  // level must match too
  EXPECT_EQ(capture.Count(LogLevel::Info), 1u);
  // The text argument matches any part of a line, so "full" finds "two: disk full".
  EXPECT_EQ(capture.Count(LogLevel::Error, "full"), 1u);

  capture.Clear();
  EXPECT_TRUE(capture.Lines().empty());
  log::Info("after clear");
  EXPECT_EQ(capture.Lines().size(), 1u);
}

TEST_F(LogCaptureTest, NestedCapturesEachSeeTheirOwnLifetime) {
  LogCapture outer;
  log::Info("before");
  {
    LogCapture inner;
    log::Info("during");
    EXPECT_EQ(inner.Lines().size(), 1u);
  }
  log::Info("after");

  // The outer capture holds all three lines: an inner capture receives "during" as well and does
  // not take it away.
  ASSERT_EQ(outer.Lines().size(), 3u);
  EXPECT_EQ(outer.Lines()[1].text, "during");
}

TEST_F(LogCaptureTest, CapturesMayEndOutOfOrder) {
  auto first = std::make_unique<LogCapture>();
  auto second = std::make_unique<LogCapture>();
  first.reset();  // the older one ends first
  log::Error("still recorded");
  // Ending the older capture must not detach the newer one.
  EXPECT_EQ(second->Count(LogLevel::Error, "still recorded"), 1u);
  second.reset();
  log::Error("no capture left");  // must not touch freed captures
}

}  // namespace
