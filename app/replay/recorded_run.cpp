/*
 * Records a session and plays recordings back to check them. Recorder wraps the engine's backend
 * to collect input and hashes the state after each frame; Take joins both into a RecordedSession.
 * ReplayOne rebuilds the start in temporary folders, swaps in a backend that supplies the recorded
 * input, and compares hashes frame by frame. ReplayFileRun does this for each session of a file
 * until one fails. Order matters on both sides: start files and the backend wrapper must be in
 * place before the session is made, and ApplyStart and the frame observer follow once it exists.
 */
#include "replay/recorded_run.h"

#include <spdlog/fmt/fmt.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <sstream>

#include "game/game_module.h"
#include "platform/digest.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/prefs.h"
#include "replay/content_hash.h"
#include "replay/state_hash.h"
#include "state/game_manager.h"
#include "state/preference_keys.h"

namespace replay {

namespace {
constexpr const char* kSaveFile = "SavedGame.json";
constexpr const char* kPrefsFile = "prefs.json";

std::string Join(const std::string& dir, const char* name) { return dir + "/" + name; }

// No text means the file must not exist, so one left in the folder by an earlier session is
// deleted and cannot leak into this one. An empty text still writes an empty file.
void PutFile(const std::string& path, const std::optional<std::string>& text) {
  if (text) {
    engine::files::WriteAllText(path, *text);
  } else {
    engine::files::Delete(path);
  }
}

std::optional<std::string> GetFile(const std::string& path) {
  return engine::files::Exists(path) ? engine::files::ReadAllText(path) : std::nullopt;
}

// Rounds to whole frames: a frame time of 1/60 gives 60, and 0.03 gives 33. The floor of 1 matters
// for frame times above two seconds, which would round to 0 and make the callers' modulo divide by
// zero.
long FramesPerSecond(float frameTime) { return std::max(1L, std::lround(1.0 / frameTime)); }
}  // namespace

SessionFolders::SessionFolders() {
  std::string pattern = (std::filesystem::temp_directory_path() / "curbside-run-XXXXXX").string();
  // mkdtemp writes the unique name over the X's in place, which is why the pattern is a mutable
  // string.
  if (::mkdtemp(pattern.data())) root_ = pattern;
  data_ = root_ + "/data";
  config_ = root_ + "/config";
  std::error_code error;
  std::filesystem::create_directories(data_, error);
  std::filesystem::create_directories(config_, error);
}

SessionFolders::~SessionFolders() {
  std::error_code error;
  if (!root_.empty()) std::filesystem::remove_all(root_, error);
}

void PrepareStart(const SessionStart& start, const std::string& dataDir, const std::string& configDir) {
  game::ResetForNewRun();
  PutFile(Join(dataDir, kSaveFile), start.save);
  PutFile(Join(configDir, kPrefsFile), start.prefs);
}

void ApplyStart(const SessionStart& start) {
  // A level of 0 and a dayNight of -1 mean "leave as is", so each value is set only when the start
  // names one.
  if (start.level > 0) GameManager::Instance().CurrentLevel = start.level;
  if (start.dayNight >= 0) {
    pref_keys::DayNight.Set(start.dayNight);
    engine::Prefs::Flush();
  }
}

void ReadStartFiles(SessionStart& start, const std::string& dataDir, const std::string& configDir) {
  start.save = GetFile(Join(dataDir, kSaveFile));
  start.prefs = GetFile(Join(configDir, kPrefsFile));
}

void Recorder::Attach(runner::Options& options) {
  framesPerSecond_ = FramesPerSecond(options.frameTime);
  hashes_ = {};
  // The lambda holds this recorder's address, so the recorder must stay in place until the session
  // has made its backend. The raw pointer is taken before ownership moves on to the engine.
  options.wrapBackend = [this](std::unique_ptr<engine::Backend> inner) {
    auto recording = std::make_unique<engine::RecordingBackend>(std::move(inner));
    backend_ = recording.get();
    return std::unique_ptr<engine::Backend>(std::move(recording));
  };
}

void Recorder::Observe(runner::Session& session) {
  session.set_frameObserver([this] {
    // One snapshot serves both hashes. At 60 frames per second every step gets a step hash, and
    // steps 60, 120 and so on also get a SHA-256.
    const std::string bytes = StateBytes();
    hashes_.steps.push_back(StepHash(bytes));
    if (static_cast<long>(hashes_.steps.size()) % framesPerSecond_ == 0) {
      hashes_.seconds.push_back(engine::digest::Sha256Hex(bytes));
    }
  });
}

RecordedSession Recorder::Take(const SessionStart& start, float frameTime) {
  RecordedSession session = std::move(hashes_);
  // A moved-from object has no promised content, so the hashes are reset explicitly before the
  // recorder is used again.
  hashes_ = {};
  session.start = start;
  session.frameTime = frameTime;
  // Frames and inputs live in the backend, which the engine destroys with itself; that is why Take
  // needs the session alive. If no backend was wrapped, frames stays 0 and inputs empty.
  if (backend_) {
    session.frames = backend_->framesBegun();
    session.inputs = backend_->inputs();
  }
  return session;
}

bool ReplayOne(const RecordedSession& recorded, const runner::Options& base, std::ostream& out, std::string& report) {
  SessionFolders folders;
  PrepareStart(recorded.start, folders.data(), folders.config());
  runner::Options options = base;
  options.dataDir = folders.data();
  options.configDir = folders.config();
  options.scene = recorded.start.scene;
  options.seed = recorded.start.seed;
  options.frameTime = recorded.frameTime;
  // The limit is the recorded running time plus 60 seconds: 3600 frames at 1/60 s give about 120.
  // The cast keeps the product in double precision.
  options.maxSeconds = recorded.frames * static_cast<double>(recorded.frameTime) + 60;
  // The recording is captured by reference and must outlive the making of the session's backend.
  options.wrapBackend = [&recorded](std::unique_ptr<engine::Backend> inner) {
    return std::unique_ptr<engine::Backend>(std::make_unique<engine::ReplayBackend>(std::move(inner), recorded.inputs));
  };
  std::ostringstream quiet;
  runner::Session session(options, out, quiet);
  ApplyStart(recorded.start);
  const long perSecond = FramesPerSecond(recorded.frameTime);
  long step = 0;
  bool diverged = false;
  session.set_frameObserver([&] {
    // Once a difference is found, later frames are ignored, so the report keeps naming the first
    // one.
    if (diverged) return;
    const std::string bytes = StateBytes();
    const uint64_t hash = StepHash(bytes);
    ++step;
    // Steps count from 1 and the vector from 0. A step past the end of the recorded hashes is not
    // compared here; a wrong total is caught after the run.
    const bool stepKnown = step <= static_cast<long>(recorded.steps.size());
    if (stepKnown && hash != recorded.steps[step - 1]) {
      report = fmt::format("first differing step: {} ({:.2f} s): state {:016x}, recorded {:016x}", step,
                           step * static_cast<double>(recorded.frameTime), hash, recorded.steps[step - 1]);
      diverged = true;
    } else if (step % perSecond == 0 && step / perSecond <= static_cast<long>(recorded.seconds.size()) &&
               engine::digest::Sha256Hex(bytes) != recorded.seconds[step / perSecond - 1]) {
      report = fmt::format("first differing step: {} ({:.2f} s): the state hash of second {} differs", step,
                           step * static_cast<double>(recorded.frameTime), step / perSecond);
      diverged = true;
    }
    if (diverged) session.RequestStop();
  });
  if (!session.Start()) {
    report = "the first scene could not be loaded";
    return false;
  }
  session.RunFrames(recorded.frames);
  // A divergence ends the run early, so the step count only means something when none was found.
  if (!diverged && step != recorded.frames) {
    report = fmt::format("the replay ran {} steps, the recording {}", step, recorded.frames);
    return false;
  }
  return !diverged;
}

int ReplayFileRun(const std::string& path, const runner::Options& base, std::ostream& out, std::ostream& err) {
  ReplayFile file;
  std::string error;
  // An unreadable or malformed file gives exit code 2, apart from the codes for refused and
  // diverged replays.
  if (!ReadReplayFile(path, file, error)) {
    err << "curbside: " << error << "\n";
    return 2;
  }
  // The content check comes before any session runs, since other assets or another program could
  // differ for reasons that have nothing to do with the recording.
  const std::string content = ContentHash(base.assetsDir.empty() ? engine::Paths::AssetsDir() : base.assetsDir);
  if (file.content != content) {
    err << fmt::format(
        "curbside: replay refused: {} was recorded on content {}, this build and its assets are {}; "
        "replays only play back on the build that made them\n",
        path, file.content, content);
    return 6;
  }
  long steps = 0;
  for (size_t i = 0; i < file.sessions.size(); ++i) {
    std::string report;
    if (!ReplayOne(file.sessions[i], base, out, report)) {
      err << fmt::format("curbside: replay diverged in session {} of {}: {}\n", i + 1, file.sessions.size(), report);
      // The first session that fails ends the run; later ones are not played.
      return 5;
    }
    steps += file.sessions[i].frames;
  }
  err << fmt::format("curbside: replay matched: {} sessions, {} steps, {} state hashes\n", file.sessions.size(), steps,
                     [&] {
                       // Only the per-second hashes are counted as state hashes; the step total is
                       // printed separately.
                       size_t n = 0;
                       for (const auto& s : file.sessions) n += s.seconds.size();
                       return n;
                     }());
  return 0;
}

}  // namespace replay
