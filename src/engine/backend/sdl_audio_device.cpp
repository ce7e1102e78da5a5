/*
 * Turns play records into SDL2_mixer calls. Submit opens the device on first use and dispatches by
 * event; Start fetches the clip, gets a channel from PickChannel and notes the voice in voices_,
 * plus a PitchedLoop in pitched_ when the clip loops. Both maps are keyed by mixer channel, and
 * Release halts a channel before it drops its entries. The mixer's audio thread runs PitchEffect
 * on the PitchedLoop, and the atomic pitch is the one value that changes hands while it runs.
 * Ended voices are not reported by a callback: they stay in voices_ until ForgetFinished runs at
 * the next channel pick.
 */
#include "engine/backend/sdl_audio_device.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>
#include <spdlog/fmt/fmt.h>

#include <algorithm>
#include <cmath>

#include "platform/log.h"
#include "platform/paths.h"

namespace engine {

namespace {
constexpr int kRate = 22050;  // the clips' rate; the mixer converts anything else

void IgnoreAlsaMessage(const char* /*file*/, int /*line*/, const char* /*function*/, int /*error*/,
                       const char* /*format*/, ...) {}

// ALSA writes its own lines to standard error when it finds no card; SDL reports the same
// failure back, and the one warning below carries it. SDL loads the library itself, so the
// handler is set on that same library through the loader, which keeps it loaded.
void QuietAlsa() {
  void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
  if (!alsa) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&IgnoreAlsaMessage);
}
}  // namespace

SdlAudioDevice::~SdlAudioDevice() {
  if (!opened_) return;
  // The audio thread may read a PitchedLoop and the samples of its chunk as long as an effect is
  // registered. So channels are halted and effects removed first, then the loops go, then the
  // chunks, and the mixer closes last.
  Mix_HaltChannel(-1);
  for (int channel = 0; channel < kChannels; ++channel) Mix_UnregisterAllEffects(channel);
  pitched_.clear();
  for (auto& [name, chunk] : clips_) {
    if (chunk) Mix_FreeChunk(chunk);
  }
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioDevice::Open() {
  // One attempt per object: a failed open is remembered, so later records are dropped without a
  // new attempt or a second warning.
  if (tried_) return opened_;
  tried_ = true;
  QuietAlsa();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log::Warning(fmt::format("Audio: no sound device ({}); playing silently", SDL_GetError()));
    return false;
  }
  if (Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, 1024) != 0) {
    log::Warning(fmt::format("Audio: no sound device ({}); playing silently", Mix_GetError()));
    // The destructor returns early when opened_ is false, so the subsystem has to be given back
    // here.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Mix_AllocateChannels(kChannels);
  int frequency = 0;
  Uint16 format = 0;
  // The mixer may have opened with something other than the request. The pitch effect needs the
  // real channel count and computes on int16_t, so with another sample format pitchable_ stays
  // false and loops keep their own pitch.
  if (Mix_QuerySpec(&frequency, &format, &outputChannels_) != 0) pitchable_ = format == AUDIO_S16SYS;
  opened_ = true;
  return true;
}

// Needs an open mixer, because Mix_LoadWAV converts the file to the output's format. The chunk
// stays in clips_ until the destructor, which lets a PitchedLoop point straight into its samples.
Mix_Chunk* SdlAudioDevice::Clip(const std::string& name) {
  const auto found = clips_.find(name);
  if (found != clips_.end()) return found->second;
  const std::string path = Paths::AssetsDir() + "/audio/" + name + ".wav";
  Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
  if (!chunk) log::Warning(fmt::format("Audio: clip \"{}\" not playable from {} ({})", name, path, Mix_GetError()));
  clips_[name] = chunk;
  return chunk;
}

