/*
 * Collects audio requests and keeps the listener's global settings. AudioSource and the
 * AudioListener setters pass their requests to Record, which stamps, logs, submits and stores
 * them; History and PlayCount read the result. Pause, volumes and history belong to the current
 * engine, but clip lengths sit in a process-wide table and outlive it.
 */
#include <spdlog/fmt/fmt.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/audio/audio_state.h"
#include "engine/core/runtime.h"
#include "engine/engine.h"
#include "platform/log.h"
#include "platform/time.h"

namespace engine {

namespace audio {
namespace {
// Keyed by clip name, so two clips with the same name share one length.
std::map<std::string, float, std::less<>>& Lengths() {
  static std::map<std::string, float, std::less<>> lengths;
  return lengths;
}

// A looping play during a pause reads: Audio: "Car" plays "Horn" looping (paused). An empty result
// tells Record to log nothing.
std::string LogText(const PlayRecord& record) {
  const char* paused = record.whilePaused ? " (paused)" : "";
  switch (record.event) {
    case Event::Play:
      return fmt::format("Audio: \"{}\" plays \"{}\"{}{}", record.object, record.clip,
                         record.loop ? " looping" : "", paused);
    case Event::PlayOneShot:
      return fmt::format("Audio: \"{}\" plays \"{}\" once{}", record.object, record.clip, paused);
    case Event::Stop: return fmt::format("Audio: \"{}\" stops", record.object);
    case Event::Pause: return "Audio: paused";
    case Event::Resume: return "Audio: resumed";
    // A volume record has no clip; set_volume puts the group name in that field.
    case Event::Volume: return fmt::format("Audio: {} volume {:.2f}", record.clip, record.volume);
    case Event::Pitch: return "";
  }
  return "Audio";
}
}  // namespace

OutputState& Output() {
  if (Engine* current = Engine::Current()) return current->audioOutput();
  static OutputState none;  // no engine: nothing is kept
  // Cleared on each call, so a pause or volume set without an engine is gone at the next read.
  none = OutputState{};
  return none;
}

void Record(PlayRecord record) {
  OutputState& output = Output();
  // Sources that ignore the pause are not marked, and neither is Resume.
  record.whilePaused = output.paused && record.event != Event::Resume && !record.ignoresPause;
  record.frame = Runtime::Current() ? Runtime::Current()->frameCount() : 0;
  if (const std::string line = LogText(record); !line.empty()) log::Info(line);
  // Submit must come before the push_back below, which moves the record away.
  if (Engine* current = Engine::Current()) current->backend().audio().Submit(record);
  output.history.push_back(std::move(record));
}

std::string_view GroupName(AudioGroup group) { return group == AudioGroup::Music ? "Music" : "Effects"; }

const std::vector<PlayRecord>& History() { return Output().history; }

void ClearHistory() { Output().history.clear(); }

int PlayCount(std::string_view clip) {
  const auto& history = Output().history;
  // A looping clip counts once per Play, since its repeats add no record.
  return static_cast<int>(std::count_if(history.begin(), history.end(), [clip](const PlayRecord& r) {
    return (r.event == Event::Play || r.event == Event::PlayOneShot) && r.clip == clip;
  }));
}

void SetClipLength(const AudioClip& clip, float seconds) {
  if (!clip) return;
  // Lengths must stay above 0: the wrapping loop in AudioSource::Update subtracts the length until
  // it fits, and would never end with 0.
  if (!std::isfinite(seconds) || seconds <= 0) {
    log::Warning(fmt::format("Audio clip \"{}\": length {} is not above 0; kept at {}",
                             clip.name, seconds, ClipLength(clip)));
    return;
  }
  Lengths()[clip.name] = seconds;
}

float ClipLength(const AudioClip& clip) {
  const auto found = Lengths().find(clip.name);
  return found == Lengths().end() ? kDefaultClipSeconds : found->second;
}

}  // namespace audio

bool AudioListener::pause() { return audio::Output().paused; }

void AudioListener::set_pause(bool paused) {
  audio::OutputState& output = audio::Output();
  if (output.paused == paused) return;
  if (paused) {
    // Recorded before the flag is set, otherwise Record would mark the pause itself as made while
    // paused.
    audio::Record({audio::Event::Pause, "", "", false, 0, false, 0, 1, AudioGroup::Effects, 1});
    output.paused = true;
  } else {
    output.paused = false;
    audio::Record({audio::Event::Resume, "", "", false, 0, false, 0, 1, AudioGroup::Effects, 1});
  }
}

float AudioListener::volume(AudioGroup group) {
  const audio::OutputState& output = audio::Output();
  return group == AudioGroup::Music ? output.musicVolume : output.effectsVolume;
}

void AudioListener::set_volume(AudioGroup group, float volume) {
  // 1.5 becomes 1, -0.2 becomes 0 and NaN becomes 1. The comparison below uses this clamped value,
  // so setting 1.5 on a group already at 1 records nothing.
  const float clamped = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
  audio::OutputState& output = audio::Output();
  float& stored = group == AudioGroup::Music ? output.musicVolume : output.effectsVolume;
  if (stored == clamped) return;
  stored = clamped;
  audio::Record({audio::Event::Volume, "", std::string(audio::GroupName(group)), false, 0, false, 0, clamped,
                 group, 1});
}

}  // namespace engine
