// curbside: the game. `--headless` plays it with no window, following a scenario script.
#include <CLI/CLI.hpp>
#include <fstream>
#include <iostream>

#include "engine/backend/desktop_backend.h"
#include "game/game_module.h"
#include "runner/session.h"
#include "validate/validator.h"

int main(int argc, char** argv) {
  CLI::App app{"Curbside, a city driving game"};
  std::string validateAssets;
  CLI::App* validate = app.add_subcommand("validate", "check every scene, template, map and level");
  validate->add_option("--assets", validateAssets, "assets folder");
  runner::Options options;
  bool headless = false;
  app.add_flag("--headless", headless, "run with no window, following --script");
  app.add_option("--scene", options.scene, "start in this scene instead of build position 0");
  app.add_option("--script", options.script, "scenario script, or - for standard input");
  app.add_option("--data-dir", options.dataDir, "persistent-data folder (default: XDG data home)");
  app.add_option("--config-dir", options.configDir, "preference folder (default: XDG config home)");
  app.add_option("--assets", options.assetsDir, "assets folder");
  app.add_option("--seed", options.seed, "random seed");
  app.add_flag("--offline", options.offline, "start with no network, so the first scene already sees none");
  app.add_option("--max-seconds", options.maxSeconds, "stop after this much play time")->check(CLI::PositiveNumber);
  CLI11_PARSE(app, argc, argv);
  if (validate->parsed()) return validate::RunValidate(validateAssets, std::cout);

  if (!headless) {
    engine::DesktopBackend desktop;
    std::string error;
    if (!desktop.Open(error)) {
      std::cerr << "curbside: " << error << "\n";
      return 2;
    }
  }
  game::ResetForNewRun();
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