void SdlAudioDevice::ResampleLoop(int16_t* out, size_t outFrames, int channels, const int16_t* in, size_t inFrames,
                                  double& phase, float pitch) {
  if (inFrames == 0 || channels <= 0) return;
  const double step = std::isfinite(pitch) && pitch > 0 ? pitch : 1.0;
  const double length = static_cast<double>(inFrames);
  // Brings any starting phase into 0 up to, but not including, inFrames, so that first is a valid
  // index.
  phase = std::fmod(std::max(phase, 0.0), length);
  for (size_t frame = 0; frame < outFrames; ++frame) {
    const auto first = static_cast<size_t>(phase);
    // The last frame blends into frame 0, which keeps the loop's seam smooth.
    const size_t second = first + 1 < inFrames ? first + 1 : 0;
    const double blend = phase - static_cast<double>(first);
    for (int c = 0; c < channels; ++c) {
      const double a = in[first * static_cast<size_t>(channels) + static_cast<size_t>(c)];
      const double b = in[second * static_cast<size_t>(channels) + static_cast<size_t>(c)];
      out[frame * static_cast<size_t>(channels) + static_cast<size_t>(c)] =
          static_cast<int16_t>(std::lround(a + (b - a) * blend));
    }
    phase += step;
    // A remainder rather than one subtraction: with a short clip a single step can pass its end
    // several times.
    if (phase >= length) phase = std::fmod(phase, length);
  }
}

// Runs on the mixer's audio thread. The length is in bytes: 4096 bytes of 16-bit stereo are 1024
// frames. Once phase is nonzero, even pitch 1 goes through ResampleLoop, since the mixer's own
// position no longer matches the loop's.
void SdlAudioDevice::PitchEffect(int /*channel*/, void* stream, int length, void* data) {
  auto* loop = static_cast<PitchedLoop*>(data);
  const float pitch = loop->pitch.load(std::memory_order_relaxed);
  if (pitch == 1.0f && loop->phase == 0) return;  // at its own pitch from the start: the mixer's samples are right
  const size_t frames = static_cast<size_t>(length) / sizeof(int16_t) / static_cast<size_t>(loop->channels);
  ResampleLoop(static_cast<int16_t*>(stream), frames, loop->channels, loop->samples, loop->frames, loop->phase, pitch);
}

void SdlAudioDevice::Release(int channel) {
  Mix_HaltChannel(channel);  // under the mixer's lock: no effect runs after this
  // The effect holds a raw pointer to the PitchedLoop, so it is removed before the entry that owns
  // the loop is erased.
  Mix_UnregisterAllEffects(channel);
  pitched_.erase(channel);
  voices_.erase(channel);
}

void SdlAudioDevice::ForgetFinished() {
  for (auto it = voices_.begin(); it != voices_.end();) {
    const int channel = it->first;
    // Release erases this channel's entry, so the iterator moves on first. A paused channel still
    // counts as playing and is kept.
    ++it;
    if (Mix_Playing(channel) == 0) Release(channel);
  }
}

int SdlAudioDevice::PickChannel(int priority) {
  ForgetFinished();
  for (int channel = 0; channel < kChannels; ++channel) {
    if (!voices_.contains(channel) && Mix_Playing(channel) == 0) return channel;
  }
  // Every channel is busy: the least important voice, the oldest among equals.
  const auto victim = std::max_element(voices_.begin(), voices_.end(), [](const auto& a, const auto& b) {
    // The maximum is the voice to give up: a higher number ranks above a lower one, and among
    // equals the smaller serial does. Of two voices at 128 with serials 5 and 9, the one with 5
    // goes.
    if (a.second.priority != b.second.priority) return a.second.priority < b.second.priority;
    return a.second.serial > b.second.serial;
  });
  // A new sound of priority 128 takes the channel of a voice at 200 or 128, but gets -1 against
  // one at 100.
  if (victim == voices_.end() || victim->second.priority < priority) return -1;
  const int channel = victim->first;
  Release(channel);
  return channel;
}

