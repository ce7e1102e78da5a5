// curbside: the game, in a window where there is a display; `--headless` plays it with no
// window, following a scenario script.
#include <CLI/CLI.hpp>
#include <fstream>
#include <iostream>
#include <limits>

#include "engine/backend/desktop_backend.h"
#include "runner/session.h"
#ifdef CURBSIDE_HAS_DESKTOP
#include "engine/desktop/sdl_backend.h"
#endif

namespace {

constexpr int kNoDisplay = 5;

runner::ExitCode RunScriptFile(runner::Session& session, const std::string& path) {
  if (path == "-") return session.RunScript(std::cin, "<stdin>");
  std::ifstream script(path);
  if (!script) {
    std::cerr << "curbside: cannot read script " << path << "\n";
    return runner::ExitCode::ScriptError;
  }
  return session.RunScript(script, path);
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Curbside, a city driving game"};
  runner::Options options;
  bool headless = false;
  std::string window;
  std::string screenshot;
  double after = 0;
  app.add_flag("--headless", headless, "run with no window, following --script");
  app.add_option("--scene", options.scene, "start in this scene instead of build position 0");
  app.add_option("--script", options.script, "scenario script, or - for standard input");
  app.add_option("--data-dir", options.dataDir, "persistent-data folder (default: XDG data home)");
  app.add_option("--config-dir", options.configDir, "preference folder (default: XDG config home)");
  app.add_option("--assets", options.assetsDir, "assets folder");
  app.add_option("--seed", options.seed, "random seed");
  app.add_option("--max-seconds", options.maxSeconds, "stop after this much play time")->check(CLI::PositiveNumber);
  app.add_option("--window", window, "window size WIDTHxHEIGHT (default 1280x720)");
  app.add_option("--screenshot", screenshot, "save the frame at --after seconds as a PNG, then stop");
  app.add_option("--after", after, "seconds into the run for --screenshot")->check(CLI::NonNegativeNumber);
  CLI11_PARSE(app, argc, argv);

  if (headless) {
    runner::Session session(options, std::cout, std::cerr);
    if (!session.Start()) return static_cast<int>(runner::ExitCode::StartFailed);
    return static_cast<int>(RunScriptFile(session, options.script));
  }

#ifdef CURBSIDE_HAS_DESKTOP
  engine::desktop::DesktopSettings desktop;
  if (!window.empty() && !engine::desktop::ParseWindowSize(window, desktop.window.width, desktop.window.height)) {
    std::cerr << "curbside: --window expects WIDTHxHEIGHT, e.g. 1280x720, not \"" << window << "\"\n";
    return static_cast<int>(runner::ExitCode::ScriptError);
  }
  const bool scripted = app.count("--script") > 0;
  desktop.scripted = scripted;
  desktop.screenshot = screenshot;
  desktop.after = after;
  desktop.fontFile = std::string(CURBSIDE_FONT_DIR) + "/DejaVuSans.ttf";
  // A player's session has no time limit unless asked for one.
  if (app.count("--max-seconds") == 0 && !scripted) options.maxSeconds = std::numeric_limits<double>::infinity();
  engine::desktop::SdlBackend* backend = nullptr;
  runner::Session session(options, std::cout, std::cerr, [&](engine::HeadlessBackend& feed) {
    auto made = std::make_unique<engine::desktop::SdlBackend>(feed, desktop);
    backend = made.get();
    return made;
  });
  std::string error;
  if (!session.OpenBackend(error)) {
    std::cerr << "curbside: " << error << "; run with --headless to play without a window\n";
    return kNoDisplay;
  }
  backend->set_mouse(&session.pointerRouter().mouse());
  session.set_screenSize([backend] { return backend->drawableSize(); });
  if (!session.Start()) return static_cast<int>(runner::ExitCode::StartFailed);
  runner::ExitCode code = runner::ExitCode::Ok;
  if (scripted) code = RunScriptFile(session, options.script);
  // After the script (or without one) the window plays on until it is closed or the
  // screenshot is taken.
  while (code == runner::ExitCode::Ok && !session.stopped()) session.RunFrames(1);
  if (!screenshot.empty() && !backend->screenshotTaken()) {
    std::cerr << "curbside: the run ended before the screenshot at " << after << " s\n";
    if (code == runner::ExitCode::Ok) code = runner::ExitCode::ScriptError;
  }
  return static_cast<int>(code);
#else
  engine::DesktopBackend desktop;
  std::string error;
  desktop.Open(error);
  std::cerr << "curbside: " << error << "; run with --headless to play without a window\n";
  return kNoDisplay;
#endif
}
