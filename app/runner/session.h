#pragma once
// A headless run: the engine on the headless backend (fixed frame time, no window), driven
// by a scenario script.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include <functional>

#include "engine/backend/headless_backend.h"
#include "engine/engine.h"
#include "runner/pad_controls.h"
#include "engine/render/ui_pointer_router.h"
#include "engine/services/controller_input.h"

namespace runner {

struct Options {
  std::string scene;        // empty: build position 0
  std::string script;       // a file, - for standard input, or empty: no script
  std::string dataDir;      // empty: the XDG default
  std::string configDir;
  std::string assetsDir;
  uint64_t seed = 1;
  double maxSeconds = 3600;  // unscaled seconds of play before the run is cut off
  bool offline = false;      // no network from before the first scene on (`network on` undoes it)
  float frameTime = 1.0f / 60.0f;
  // Wraps the headless feed at the event seam (recording, replay); none: the feed itself.
  std::function<std::unique_ptr<engine::Backend>(std::unique_ptr<engine::Backend>)> wrapBackend;
};

enum class ExitCode { Ok = 0, ScriptError = 2, TimeLimit = 3, StartFailed = 4 };

// Makes the backend of a run that is not headless (the desktop window). The script feed is
// the headless backend whose queue the script commands fill; the made backend delivers it.
using BackendFactory = std::function<std::unique_ptr<engine::Backend>(engine::HeadlessBackend& scriptFeed)>;

class Session {
 public:
  Session(Options options, std::ostream& out, std::ostream& err, const BackendFactory& makeBackend = {});
  ~Session();

  // Acquires the backend's window and devices; false, with one line in `error`, when it cannot
  // run here. Headless runs always can.
  bool OpenBackend(std::string& error);
  // Loads the first scene; false when there is none to load.
  bool Start();
  ExitCode RunScript(std::istream& script, const std::string& scriptName);
  // With no script: frames until --max-seconds or until the game quits.
  ExitCode RunUnscripted();

  // Longer script lines are refused, so an endless stream cannot fill memory.
  static constexpr std::size_t kMaxLineLength = 4096;

  // Runs frames until `seconds` of unscaled time have passed (or the run must stop).
  void RunSeconds(double seconds);
  void RunFrames(long count);
  bool stopped() const { return stopped_; }
  // Called after every frame (state hashing for recordings and replays).
  void set_frameObserver(std::function<void()> observer) { frameObserver_ = std::move(observer); }
  void RequestStop() { stopped_ = true; }

  engine::Runtime& runtime() { return engine_->runtime(); }
  engine::Engine& engine() { return *engine_; }
  // The script feeds input and the network through the backend, as a front end would.
  engine::HeadlessBackend& backend() { return *backend_; }
  // The driving controls as a pad on that feed.
  PadControls& pad() { return pad_; }
  // Pointer and touch events onto the UI's buttons, laid out for `screenSize` (the window's
  // drawable size, or the reference size headless).
  engine::UiPointerRouter& pointerRouter() { return pointerRouter_; }
  void set_screenSize(std::function<engine::Vec2()> screenSize) { screenSize_ = std::move(screenSize); }
  std::ostream& out() { return out_; }
  const Options& options() const { return options_; }

 private:
  bool StepFrame();

  Options options_;
  std::ostream& out_;
  std::ostream& err_;
  std::unique_ptr<engine::HeadlessBackend> scriptFeed_;  // when the engine runs another backend
  engine::HeadlessBackend* backend_ = nullptr;  // owned by engine_ or scriptFeed_
  std::function<engine::Vec2()> screenSize_;
  engine::UiPointerRouter pointerRouter_;
  engine::ControllerInput controllerInput_;
  std::unique_ptr<engine::Engine> engine_;
  PadControls pad_;
  std::function<void()> frameObserver_;
  bool stopped_ = false;
  bool timeLimitHit_ = false;
};

}  // namespace runner
