#pragma once
// In-process runs of the headless runner: a temporary data, config and assets folder, quiet
// console, captured output and log.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "game/game_module.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/prefs.h"
#include "platform/settings.h"
#include "runner/session.h"
#include "support/engine_fixture.h"

namespace testing_support {

class RunnerTest : public ::testing::Test {
 protected:
  RunnerTest() {
    engine::log::SetConsoleOutput(false);
    game::ResetForNewRun();
    options_.dataDir = temp_.str() + "/data";
    options_.configDir = temp_.str() + "/config";
    options_.assetsDir = temp_.str() + "/assets";  // tests write their scenes there
  }
  ~RunnerTest() override {
    engine::Paths::ResetForTests();
    engine::Prefs::Reload();
    engine::Settings::Reload();
    engine::log::SetConsoleOutput(true);
  }

  // A whole run: start, follow the script, then AfterScript while the session still stands.
  runner::ExitCode Run(const std::string& script, const std::string& name = "test.txt") {
    out_.str("");
    err_.str("");
    runner::Session session(options_, out_, err_);
    if (!session.Start()) return runner::ExitCode::StartFailed;
    const runner::ExitCode code = RunScript(session, script, name);
    AfterScript(session);
    return code;
  }
  // One more piece of script in a session the test keeps.
  static runner::ExitCode RunScript(runner::Session& session, const std::string& script,
                                    const std::string& name = "test.txt") {
    std::istringstream in(script);
    return session.RunScript(in, name);
  }
  virtual void AfterScript(runner::Session&) {}

  TempDir temp_;
  runner::Options options_;
  std::ostringstream out_;
  std::ostringstream err_;
  engine::LogCapture log_;
};

}  // namespace testing_support
