#pragma once
// A headless run: the engine with no window, a fixed frame time, and a scenario script.
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "platform/input.h"

namespace runner {

struct Options {
  std::string scene;        // empty: build position 0
  std::string script = "-"; // a file, or - for standard input
  std::string dataDir;      // empty: the XDG default
  std::string configDir;
  std::string assetsDir;
  uint64_t seed = 1;
  double maxSeconds = 3600;  // unscaled seconds of play before the run is cut off
  float frameTime = 1.0f / 60.0f;
};

enum class ExitCode { Ok = 0, ScriptError = 2, TimeLimit = 3, StartFailed = 4 };

// What a window adds to a run: it sees every frame after it ran, and takes the pointer taps
// and keys of scripts through its own event queue, as if a player had made them. A headless
// run has none.
class FrontEnd {
 public:
  virtual ~FrontEnd() = default;
  virtual void AfterFrame() = 0;
  // A tap at window point (x, y): pressed before the next frame, released before the one after.
  virtual void Tap(float x, float y) = 0;
  virtual void Key(engine::KeyCode key, bool down) = 0;
};

class Session {
 public:
  Session(Options options, std::ostream& out, std::ostream& err);
  ~Session();

  // Loads the first scene; false when there is none to load.
  bool Start();
  ExitCode RunScript(std::istream& script, const std::string& scriptName);

  // Runs frames until `seconds` of unscaled time have passed (or the run must stop).
  void RunSeconds(double seconds);
  void RunFrames(long count);
  // One frame of `deltaTime` seconds, for a front end on the wall clock; false once stopped.
  bool RunFrame(float deltaTime);
  void SetFrontEnd(FrontEnd* frontEnd) { frontEnd_ = frontEnd; }
  FrontEnd* frontEnd() const { return frontEnd_; }
  bool stopped() const { return stopped_; }
  void RequestStop() { stopped_ = true; }

  engine::Runtime& runtime() { return *runtime_; }
  std::ostream& out() { return out_; }
  const Options& options() const { return options_; }

 private:
  bool StepFrame(float deltaTime);

  Options options_;
  std::ostream& out_;
  std::ostream& err_;
  std::unique_ptr<engine::Runtime> runtime_;
  bool stopped_ = false;
  bool timeLimitHit_ = false;
  FrontEnd* frontEnd_ = nullptr;
};

}  // namespace runner
