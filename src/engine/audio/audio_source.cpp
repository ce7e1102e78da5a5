/*
 * Tracks playback with clocks instead of reading it back from a sound device. Play restarts the
 * single main voice, PlayOneShot adds voices that overlap it, and Update advances them all and
 * drops the finished ones. Requests and pitch changes go to audio::Record with the source's own
 * volume; the listener's group volume enters only in effectiveVolume.
 */
#include <spdlog/fmt/fmt.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_state.h"
#include "platform/log.h"
#include "platform/registry.h"
#include "platform/time.h"

namespace engine {

namespace {
float OwnVolume(const AudioSource& source) {
  if (source.mute) return 0;
  return std::isfinite(source.volume) ? std::clamp(source.volume, 0.0f, 1.0f) : 1.0f;
}

std::string Where(const AudioSource& source) {
  return fmt::format("AudioSource on \"{}\"", source.gameObject().name());
}
}  // namespace

void AudioSource::Play() {
  if (!isActiveAndEnabled()) {
    log::Warning(fmt::format("{}: cannot play while disabled or hidden", Where(*this)));
    return;
  }
  if (!clip) {
    log::Warning(fmt::format("{}: Play without a clip", Where(*this)));
    return;
  }
  mainPlaying_ = true;
  mainElapsed_ = 0;
  // Copied at the start, so a later SetClipLength affects the next Play and not this one.
  mainLength_ = audio::ClipLength(clip);
  recordedPitch_ = pitch;
  audio::PlayRecord record{audio::Event::Play, gameObject().name(), clip.name, loop, priority, false, 0,
                           OwnVolume(*this), group, pitch};
  // Has to be set before Record, which reads it to decide whether the request counts as made while
  // paused.
  record.ignoresPause = ignoreListenerPause;
  audio::Record(std::move(record));
}

void AudioSource::PlayOneShot(const AudioClip& oneShot, float volumeScale) {
  if (!isActiveAndEnabled()) {
    log::Warning(fmt::format("{}: cannot play while disabled or hidden", Where(*this)));
    return;
  }
  if (!oneShot) {
    log::Warning(fmt::format("{}: PlayOneShot without a clip", Where(*this)));
    return;
  }
  oneShots_.push_back({oneShot, 0, audio::ClipLength(oneShot)});
  // The scale may exceed 1 to lift a quiet source: volume 0.4 with scale 2 gives 0.8, while 0.8
  // with scale 2 is capped at 1. Negative scales give 0.
  const float scale = std::isfinite(volumeScale) ? std::max(volumeScale, 0.0f) : 1.0f;
  audio::PlayRecord record{audio::Event::PlayOneShot, gameObject().name(), oneShot.name, false, priority, false, 0,
                           std::min(1.0f, OwnVolume(*this) * scale), group, 1};
  record.ignoresPause = ignoreListenerPause;
  audio::Record(std::move(record));
}

void AudioSource::Stop() {
  // Disabling a silent source therefore records nothing. A clip that runs out by itself leaves no
  // Stop record either.
  if (!isPlaying()) return;
  mainPlaying_ = false;
  mainElapsed_ = 0;
  oneShots_.clear();
  audio::Record({audio::Event::Stop, gameObject().name(), "", false, priority, false, 0, 1, group, 1});
}

float AudioSource::effectiveVolume() const { return OwnVolume(*this) * AudioListener::volume(group); }

bool AudioSource::isPlaying() const { return mainPlaying_ || !oneShots_.empty(); }

void AudioSource::OnEnable() {
  // Runs at every enable, not just the first; as OnDisable stops the source, the clip begins again
  // from 0. Testing the clip here avoids the warning in Play.
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Update() {
  // Compared with the last recorded pitch rather than the last frame's, so a slow drift is still
  // recorded once it adds up to kPitchStep. This stands before the pause check, so changes made
  // during a pause are recorded too.
  if (mainPlaying_ && std::isfinite(pitch) && std::abs(pitch - recordedPitch_) >= audio::kPitchStep) {
    recordedPitch_ = pitch;
    audio::Record({audio::Event::Pitch, gameObject().name(), clip.name, loop, priority, false, 0, OwnVolume(*this),
                   group, pitch});
  }
  if (AudioListener::pause() && !ignoreListenerPause) return;
  // Unscaled time keeps the clocks running when game time is slowed; pitch does not alter them.
  const float step = Time::unscaledDeltaTime();
  if (mainPlaying_) {
    mainElapsed_ += step;
    if (mainElapsed_ >= mainLength_) {
      // The overshoot is kept, even when one step spans several repeats: with length 2, an elapsed
      // 5 wraps to 3 and then 1.
      if (loop) {
        while (mainElapsed_ >= mainLength_) mainElapsed_ -= mainLength_;
      } else {
        mainPlaying_ = false;
        mainElapsed_ = 0;
      }
    }
  }
  for (Voice& voice : oneShots_) voice.elapsed += step;
  std::erase_if(oneShots_, [](const Voice& voice) { return voice.elapsed >= voice.length; });
}

void RegisterAudioTypes() {
  RegisterEnum<AudioGroup>("AudioGroup", {{"Effects", 0}, {"Music", 1}});
  RegisterComponent<AudioSource>("AudioSource")
      .Field("clip", &AudioSource::clip)
      .Field("loop", &AudioSource::loop)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Field("priority", &AudioSource::priority)
      .Field("volume", &AudioSource::volume)
      .Field("mute", &AudioSource::mute)
      .Field("group", &AudioSource::group)
      .Field("pitch", &AudioSource::pitch)
      .Field("ignoreListenerPause", &AudioSource::ignoreListenerPause)
      .Op("Play", &AudioSource::Play)
      .Op("Stop", &AudioSource::Stop);
}

}  // namespace engine
