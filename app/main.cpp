// curbside: the game, in a window where there is a display; `--headless` plays it with no
// window, following a scenario script; `--autoplay` lets the autopilot play levels;
// `--record` and `--replay` keep and check runs.
#include <sys/stat.h>

#include <CLI/CLI.hpp>
#include <fstream>
#include <iostream>
#include <limits>
#include <sstream>

#include "autopilot/autoplay.h"
#include "autopilot/level_list.h"
#include "engine/backend/desktop_backend.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "replay/content_hash.h"
#include "replay/recorded_run.h"
#include "game/game_module.h"
#include "runner/numbers.h"
#include "runner/session.h"
#include "validate/validator.h"
#ifdef CURBSIDE_HAS_DESKTOP
#include "engine/desktop/sdl_backend.h"
#endif

namespace {

// Exit code when no window can be opened; desktop_app.h defines the same value under the same
// name.
constexpr int kNoDisplay = 5;

constexpr const char* kUsage =
    "usage: curbside [--headless] [--scene NAME] [--script FILE|-] [--data-dir DIR] [--config-dir DIR]\n"
    "                [--assets DIR] [--seed N] [--max-seconds S] [--offline]\n"
    "                [--window WxH] [--screenshot FILE --after S] [--record FILE]\n"
    "       curbside --headless --autoplay [LEVELS] [--night] [--check-times] [--results FILE] [--record FILE]\n"
    "       curbside --headless --replay FILE\n";

// Shares ScriptError's exit code with bad scripts, so a caller tells the two apart only by the
// message.
int BadArguments(const std::string& message) {
  std::cerr << "curbside: " << message << "\n" << kUsage;
  return static_cast<int>(runner::ExitCode::ScriptError);
}

// A script must be a file or a stream: a folder reads as empty and would pass for success.
bool IsReadableScript(const std::string& path, std::string& problem) {
  // stat follows symbolic links, so a link to a folder is refused like the folder itself.
  // Permissions are not tested here: an unreadable file passes and RunScriptFile reports it on
  // opening.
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

runner::ExitCode RunScriptFile(runner::Session& session, const std::string& path) {
  if (path == "-") return session.RunScript(std::cin, "<stdin>");
  std::ifstream script(path);
  if (!script) {
    std::cerr << "curbside: cannot read script " << path << "\n";
    return runner::ExitCode::ScriptError;
  }
  return session.RunScript(script, path);
}

// An empty list or "all" leaves autoplay.levels untouched instead of parsing it; a bad list ends
// here, before anything is played. The table goes to standard output and messages to standard
// error, and after a run the exit code is the one PrintResults returns.
int RunAutoplay(autopilot::AutoplayOptions autoplay, const runner::Options& options, const std::string& levels) {
  autoplay.base = options;
  std::string error;
  if (!levels.empty() && levels != "all" && !autopilot::ParseLevelList(levels, autoplay.levels, error)) {
    return BadArguments(error);
  }
  engine::log::SetConsoleOutput(false);  // the table is the output
  const auto results = autopilot::Autoplay(autoplay, std::cerr, error);
  if (!error.empty()) std::cerr << "curbside: " << error << "\n";
  if (!autoplay.results.empty() && !autopilot::WriteResults(autoplay.results, results, autoplay.night, error)) {
    std::cerr << "curbside: " << error << "\n";
  }
  return autopilot::PrintResults(results, autoplay.night, autoplay.checkTimes, std::cout);
}

// Script commands that change the game other than through the player's inputs: a replay,
// which feeds inputs only, cannot reproduce them.
void WarnAboutNonInputs(const std::string& path) {
  // Matched against the first word of a line only: a fourth line "level 3" warns with number 4,
  // while a line with the name further on does not. A file that cannot be opened yields no lines
  // and no warning; running it reports the error later.
  static const char* const kNotInput[] = {"task", "lose", "pref", "load", "level", "adsim"};
  std::ifstream script(path);
  std::string line;
  for (int number = 1; std::getline(script, line); ++number) {
    std::istringstream words(line);
    std::string first;
    words >> first;
    for (const char* name : kNotInput) {
      if (first == name) {
        std::cerr << "curbside: --record: " << path << ":" << number << ": \"" << name
                  << "\" is not a player input; a replay will not reproduce it\n";
      }
    }
  }
}

// A headless script run, recorded at the backend seam into `record`.
int RunScriptRecorded(runner::Options options, const std::string& record) {
  // Standard input is not scanned, because reading it here would use up the script before the run.
  if (!options.script.empty() && options.script != "-") WarnAboutNonInputs(options.script);
  replay::Recorder recorder;
  replay::SessionStart start;
  start.seed = options.seed;
  start.scene = options.scene;
  recorder.Attach(options);
  runner::Session session(options, std::cout, std::cerr);
  // Read before Start, so the recording holds the files as they were before the game could change
  // them.
  replay::ReadStartFiles(start, engine::files::PersistentDataPath(), engine::Paths::ConfigDir());
  recorder.Observe(session);
  if (!session.Start()) return static_cast<int>(runner::ExitCode::StartFailed);
  // A failing script does not return here: what was played is still written, and the script's code
  // is the exit code.
  const runner::ExitCode code =
      options.script.empty() ? session.RunUnscripted() : RunScriptFile(session, options.script);
  replay::ReplayFile file;
  file.content = replay::ContentHash(engine::Paths::AssetsDir());
  file.sessions.push_back(recorder.Take(start, options.frameTime));
  std::string error;
  if (!replay::WriteReplayFile(record, file, error)) std::cerr << "curbside: " << error << "\n";
  return static_cast<int>(code);
}

#ifdef CURBSIDE_HAS_DESKTOP
// The window: the script, if any, then play until the window closes or the screenshot is taken.
int RunWindow(runner::Options options, const std::string& window, const std::string& screenshot, double after,
              bool scripted, bool timeLimitGiven) {
  engine::desktop::DesktopSettings desktop;
  if (!window.empty() && !engine::desktop::ParseWindowSize(window, desktop.window.width, desktop.window.height)) {
    return BadArguments("--window expects WIDTHxHEIGHT, e.g. 1280x720, not \"" + window + "\"");
  }
  desktop.scripted = scripted;
  desktop.screenshot = screenshot;
  desktop.after = after;
  desktop.fontFile = std::string(CURBSIDE_FONT_DIR) + "/DejaVuSans.ttf";
  // A player's session has no time limit unless one is asked for.
  if (!timeLimitGiven && !scripted) options.maxSeconds = std::numeric_limits<double>::infinity();
  // The session gets ownership of the backend; this pointer is for the calls below and is set by
  // the factory. It is declared before the session, like desktop, because the lambda holds both by
  // reference and they must outlive it.
  engine::desktop::SdlBackend* backend = nullptr;
  runner::Session session(options, std::cout, std::cerr, [&](engine::HeadlessBackend& feed) {
    auto made = std::make_unique<engine::desktop::SdlBackend>(feed, desktop);
    backend = made.get();
    return made;
  });
  std::string error;
  // Opened apart from Start, so a missing display gets its own exit code and hint rather than
  // StartFailed.
  if (!session.OpenBackend(error)) {
    std::cerr << "curbside: " << error << "; run with --headless to play without a window\n";
    return kNoDisplay;
  }
  // Mouse and screen size are connected before Start, so the first scene can already use them.
  backend->set_mouse(&session.pointerRouter().mouse());
  session.set_screenSize([backend] { return backend->drawableSize(); });
  if (!session.Start()) return static_cast<int>(runner::ExitCode::StartFailed);
  runner::ExitCode code = runner::ExitCode::Ok;
  // A script that fails skips the loop below; after one that succeeds, frames go on until the
  // session stops.
  if (scripted) code = RunScriptFile(session, options.script);
  while (code == runner::ExitCode::Ok && !session.stopped()) session.RunFrames(1);
  // A missing screenshot turns Ok into ScriptError, but an earlier failure keeps its own code.
  if (!screenshot.empty() && !backend->screenshotTaken()) {
    std::cerr << "curbside: the run ended before the screenshot at " << after << " s\n";
    if (code == runner::ExitCode::Ok) code = runner::ExitCode::ScriptError;
  }
  return static_cast<int>(code);
}
#endif

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Curbside, a city driving game"};
  std::string validateAssets;
  CLI::App* validate = app.add_subcommand("validate", "check every scene, template, map and level");
  validate->add_option("--assets", validateAssets, "assets folder");
  runner::Options options;
  bool headless = false;
  // Kept as text: an empty string means the option was not given, and bad numbers get this
  // program's own messages instead of the parser's.
  std::string seed, maxSeconds, window, screenshot, after;
  std::string autoplayLevels;
  autopilot::AutoplayOptions autoplayOptions;
  // Another name for the autoplay field, so one --record option serves both the autopilot and a
  // recorded script.
  std::string& record = autoplayOptions.record;
  std::string replayFile;
  app.add_flag("--headless", headless, "run with no window, following --script");
  app.add_option("--scene", options.scene, "start in this scene instead of build position 0");
  app.add_option("--script", options.script, "scenario script, or - for standard input");
  app.add_option("--data-dir", options.dataDir, "persistent-data folder (default: XDG data home)");
  app.add_option("--config-dir", options.configDir, "preference folder (default: XDG config home)");
  app.add_option("--assets", options.assetsDir, "assets folder");
  app.add_option("--seed", seed, "random seed");
  app.add_flag("--offline", options.offline, "start with no network, so the first scene already sees none");
  app.add_option("--max-seconds", maxSeconds, "stop after this much play time");
  app.add_option("--window", window, "window size WIDTHxHEIGHT (default 1280x720)");
  app.add_option("--screenshot", screenshot, "save the frame at --after seconds as a PNG, then stop");
  app.add_option("--after", after, "seconds into the run for --screenshot");
  // The value may be left out, so the text can be empty even when the option is given; count()
  // below tells the two cases apart.
  auto* autoplay = app.add_option("--autoplay", autoplayLevels,
                                  "let the autopilot play LEVELS (e.g. 1-5,16; default: every level)")
                       ->expected(0, 1);
  app.add_flag("--night", autoplayOptions.night, "with --autoplay: the night levels");
  app.add_option("--results", autoplayOptions.results, "with --autoplay: write the results to FILE as JSON");
  app.add_flag("--check-times", autoplayOptions.checkTimes,
               "with --autoplay: fail a won level whose countdown no longer leaves the autopilot its margin");
  app.add_option("--record", record, "write the run's seed, content hash and every input to FILE");
  app.add_option("--replay", replayFile, "play FILE back and check its state hashes")->excludes("--record");
  // Success derives from ParseError, so its handler must come before the general one, or --help
  // would end as bad arguments.
  try {
    app.parse(argc, argv);
  } catch (const CLI::Success& e) {
    return app.exit(e);  // --help
  } catch (const CLI::ParseError& e) {
    return BadArguments(e.what());
  }
  if (validate->parsed()) return validate::RunValidate(validateAssets, std::cout);

  // Parsed signed, so that -1 is refused instead of wrapping to a huge unsigned seed in the cast.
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
  // Zero passes here but not for --max-seconds, where it would leave no time to play.
  double afterSeconds = 0;
  if (!after.empty() && (!runner::ParseNumber(after, afterSeconds) || afterSeconds < 0)) {
    return BadArguments("--after must be a finite number of seconds, 0 or more, not \"" + after + "\"");
  }
  const bool scripted = app.count("--script") > 0;
  std::string problem;
  if (scripted && options.script != "-" && !IsReadableScript(options.script, problem)) {
    std::cerr << "curbside: " << problem << "\n";
    return static_cast<int>(runner::ExitCode::ScriptError);
  }
  // Done once ahead of the branches, so the modes that play all begin from reset game state.
  game::ResetForNewRun();

  if (!headless) {
#ifdef CURBSIDE_HAS_DESKTOP
    return RunWindow(options, window, screenshot, afterSeconds, scripted, !maxSeconds.empty());
#else
    // Built without a window: Open is called for the reason it puts in error, and this path ends
    // with kNoDisplay whatever it returns.
    engine::DesktopBackend desktop;
    std::string error;
    desktop.Open(error);
    std::cerr << "curbside: " << error << "; run with --headless to play without a window\n";
    return kNoDisplay;
#endif
  }
  if (!screenshot.empty()) return BadArguments("--screenshot needs a window: leave out --headless");
  // The first match wins: replay, then autopilot, then recorded script, then plain run. With
  // --autoplay, --record has already reached the autopilot through autoplayOptions, so the check
  // for record below is for scripts and unscripted runs alone.
  if (!replayFile.empty()) {
    engine::log::SetConsoleOutput(false);
    return replay::ReplayFileRun(replayFile, options, std::cout, std::cerr);
  }
  if (autoplay->count() > 0) return RunAutoplay(autoplayOptions, options, autoplayLevels);
  if (!record.empty()) return RunScriptRecorded(options, record);
  runner::Session session(options, std::cout, std::cerr);
  if (!session.Start()) return static_cast<int>(runner::ExitCode::StartFailed);
  if (options.script.empty()) return static_cast<int>(session.RunUnscripted());
  return static_cast<int>(RunScriptFile(session, options.script));
}
