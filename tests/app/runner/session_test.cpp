/*
 * Checks the runner's basic commands on a small project of two scenes: clicking, preferences,
 * loading, dumping, script errors and the time limit. SetUp registers the Counter component and
 * writes scenes that use it, then Run plays a script, and AfterScript saves the number of presses
 * before the scene is gone. The tests compare that number, the output and the log with what the
 * script should have caused.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "platform/ui.h"
#include "runner/session.h"
#include "support/runner_fixture.h"

namespace {

// Counts the clicks that get through: the Play button names this component and its Press operation
// in its onClick list.
struct Counter : engine::Behaviour {
  int presses = 0;
  void Press() { ++presses; }
};

// The runner makes its own runtime, so this fixture only prepares folders and assets.
class RunnerTest : public testing_support::RunnerTest {
 protected:
  void SetUp() override {
    // Registered before a session reads the scene, because the JSON refers to the component and
    // its operation by these two names.
    engine::RegisterComponent<Counter>("Counter").Op("Press", &Counter::Press);
    temp_.Write("assets/project.json", R"({"scenes": ["Menu", "Other"]})");
    temp_.Write("assets/settings.json", R"({"app_identifier": "x.y.z"})");
    temp_.Write("assets/scenes/Menu.json", R"({"objects": [
      {"name": "Logic", "components": [{"type": "Counter"}]},
      {"name": "Canvas", "children": [
        {"name": "Play", "components": [{"type": "Button", "onClick": [
          {"target": "Logic", "component": "Counter", "operation": "Press"}]}]},
        {"name": "Off", "active": false, "components": [{"type": "Button"}]},
        {"name": "Locked", "components": [{"type": "Button", "interactable": false}]}
      ]}]})");
    temp_.Write("assets/scenes/Other.json", R"({"objects": [{"name": "Elsewhere"}]})");
  }
  // After a script that ends in the scene Other there is no Logic object, and presses_ keeps its
  // earlier value.
  void AfterScript(runner::Session&) override {
    if (auto* logic = engine::GameObject::Find("Logic")) presses_ = logic->GetComponent<Counter>()->presses;
  }

  // -1 means no count was read, which keeps that apart from a scene where the button was pressed 0
  // times.
  int presses_ = -1;
};

TEST_F(RunnerTest, ClicksReachShownInteractableButtonsOnly) {
  // A click on a hidden or locked button is a warning and not an error, so the script reaches the
  // second click on Play and the count is 2.
  EXPECT_EQ(Run("click Canvas/Play\nclick Canvas/Off\nclick Canvas/Locked\nclick Canvas/Play\n"),
            runner::ExitCode::Ok);
  EXPECT_EQ(presses_, 2);
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Warning, "click Canvas/Off: the button is not shown"));
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Warning, "click Canvas/Locked: the button is not interactable"));
}

TEST_F(RunnerTest, ScriptErrorsStopTheRunWithTheirLine) {
  struct Case {
    const char* script;
    const char* message;
  };
  const Case cases[] = {
      {"frames 1\njump\n", "test.txt:2: unknown command \"jump\""},
      {"wait soon\n", "test.txt:1: wait: expected a number of seconds"},
      {"click Canvas/Nowhere\n", "no object at \"Canvas/Nowhere\""},
      {"key Banana down\n", "unknown key \"Banana\""},
      {"frames\n", "usage: frames N"},
      {"load Missing\n", "no scene \"Missing\""},
      {"dump \"unterminated\n", "unterminated quote"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.script), runner::ExitCode::ScriptError) << c.script;
    EXPECT_NE(err_.str().find(c.message), std::string::npos) << err_.str();
  }
}

TEST_F(RunnerTest, PreferencesLoadsAndDumps) {
  // Numbers are printed bare and text in quotes, and asking for a missing key prints (none)
  // without stopping the script.
  ASSERT_EQ(Run("# comment line\npref set Cash 250\npref set Name \"Red Car\"\npref get Cash\n"
                "pref get Name\npref get Missing\nload Other\ndump\n"),
            runner::ExitCode::Ok);
  const std::string out = out_.str();
  EXPECT_NE(out.find("pref Cash = 250"), std::string::npos);
  EXPECT_NE(out.find("pref Name = \"Red Car\""), std::string::npos);
  EXPECT_NE(out.find("pref Missing = (none)"), std::string::npos);
  EXPECT_NE(out.find("\"scene\": \"Other\""), std::string::npos);
  EXPECT_NE(out.find("Elsewhere"), std::string::npos);
}

TEST_F(RunnerTest, MaxSecondsCutsTheRunOff) {
  options_.maxSeconds = 2;
  EXPECT_EQ(Run("wait 10\nclick Canvas/Play\n"), runner::ExitCode::TimeLimit);
  // 0 and not -1: the callback still ran after the cut-off, and the click behind the wait was not
  // reached.
  EXPECT_EQ(presses_, 0);
}

TEST_F(RunnerTest, SameScriptGivesTheSameOutput) {
  const std::string script = "wait 0.5\nclick Canvas/Play\ndump Logic\nload Other\ndump\n";
  ASSERT_EQ(Run(script), runner::ExitCode::Ok);
  // Copied because the next Run starts with fresh output. The comparison holds only as long as
  // dumps contain nothing that varies between runs, such as clock times or addresses.
  const std::string first = out_.str();
  ASSERT_EQ(Run(script), runner::ExitCode::Ok);
  EXPECT_EQ(out_.str(), first);
}

}  // namespace
