#pragma once
// The desktop's sound: plays every request the audio output records through SDL2_mixer.
//
// Each source (by its object's name) has one main voice, which Play replaces, and any number of
// one-shots on top; Stop ends all of them. When every channel is busy, a new sound takes the
// channel of the least important one (the highest priority number, the oldest among equals),
// unless that one matters more than the new sound, which is then dropped. The global pause
// holds every channel; the music and effects volumes scale their channels at once.
//
// Clips are assets/audio/NAME.wav, loaded on first use. A looping main voice follows its
// source's pitch: a channel effect replaces the mixer's samples with the clip read at that
// rate (SDL2_mixer has no per-channel rate of its own); one-shots play at their own pitch.
//
// Without a sound device (no driver, no hardware) one warning is logged and everything is
// silently dropped. Tests use SDL's dummy driver (SDL_AUDIODRIVER=dummy).
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/backend.h"

struct Mix_Chunk;

namespace engine {

class SdlAudioDevice final : public AudioDevice {
 public:
  static constexpr int kChannels = 16;

  SdlAudioDevice() = default;
  ~SdlAudioDevice() override;
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

  // Opens the device; false (and one warning) when there is none. Submit opens it too.
  bool Open();
  bool opened() const { return opened_; }
  void Submit(const audio::PlayRecord& record) override;

  // What the device asked the mixer to play, in order: one entry per started voice.
  struct Started {
    std::string object;
    std::string clip;
    bool loop = false;
    int channel = -1;
    int mixerVolume = 0;  // 0..128, as handed to the mixer
  };
  const std::vector<Started>& started() const { return started_; }
  // The mixer's own state, for checks.
  bool ChannelPlaying(int channel) const;
  bool ChannelPaused(int channel) const;
  int ChannelVolume(int channel) const;
  // Channels now held by a source's voices (main first).
  std::vector<int> ChannelsOf(const std::string& object) const;
  // The pitch a looping main voice plays at; 1 for any other channel.
  float ChannelPitch(int channel) const;

  // Fills `outFrames` interleaved frames of `channels` samples from a looping clip of
  // `inFrames` frames, starting at `phase` (in clip frames) and stepping `pitch` clip frames
  // per output frame, with linear interpolation; `phase` is left where the next fill starts.
  static void ResampleLoop(int16_t* out, size_t outFrames, int channels, const int16_t* in, size_t inFrames,
                           double& phase, float pitch);

 private:
  struct Voice {
    std::string object;
    bool main = false;
    AudioGroup group = AudioGroup::Effects;
    float volume = 1;  // the source's own
    int priority = 128;
    long serial = 0;  // start order, to steal the oldest of equals
    bool ignoresPause = false;  // plays on through the global pause
  };
  // What the pitch effect of one looping channel reads; the audio thread uses it while the
  // effect is registered.
  struct PitchedLoop {
    const int16_t* samples = nullptr;
    size_t frames = 0;
    int channels = 2;  // of the mixer's output, which the clip was converted to
    double phase = 0;
    std::atomic<float> pitch{1};
  };
  static void PitchEffect(int channel, void* stream, int length, void* data);

  Mix_Chunk* Clip(const std::string& name);
  void Release(int channel);
  int PickChannel(int priority);
  void Start(const audio::PlayRecord& record, bool main);
  void StopObject(const std::string& object, bool mainOnly);
  int MixerVolume(const Voice& voice) const;
  void ForgetFinished();

  bool tried_ = false;
  bool opened_ = false;
  int outputChannels_ = 2;
  bool pitchable_ = false;  // the mixer's output is 16-bit, which the pitch effect writes
  float musicVolume_ = 1;
  float effectsVolume_ = 1;
  long serial_ = 0;
  std::map<std::string, Mix_Chunk*> clips_;              // nullptr: missing, reported once
  std::map<int, Voice> voices_;                          // by channel
  std::map<int, std::unique_ptr<PitchedLoop>> pitched_;  // by channel
  std::vector<Started> started_;
};

}  // namespace engine
