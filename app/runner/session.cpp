/*
 * Sets up one run of the game and steps it to its end. The constructor prepares paths, settings,
 * backend and engine; Start then loads the first scene, and RunScript or RunUnscripted carries the
 * run from there. Script commands call back into RunSeconds and RunFrames, which advance through
 * StepFrame. StepFrame enforces the time limit and notices a quit; once stopped_ is set it runs no
 * further frame, and the script loop ends as well.
 */
#include "runner/session.h"

#include <cmath>
#include <istream>
#include <limits>
#include <ostream>
#include <spdlog/fmt/fmt.h>

#include "game/game_module.h"
#include "platform/app.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/settings.h"
#include "runner/command_table.h"

namespace runner {

Session::Session(Options options, std::ostream& out, std::ostream& err, const BackendFactory& makeBackend)
    : options_(std::move(options)),
      out_(out),
      err_(err),
      pointerRouter_([this] {
        return screenSize_ ? screenSize_() : engine::Vec2{engine::kUiReferenceWidth, engine::kUiReferenceHeight};
      }) {
  // The directories are set before the two reloads, so that these can use the chosen places. An
  // empty option leaves its path as it was.
  if (!options_.dataDir.empty()) engine::Paths::SetDataDir(options_.dataDir);
  if (!options_.configDir.empty()) engine::Paths::SetConfigDir(options_.configDir);
  if (!options_.assetsDir.empty()) engine::Paths::SetAssetsDir(options_.assetsDir);
  engine::Settings::Reload();
  engine::Prefs::Reload();
  engine::Random::Seed(options_.seed);
  std::unique_ptr<engine::Backend> backend;
  // In both branches backend_ is a plain pointer to the headless backend that commands queue their
  // input on. With a factory, the session owns that feed and the factory's backend is built around
  // it; without one, ownership passes on towards the engine.
  if (makeBackend) {
    scriptFeed_ = std::make_unique<engine::HeadlessBackend>(options_.frameTime);
    backend_ = scriptFeed_.get();
    backend = makeBackend(*scriptFeed_);
  } else {
    auto headless = std::make_unique<engine::HeadlessBackend>(options_.frameTime);
    backend_ = headless.get();
    backend = std::move(headless);
  }
  if (options_.offline) backend_->SetReachability(engine::NetworkReachability::NotReachable);
  engine_ = std::make_unique<engine::Engine>(options_.wrapBackend ? options_.wrapBackend(std::move(backend))
                                                                  : std::move(backend));
  // The listeners capture this, so the session must stay at one address for as long as the engine
  // lives.
  engine_->set_pointerListener(
      [this](const engine::PointerEvent& event) { pointerRouter_.OnPointer(engine_->runtime(), event); });
  // The runner's own pad (scripts, the autopilot) drives exactly; any other is a player's.
  engine_->set_controllerListener([this](const engine::ControllerEvent& event) {
    if (!pad_.OnEvent(event)) controllerInput_.OnController(event);
  });
  game::RegisterTypes();
}

Session::~Session() {
  // Preferences are written while the engine still exists. The engine is then destroyed here in
  // the body, while the feed, the pad and the router that it or its listeners may use are still
  // alive.
  engine::Prefs::Flush();
  engine_.reset();
}

bool Session::OpenBackend(std::string& error) { return engine_->backend().Open(error); }

bool Session::Start() {
  engine::Runtime& runtime = engine_->runtime();
  std::string scene = options_.scene;
  if (scene.empty()) {
    if (runtime.buildList().empty()) {
      err_ << "curbside: the build list is empty; nothing to run\n";
      return false;
    }
    scene = runtime.buildList().front();
  }
  // What the backend already holds (the network) is in place before the first scene wakes.
  engine_->PollEvents();
  if (!runtime.LoadSceneImmediately(scene)) {
    err_ << "curbside: cannot load scene \"" << scene << "\"\n";
    return false;
  }
  return true;
}

bool Session::StepFrame() {
  if (stopped_) return false;
  // The small margin absorbs rounding in summed frame times. Ten steps of 0.1 add up to
  // 0.9999999999999999, which would otherwise let an eleventh frame start under a limit of 1.
  if (engine_->runtime().unscaledTime() + 1e-9 >= options_.maxSeconds) {
    if (!timeLimitHit_) err_ << fmt::format("curbside: stopped at --max-seconds {}\n", options_.maxSeconds);
    timeLimitHit_ = true;
    stopped_ = true;
    return false;
  }
  engine_->RunFrame();
  // The observer also sees the frame in which the game asks to quit, since that request is checked
  // after it.
  if (frameObserver_) frameObserver_();
  if (engine::Application::QuitRequested()) {
    engine::log::Info("Application quit");
    stopped_ = true;
  }
  return !stopped_;
}

void Session::RunSeconds(double seconds) {
  // Count frames rather than add floats, so "wait 4" is the same number of frames every run.
  // A wait longer than any run lasts until the run stops.
  const double frames = std::round(seconds / backend_->frameTime());
  // With a frame time of 0.02, a wait of 4 is 200 frames and a wait of 0.009 rounds to none. Huge
  // counts are replaced before the cast, because converting a double that long cannot hold is
  // undefined.
  RunFrames(frames >= 1e18 ? std::numeric_limits<long>::max() : static_cast<long>(frames));
}

// Returns Ok even when the time limit ends the run, since without a script that is an ordinary way
// to finish.
ExitCode Session::RunUnscripted() {
  err_ << fmt::format("curbside: no --script given; running until --max-seconds {} or a quit\n", options_.maxSeconds);
  RunFrames(std::numeric_limits<long>::max());
  out_.flush();
  return ExitCode::Ok;
}

namespace {

// A blank line is Line with empty text; End means nothing was left to read. After TooLong the rest
// of the line is still in the stream, so the caller must not go on reading.
enum class LineRead { Line, End, TooLong, Failed };

// One line, at most `limit` characters, without its line break.
LineRead ReadLine(std::istream& in, std::string& line, std::size_t limit) {
  line.clear();
  std::istream::int_type c;
  while ((c = in.get()) != std::istream::traits_type::eof()) {
    if (c == '\n') return LineRead::Line;
    // Tested before the character is added, so a line of exactly the limit is accepted.
    if (line.size() >= limit) return LineRead::TooLong;
    line.push_back(static_cast<char>(c));
  }
  if (in.bad()) return LineRead::Failed;
  // A last line without a line break still counts as a line.
  return line.empty() ? LineRead::End : LineRead::Line;
}

}  // namespace

void Session::RunFrames(long count) {
  for (long i = 0; i < count && StepFrame(); ++i) {
  }
}

ExitCode Session::RunScript(std::istream& script, const std::string& scriptName) {
  std::string line;
  int number = 0;
  while (!stopped_) {
    const LineRead read = ReadLine(script, line, kMaxLineLength);
    if (read == LineRead::End) break;
    // Counted before any check, blank and comment lines included, so messages give the line's true
    // place in the script, starting from 1.
    ++number;
    if (read == LineRead::Failed) {
      err_ << fmt::format("{}:{}: the script cannot be read\n", scriptName, number);
      return ExitCode::ScriptError;
    }
    if (read == LineRead::TooLong) {
      err_ << fmt::format("{}:{}: line longer than {} characters\n", scriptName, number, kMaxLineLength);
      return ExitCode::ScriptError;
    }
    Args words;
    std::string error;
    if (!SplitWords(line, words, error)) {
      err_ << fmt::format("{}:{}: {}\n", scriptName, number, error);
      return ExitCode::ScriptError;
    }
    if (words.empty()) continue;
    const Command* command = FindCommand(words[0]);
    if (!command) {
      err_ << fmt::format("{}:{}: unknown command \"{}\"\n", scriptName, number, words[0]);
      return ExitCode::ScriptError;
    }
    const Args args(words.begin() + 1, words.end());
    // This check is what lets command bodies index their required arguments directly.
    if (static_cast<int>(args.size()) < command->minArgs || static_cast<int>(args.size()) > command->maxArgs) {
      err_ << fmt::format("{}:{}: usage: {}\n", scriptName, number, command->usage);
      return ExitCode::ScriptError;
    }
    if (!command->run(*this, args, error)) {
      err_ << fmt::format("{}:{}: {}: {}\n", scriptName, number, words[0], error);
      return ExitCode::ScriptError;
    }
  }
  out_.flush();
  // A quit ends with Ok; only reaching the time limit changes the code, even if it happened during
  // the script's last command.
  return timeLimitHit_ ? ExitCode::TimeLimit : ExitCode::Ok;
}

}  // namespace runner
