// curbside: the game. `--headless` plays it with no window, following a scenario script.
#include <sys/stat.h>

#include <CLI/CLI.hpp>
#include <fstream>
#include <iostream>

#include "runner/numbers.h"
#include "engine/backend/desktop_backend.h"
#include "game/game_module.h"
#include "runner/session.h"
#include "validate/validator.h"

namespace {

constexpr const char* kUsage =
    "usage: curbside --headless [--scene NAME] [--script FILE|-] [--data-dir DIR] [--config-dir DIR]\n"
    "                [--assets DIR] [--seed N] [--max-seconds S] [--offline]\n";

int BadArguments(const std::string& message) {
  std::cerr << "curbside: " << message << "\n" << kUsage;
  return static_cast<int>(runner::ExitCode::ScriptError);
}

// A script must be a file or a stream: a folder reads as empty and would pass for success.
bool IsReadableScript(const std::string& path, std::string& problem) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    problem = "cannot read script " + path;
    return false;
  }
  if (S_ISDIR(info.st_mode)) {
    problem = "script " + path + " is a folder";
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Curbside, a city driving game"};
  std::string validateAssets;
  CLI::App* validate = app.add_subcommand("validate", "check every scene, template, map and level");
  validate->add_option("--assets", validateAssets, "assets folder");
  runner::Options options;
  bool headless = false;
  std::string seed, maxSeconds;
  app.add_flag("--headless", headless, "run with no window, following --script");
  app.add_option("--scene", options.scene, "start in this scene instead of build position 0");
  app.add_option("--script", options.script, "scenario script, or - for standard input");
  app.add_option("--data-dir", options.dataDir, "persistent-data folder (default: XDG data home)");
  app.add_option("--config-dir", options.configDir, "preference folder (default: XDG config home)");
  app.add_option("--assets", options.assetsDir, "assets folder");
  app.add_option("--seed", seed, "random seed");
  app.add_flag("--offline", options.offline, "start with no network, so the first scene already sees none");
  app.add_option("--max-seconds", maxSeconds, "stop after this much play time");
  try {
    app.parse(argc, argv);
  } catch (const CLI::Success& e) {
    return app.exit(e);  // --help
  } catch (const CLI::ParseError& e) {
    return BadArguments(e.what());
  }
  if (validate->parsed()) return validate::RunValidate(validateAssets, std::cout);

  long long seedValue = 0;
  if (!seed.empty()) {
    if (!runner::ParseInteger(seed, seedValue) || seedValue < 0) {
      return BadArguments("--seed must be a whole number, 0 or more, not \"" + seed + "\"");
    }
    options.seed = static_cast<uint64_t>(seedValue);
  }
  if (!maxSeconds.empty() && (!runner::ParseNumber(maxSeconds, options.maxSeconds) || options.maxSeconds <= 0)) {
    return BadArguments("--max-seconds must be a finite number above 0, not \"" + maxSeconds + "\"");
  }
  if (!headless) {
    engine::DesktopBackend desktop;
    std::string error;
    if (!desktop.Open(error)) {
      std::cerr << "curbside: " << error << "\n";
      return static_cast<int>(runner::ExitCode::ScriptError);
    }
  }
  std::string problem;
  if (!options.script.empty() && options.script != "-" && !IsReadableScript(options.script, problem)) {
    std::cerr << "curbside: " << problem << "\n";
    return static_cast<int>(runner::ExitCode::ScriptError);
  }
  game::ResetForNewRun();
  runner::Session session(options, std::cout, std::cerr);
  if (!session.Start()) return static_cast<int>(runner::ExitCode::StartFailed);
  if (options.script.empty()) return static_cast<int>(session.RunUnscripted());
  if (options.script == "-") return static_cast<int>(session.RunScript(std::cin, "<stdin>"));
  std::ifstream script(options.script);
  if (!script) {
    std::cerr << "curbside: cannot read script " << options.script << "\n";
    return static_cast<int>(runner::ExitCode::ScriptError);
  }
  return static_cast<int>(session.RunScript(script, options.script));
}
