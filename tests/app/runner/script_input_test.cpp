// Script input that used to pass for success: non-finite numbers, a '#' in quotes, endless
// lines, and a run with no script at all.
#include <gtest/gtest.h>

#include <sstream>
#include <streambuf>

#include "runner/numbers.h"
#include "runner/session.h"
#include "support/runner_fixture.h"

namespace {

// One scene with one plain object, so the exit code depends on the script and the options alone.
class ScriptInputTest : public testing_support::RunnerTest {
 protected:
  void SetUp() override {
    temp_.Write("assets/project.json", R"({"scenes": ["Empty"]})");
    temp_.Write("assets/settings.json", R"({"app_identifier": "x.y.z"})");
    temp_.Write("assets/scenes/Empty.json", R"({"objects": [{"name": "Thing"}]})");
  }
};

// Bytes without a line break, for ever, as /dev/zero gives them.
class EndlessBuffer : public std::streambuf {
 protected:
  // Hands out the same 256 zero bytes again on each refill and returns the first of them. It never
  // reports the end of input, so a reader has to stop by a limit of its own.
  int_type underflow() override {
    setg(chunk_, chunk_, chunk_ + sizeof chunk_);
    return 0;
  }

 private:
  char chunk_[256] = {};
};

TEST(RunnerNumbersTest, OnlyWholeFiniteNumbersAreAccepted) {
  struct Case {
    const char* text;
    bool ok;
  };
  // 1e308 still fits a double, whose largest value is about 1.8e308, while 1e999 overflows and is
  // refused. Leading spaces, trailing letters, hex and the spelled-out infinities are refused too,
  // although strtod would take them.
  const Case cases[] = {{"4", true},     {"-0.5", true},  {"1e3", true},   {"1e308", true}, {"inf", false},
                        {"-inf", false}, {"nan", false},  {"NaN", false},  {"1e999", false}, {"", false},
                        {"4s", false},   {" 4", false},   {"0x10", false}, {"infinity", false}};
  for (const Case& c : cases) {
    double value = 0;
    EXPECT_EQ(runner::ParseNumber(c.text, value), c.ok) << c.text;
  }
  long long whole = 0;
  // Twenty nines exceed the largest long long, 9223372036854775807, and are refused instead of
  // being cut down to it.
  EXPECT_FALSE(runner::ParseInteger("99999999999999999999", whole));
  EXPECT_FALSE(runner::ParseInteger("1.5", whole));
  EXPECT_TRUE(runner::ParseInteger("-3", whole));
}

TEST_F(ScriptInputTest, NonFiniteNumbersAreErrorsForEveryCommand) {
  // `wait -1` is finite but still an error, as time cannot run backwards.
  const char* scripts[] = {"wait inf\n", "wait nan\n", "wait 1e999\n", "wait -1\n",  "drive nan nan\n",
                           "drive 0 inf\n", "drive 0 0 nan\n", "frames nan\n", "lose nan\n", "lose 1e999\n"};
  for (const char* script : scripts) {
    EXPECT_EQ(Run(script), runner::ExitCode::ScriptError) << script;
    EXPECT_NE(err_.str().find("test.txt:1:"), std::string::npos) << script << err_.str();
  }
}

TEST_F(ScriptInputTest, AWaitLongerThanTheRunLastsUntilMaxSeconds) {
  // 1e308 is a valid number, so the script is accepted and the time limit ends it: the result is
  // TimeLimit, not ScriptError.
  options_.maxSeconds = 0.5;
  EXPECT_EQ(Run("wait 1e308\n"), runner::ExitCode::TimeLimit);
  EXPECT_NE(err_.str().find("stopped at --max-seconds 0.5"), std::string::npos);
}

TEST_F(ScriptInputTest, AHashInsideQuotesIsKeptAndStartsACommentOutside) {
  // Only `pref get` prints, so the exact match also proves that both comments were dropped.
  EXPECT_EQ(Run("pref set Plate \"CAR #1\"  # the plate\npref get Plate#no space needed\n"), runner::ExitCode::Ok);
  EXPECT_EQ(out_.str(), "pref Plate = \"CAR #1\"\n");
}

TEST_F(ScriptInputTest, OverlongAndEndlessLinesAreErrors) {
  EXPECT_EQ(Run("frames 1\nfra" + std::string(runner::Session::kMaxLineLength, 'm') + "es 1\n"),
            runner::ExitCode::ScriptError);
  EXPECT_NE(err_.str().find("test.txt:2: line longer than 4096 characters"), std::string::npos) << err_.str();

  runner::Session session(options_, out_, err_);
  ASSERT_TRUE(session.Start());
  EndlessBuffer endless;
  std::istream in(&endless);
  // Returning at all is part of the check, since a reader without a limit would go on collecting
  // zeros.
  EXPECT_EQ(session.RunScript(in, "/dev/zero"), runner::ExitCode::ScriptError);
}

TEST_F(ScriptInputTest, AFailingStreamIsAnError) {
  runner::Session session(options_, out_, err_);
  ASSERT_TRUE(session.Start());
  std::istringstream in("frames 1\n");
  // The stream is broken before the first read. A reader that looked only for the end of input
  // would take this for a script with nothing in it.
  in.setstate(std::ios::badbit);
  EXPECT_EQ(session.RunScript(in, "broken.txt"), runner::ExitCode::ScriptError);
  EXPECT_NE(err_.str().find("broken.txt:1: the script cannot be read"), std::string::npos) << err_.str();
}

TEST_F(ScriptInputTest, WithNoScriptTheGameRunsUntilMaxSeconds) {
  options_.maxSeconds = 0.5;
  runner::Session session(options_, out_, err_);
  ASSERT_TRUE(session.Start());
  // Without a script the time limit is the expected end, so it gives Ok here and not TimeLimit.
  EXPECT_EQ(session.RunUnscripted(), runner::ExitCode::Ok);
  EXPECT_NEAR(session.runtime().unscaledTime(), 0.5, 1e-6);
  EXPECT_NE(err_.str().find("no --script given; running until --max-seconds 0.5"), std::string::npos);
}

}  // namespace
