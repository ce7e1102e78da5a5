#pragma once
// What the audio output keeps: the global pause and the record of requests. The engine object
// owns it, so a new engine starts unpaused with an empty record.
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
// Appends a record (frame and pause flag filled in), logs it and hands it to the backend's
// audio device.
void Record(PlayRecord record);

}  // namespace engine::audio
