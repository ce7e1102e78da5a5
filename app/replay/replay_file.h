#pragma once
// A replay file: the content hash of the build that made it, and one entry per engine session
// (an autopilot run of separate levels makes several). Each session holds what it started
// from, the input of every frame, a step hash per frame and a SHA-256 state hash per second.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/backend/input_recording.h"

namespace replay {

struct SessionStart {
  uint64_t seed = 1;
  std::string scene;                 // the first scene; empty: build position 0
  int32_t level = 0;                 // the level the gameplay scene runs; 0: as the game has it
  int32_t dayNight = -1;             // the level-set mode preference; -1: as stored
  std::optional<std::string> save;   // the save file and the preference file the run began
  std::optional<std::string> prefs;  // with; none: no file
};

struct RecordedSession {
  SessionStart start;
  float frameTime = 1.0f / 60.0f;
  long frames = 0;
  std::vector<engine::StampedInput> inputs;
  std::vector<uint64_t> steps;       // after frame 1, 2, ...
  std::vector<std::string> seconds;  // after every second of frames
};

struct ReplayFile {
  std::string content;
  std::vector<RecordedSession> sessions;
};

bool WriteReplayFile(const std::string& path, const ReplayFile& file, std::string& error);
bool ReadReplayFile(const std::string& path, ReplayFile& file, std::string& error);

}  // namespace replay
