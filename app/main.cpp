// curbside: the game. `--headless` plays it with no window, following a scenario script;
// `--autoplay` lets the autopilot play levels; `--record` and `--replay` keep and check runs.
#include <CLI/CLI.hpp>
#include <fstream>
#include <iostream>

#include "autopilot/autoplay.h"
#include "autopilot/level_list.h"
#include "engine/backend/desktop_backend.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "replay/content_hash.h"
#include "replay/recorded_run.h"
#include "game/game_module.h"
#include "runner/session.h"

namespace {

int RunAutoplay(const runner::Options& options, const std::string& levels, bool night, const std::string& record) {
  autopilot::AutoplayOptions autoplay;
  autoplay.base = options;
  autoplay.night = night;
  autoplay.record = record;
  std::string error;
  if (!levels.empty() && levels != "all" && !autopilot::ParseLevelList(levels, autoplay.levels, error)) {
    std::cerr << "curbside: " << error << "\n";
    return static_cast<int>(runner::ExitCode::ScriptError);
  }
  engine::log::SetConsoleOutput(false);  // the table is the output
  const auto results = autopilot::Autoplay(autoplay, std::cerr, error);
  if (!error.empty()) std::cerr << "curbside: " << error << "\n";
  return autopilot::PrintResults(results, night, std::cout);
}

// A script run, recorded at the backend seam into `record`.
int RunScriptRecorded(runner::Options options, const std::string& record) {
  replay::Recorder recorder;
  replay::SessionStart start;
  start.seed = options.seed;
  start.scene = options.scene;
  runner::Session* running = nullptr;
  recorder.Attach(options);
  runner::Session session(options, std::cout, std::cerr);
  running = &session;
  replay::ReadStartFiles(start, engine::files::PersistentDataPath(), engine::Paths::ConfigDir());
  recorder.Observe(*running);
  if (!session.Start()) return static_cast<int>(runner::ExitCode::StartFailed);
  runner::ExitCode code = runner::ExitCode::ScriptError;
  if (options.script == "-") {
    code = session.RunScript(std::cin, "<stdin>");
  } else if (std::ifstream script(options.script); script) {
    code = session.RunScript(script, options.script);
  } else {
    std::cerr << "curbside: cannot read script " << options.script << "\n";
  }
  replay::ReplayFile file;
  file.content = replay::ContentHash(engine::Paths::AssetsDir());
  file.sessions.push_back(recorder.Take(start, options.frameTime));
  std::string error;
  if (!replay::WriteReplayFile(record, file, error)) std::cerr << "curbside: " << error << "\n";
  return static_cast<int>(code);
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Curbside, a city driving game"};
  runner::Options options;
  bool headless = false;
  std::string autoplayLevels;
  bool night = false;
  std::string record;
  std::string replayFile;
  app.add_flag("--headless", headless, "run with no window, following --script");
  app.add_option("--scene", options.scene, "start in this scene instead of build position 0");
  app.add_option("--script", options.script, "scenario script, or - for standard input");
  app.add_option("--data-dir", options.dataDir, "persistent-data folder (default: XDG data home)");
  app.add_option("--config-dir", options.configDir, "preference folder (default: XDG config home)");
  app.add_option("--assets", options.assetsDir, "assets folder");
  app.add_option("--seed", options.seed, "random seed");
  app.add_flag("--offline", options.offline, "start with no network, so the first scene already sees none");
  app.add_option("--max-seconds", options.maxSeconds, "stop after this much play time")->check(CLI::PositiveNumber);
  auto* autoplay = app.add_option("--autoplay", autoplayLevels,
                                  "let the autopilot play LEVELS (e.g. 1-5,16; default: every level)")
                       ->expected(0, 1);
  app.add_flag("--night", night, "with --autoplay: the night levels");
  app.add_option("--record", record, "write the run's seed, content hash and every input to FILE");
  app.add_option("--replay", replayFile, "play FILE back and check its state hashes")->excludes("--record");
  CLI11_PARSE(app, argc, argv);

  if (!headless) {
    engine::DesktopBackend desktop;
    std::string error;
    if (!desktop.Open(error)) {
      std::cerr << "curbside: " << error << "\n";
      return 2;
    }
  }
  game::ResetForNewRun();
  if (!replayFile.empty()) {
    engine::log::SetConsoleOutput(false);
    return replay::ReplayFileRun(replayFile, options, std::cout, std::cerr);
  }
  if (autoplay->count() > 0) return RunAutoplay(options, autoplayLevels, night, record);
  if (!record.empty()) return RunScriptRecorded(options, record);

  runner::Session session(options, std::cout, std::cerr);
  if (!session.Start()) return static_cast<int>(runner::ExitCode::StartFailed);
  if (options.script == "-") return static_cast<int>(session.RunScript(std::cin, "<stdin>"));
  std::ifstream script(options.script);
  if (!script) {
    std::cerr << "curbside: cannot read script " << options.script << "\n";
    return static_cast<int>(runner::ExitCode::ScriptError);
  }
  return static_cast<int>(session.RunScript(script, options.script));
}
