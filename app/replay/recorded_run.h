#pragma once
// Recording a headless session and playing one back. A session is recorded at the backend
// seam (every event the engine was handed, by frame) and hashed after every frame; a replay
// feeds the same events into a fresh engine that starts from the same files, seed and level,
// and stops at the first step whose state differs.
#include <iosfwd>
#include <string>

#include "engine/backend/input_tap.h"
#include "replay/replay_file.h"
#include "runner/session.h"

namespace replay {

// Two fresh folders (data and config) for one session, removed with this object.
class SessionFolders {
 public:
  SessionFolders();
  ~SessionFolders();
  SessionFolders(const SessionFolders&) = delete;
  SessionFolders& operator=(const SessionFolders&) = delete;
  const std::string& data() const { return data_; }
  const std::string& config() const { return config_; }

 private:
  std::string root_, data_, config_;
};

// The process ready for a session from `start`: the game-state singletons and the save
// record afresh, the start's files written into the folders (or removed).
void PrepareStart(const SessionStart& start, const std::string& dataDir, const std::string& configDir);
// Once the session is made (its preferences read): the start's level and level-set mode.
void ApplyStart(const SessionStart& start);
// The files a session in these folders begins with.
void ReadStartFiles(SessionStart& start, const std::string& dataDir, const std::string& configDir);

// Records one session: attach before the session is made, observe once it is.
class Recorder {
 public:
  void Attach(runner::Options& options);
  void Observe(runner::Session& session);
  // What was recorded; call while the session still stands.
  RecordedSession Take(const SessionStart& start, float frameTime);

 private:
  engine::RecordingBackend* backend_ = nullptr;  // owned by the session's engine
  RecordedSession hashes_;
  long framesPerSecond_ = 60;
};

// Plays a whole file back: refused (exit 6) when its content hash is not this build's,
// diverged (exit 5) at the first differing step, which is reported on `err`; 0 when every
// step and second matched.
int ReplayFileRun(const std::string& path, const runner::Options& base, std::ostream& out, std::ostream& err);

// One session; false with `report` naming the first differing step.
bool ReplayOne(const RecordedSession& session, const runner::Options& base, std::ostream& out, std::string& report);

}  // namespace replay
