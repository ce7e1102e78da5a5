// curbside: the game, in a window where there is a display; `--headless` plays it with no
// window, following a scenario script.
#include <CLI/CLI.hpp>
#include <fstream>
#include <iostream>

#include "runner/session.h"
#ifdef CURBSIDE_HAS_DESKTOP
#include "desktop/desktop_app.h"
#endif

int main(int argc, char** argv) {
  CLI::App app{"Curbside, a city driving game"};
  runner::Options options;
  bool headless = false;
  app.add_flag("--headless", headless, "run with no window, following --script");
  app.add_option("--scene", options.scene, "start in this scene instead of build position 0");
  app.add_option("--script", options.script, "scenario script, or - for standard input");
  app.add_option("--data-dir", options.dataDir, "persistent-data folder (default: XDG data home)");
  app.add_option("--config-dir", options.configDir, "preference folder (default: XDG config home)");
  app.add_option("--assets", options.assetsDir, "assets folder");
  app.add_option("--seed", options.seed, "random seed");
  app.add_option("--max-seconds", options.maxSeconds, "stop after this much play time")->check(CLI::PositiveNumber);
  std::string window;
  std::string screenshot;
  double after = 0;
  app.add_option("--window", window, "window size WxH (default 1280x720)");
  app.add_option("--screenshot", screenshot, "with --script: save the frame at --after seconds as a PNG, then stop");
  app.add_option("--after", after, "seconds into the run for --screenshot")->check(CLI::NonNegativeNumber);
  CLI11_PARSE(app, argc, argv);

  if (!headless) {
#ifdef CURBSIDE_HAS_DESKTOP
    desktop::DesktopOptions desktopOptions;
    if (!window.empty() && !desktop::ParseWindowSize(window, desktopOptions.width, desktopOptions.height)) {
      std::cerr << "curbside: --window expects WIDTHxHEIGHT, e.g. 1280x720, not \"" << window << "\"\n";
      return static_cast<int>(runner::ExitCode::ScriptError);
    }
    desktopOptions.screenshot = screenshot;
    desktopOptions.after = after;
    if (app.count("--script") == 0) options.script.clear();
    return desktop::RunDesktop(options, desktopOptions, std::cout, std::cerr);
#else
    std::cerr << "curbside: this build has no window (SDL2, GLEW, ImGui or stb was missing); run with --headless\n";
    return 5;
#endif
  }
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
