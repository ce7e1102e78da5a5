#pragma once
// What the headless audio output keeps: the global pause and the record of requests. It
// belongs to the running runtime, so a new runtime starts unpaused with an empty record.
#include <vector>

#include "platform/audio.h"

namespace engine::audio {

struct OutputState {
  bool paused = false;
  float musicVolume = 1;
  float effectsVolume = 1;
  std::vector<PlayRecord> history;
};

OutputState& Output();
// Appends a record (frame and pause flag filled in) and logs it.
void Record(PlayRecord record);

}  // namespace engine::audio
