#include "engine/backend/sdl_audio_device.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <spdlog/fmt/fmt.h>

#include <algorithm>
#include <cmath>

#include "platform/log.h"
#include "platform/paths.h"

namespace engine {

namespace {
constexpr int kRate = 22050;  // the clips' rate; the mixer converts anything else
}  // namespace

SdlAudioDevice::~SdlAudioDevice() {
  if (!opened_) return;
  Mix_HaltChannel(-1);
  for (auto& [name, chunk] : clips_) {
    if (chunk) Mix_FreeChunk(chunk);
  }
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioDevice::Open() {
  if (tried_) return opened_;
  tried_ = true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log::Warning(fmt::format("Audio: no sound device ({}); playing silently", SDL_GetError()));
    return false;
  }
  if (Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, 1024) != 0) {
    log::Warning(fmt::format("Audio: no sound device ({}); playing silently", Mix_GetError()));
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Mix_AllocateChannels(kChannels);
  opened_ = true;
  return true;
}

Mix_Chunk* SdlAudioDevice::Clip(const std::string& name) {
  const auto found = clips_.find(name);
  if (found != clips_.end()) return found->second;
  const std::string path = Paths::AssetsDir() + "/audio/" + name + ".wav";
  Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
  if (!chunk) log::Warning(fmt::format("Audio: clip \"{}\" not playable from {} ({})", name, path, Mix_GetError()));
  clips_[name] = chunk;
  return chunk;
}

void SdlAudioDevice::ForgetFinished() {
  std::erase_if(voices_, [](const auto& entry) { return Mix_Playing(entry.first) == 0; });
}

int SdlAudioDevice::PickChannel(int priority) {
  ForgetFinished();
  for (int channel = 0; channel < kChannels; ++channel) {
    if (!voices_.contains(channel) && Mix_Playing(channel) == 0) return channel;
  }
  // Every channel is busy: the least important voice, the oldest among equals.
  const auto victim = std::max_element(voices_.begin(), voices_.end(), [](const auto& a, const auto& b) {
    if (a.second.priority != b.second.priority) return a.second.priority < b.second.priority;
    return a.second.serial > b.second.serial;
  });
  if (victim == voices_.end() || victim->second.priority < priority) return -1;
  const int channel = victim->first;
  Mix_HaltChannel(channel);
  voices_.erase(victim);
  return channel;
}

int SdlAudioDevice::MixerVolume(const Voice& voice) const {
  const float group = voice.group == AudioGroup::Music ? musicVolume_ : effectsVolume_;
  return static_cast<int>(std::lround(std::clamp(voice.volume * group, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

void SdlAudioDevice::Start(const audio::PlayRecord& record, bool main) {
  if (main) StopObject(record.object, true);  // Play replaces the source's main voice
  Mix_Chunk* chunk = Clip(record.clip);
  if (!chunk) return;
  const int channel = PickChannel(record.priority);
  if (channel < 0) return;  // every channel holds something more important
  Voice voice{record.object, main, record.group, record.volume, record.priority, ++serial_};
  const int volume = MixerVolume(voice);
  Mix_Volume(channel, volume);
  if (Mix_PlayChannel(channel, chunk, main && record.loop ? -1 : 0) < 0) {
    log::Warning(fmt::format("Audio: \"{}\" could not start \"{}\" ({})", record.object, record.clip, Mix_GetError()));
    return;
  }
  if (record.whilePaused) Mix_Pause(channel);
  voices_[channel] = std::move(voice);
  started_.push_back({record.object, record.clip, main && record.loop, channel, volume});
}

void SdlAudioDevice::StopObject(const std::string& object, bool mainOnly) {
  for (auto it = voices_.begin(); it != voices_.end();) {
    if (it->second.object == object && (!mainOnly || it->second.main)) {
      Mix_HaltChannel(it->first);
      it = voices_.erase(it);
    } else {
      ++it;
    }
  }
}

void SdlAudioDevice::Submit(const audio::PlayRecord& record) {
  if (!Open()) return;
  switch (record.event) {
    case audio::Event::Play: Start(record, true); break;
    case audio::Event::PlayOneShot: Start(record, false); break;
    case audio::Event::Stop: StopObject(record.object, false); break;
    case audio::Event::Pause: Mix_Pause(-1); break;
    case audio::Event::Resume: Mix_Resume(-1); break;
    case audio::Event::Volume:
      (record.group == AudioGroup::Music ? musicVolume_ : effectsVolume_) = record.volume;
      for (const auto& [channel, voice] : voices_) {
        if (voice.group == record.group) Mix_Volume(channel, MixerVolume(voice));
      }
      break;
  }
}

bool SdlAudioDevice::ChannelPlaying(int channel) const { return opened_ && Mix_Playing(channel) != 0; }

bool SdlAudioDevice::ChannelPaused(int channel) const { return opened_ && Mix_Paused(channel) != 0; }

int SdlAudioDevice::ChannelVolume(int channel) const { return opened_ ? Mix_Volume(channel, -1) : 0; }

std::vector<int> SdlAudioDevice::ChannelsOf(const std::string& object) const {
  std::vector<int> out;
  for (const auto& [channel, voice] : voices_) {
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