int SdlAudioDevice::MixerVolume(const Voice& voice) const {
  const float group = voice.group == AudioGroup::Music ? musicVolume_ : effectsVolume_;
  // The product is clamped, not its factors: 0.5 * 0.5 gives 32 of 128, and a source at 2 under a
  // group at 0.5 still reaches 128.
  return static_cast<int>(std::lround(std::clamp(voice.volume * group, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

void SdlAudioDevice::Start(const audio::PlayRecord& record, bool main) {
  if (main) StopObject(record.object, true);  // Play replaces the source's main voice
  Mix_Chunk* chunk = Clip(record.clip);
  if (!chunk) return;
  const int channel = PickChannel(record.priority);
  if (channel < 0) return;  // every channel holds something more important
  Voice voice{record.object, main, record.group, record.volume, record.priority, ++serial_};
  voice.ignoresPause = record.ignoresPause;
  const int volume = MixerVolume(voice);
  Mix_Volume(channel, volume);
  // One-shots play once even if their record asks for a loop; the -1 below means repeat without
  // end.
  const bool looping = main && record.loop;
  if (Mix_PlayChannel(channel, chunk, looping ? -1 : 0) < 0) {
    log::Warning(fmt::format("Audio: \"{}\" could not start \"{}\" ({})", record.object, record.clip, Mix_GetError()));
    return;
  }
  if (looping && pitchable_) {
    auto loop = std::make_unique<PitchedLoop>();
    // The clip was converted to the output's format on loading, so with pitchable_ set its bytes
    // can be read as interleaved int16_t frames.
    loop->samples = reinterpret_cast<const int16_t*>(chunk->abuf);
    loop->channels = std::max(outputChannels_, 1);
    loop->frames = chunk->alen / sizeof(int16_t) / static_cast<size_t>(loop->channels);
    loop->pitch.store(std::isfinite(record.pitch) && record.pitch > 0 ? record.pitch : 1.0f);
    // Nonzero means registered. The map then takes ownership, and moving the unique_ptr leaves the
    // address that the effect holds unchanged.
    if (Mix_RegisterEffect(channel, &PitchEffect, nullptr, loop.get()) != 0) pitched_[channel] = std::move(loop);
  }
  // An earlier Mix_Pause(-1) does not reach a sound started later, so this one is paused by
  // itself.
  if (record.whilePaused) Mix_Pause(channel);
  voices_[channel] = std::move(voice);
  started_.push_back({record.object, record.clip, main && record.loop, channel, volume});
}

void SdlAudioDevice::StopObject(const std::string& object, bool mainOnly) {
  for (auto it = voices_.begin(); it != voices_.end();) {
    const int channel = it->first;
    const bool stops = it->second.object == object && (!mainOnly || it->second.main);
    ++it;
    if (stops) Release(channel);
  }
}

void SdlAudioDevice::Submit(const audio::PlayRecord& record) {
  if (!Open()) return;
  switch (record.event) {
    case audio::Event::Play: Start(record, true); break;
    case audio::Event::PlayOneShot: Start(record, false); break;
    case audio::Event::Stop: StopObject(record.object, false); break;
    case audio::Event::Pause:
      // Holds everything, then lets the voices that ignore the pause run on.
      Mix_Pause(-1);
      for (const auto& [channel, voice] : voices_) {
        if (voice.ignoresPause) Mix_Resume(channel);
      }
      break;
    case audio::Event::Resume: Mix_Resume(-1); break;
    case audio::Event::Pitch:
      for (const auto& [channel, voice] : voices_) {
        // Only looping main voices have an entry here. The audio thread picks up the new pitch at
        // its next buffer.
        const auto loop = pitched_.find(channel);
        if (voice.main && voice.object == record.object && loop != pitched_.end()) {
          loop->second->pitch.store(std::isfinite(record.pitch) && record.pitch > 0 ? record.pitch : 1.0f);
        }
      }
      break;
    case audio::Event::Volume:
      (record.group == AudioGroup::Music ? musicVolume_ : effectsVolume_) = record.volume;
      // The group's volume is stored before this loop because MixerVolume reads it; voices started
      // later use it too.
      for (const auto& [channel, voice] : voices_) {
        if (voice.group == record.group) Mix_Volume(channel, MixerVolume(voice));
      }
      break;
  }
}

float SdlAudioDevice::ChannelPitch(int channel) const {
  const auto loop = pitched_.find(channel);
  return loop == pitched_.end() ? 1.0f : loop->second->pitch.load();
}

bool SdlAudioDevice::ChannelPlaying(int channel) const { return opened_ && Mix_Playing(channel) != 0; }

bool SdlAudioDevice::ChannelPaused(int channel) const { return opened_ && Mix_Paused(channel) != 0; }

// Passing -1 asks the mixer for the volume without changing it.
int SdlAudioDevice::ChannelVolume(int channel) const { return opened_ ? Mix_Volume(channel, -1) : 0; }

std::vector<int> SdlAudioDevice::ChannelsOf(const std::string& object) const {
  std::vector<int> out;
  for (const auto& [channel, voice] : voices_) {
    // Ended voices can linger in voices_, hence the question to the mixer.
    if (voice.object != object || Mix_Playing(channel) == 0) continue;
    if (voice.main) {
      out.insert(out.begin(), channel);
    } else {
      out.push_back(channel);
    }
  }
  return out;
}

}  // namespace engine
