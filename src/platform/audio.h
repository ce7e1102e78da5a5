#pragma once
// Sound: audio sources on scene objects play clips (asset references); one global pause holds
// every sound, and two group volumes (music, effects) scale them. Every request is recorded,
// for tests, the runner and the sound device, and logged as an info line.
//
// Sounds run on unscaled time (a time scale of 0 does not stop them); the global pause does.
// A clip plays for its length (audio::SetClipLength, else kDefaultClipSeconds) unless it
// loops.
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets.h"
#include "platform/behaviour.h"

namespace engine {

// Which volume setting a source follows: the music volume or the effects volume.
enum class AudioGroup { Effects, Music };

class AudioSource final : public Behaviour {
 public:
  AudioClip clip;
  bool loop = false;
  // Plays `clip` each time the source becomes enabled and active (its object shown).
  bool playOnAwake = true;
  int priority = 128;  // 0 highest, 256 lowest
  float volume = 1;
  bool mute = false;
  AudioGroup group = AudioGroup::Effects;
  float pitch = 1;  // playback speed factor; the engine sound follows the car's speed
  // Heard through the global pause (the phone's ring, which rings while the game's sound is held).
  bool ignoreListenerPause = false;

  // What the source is heard at now: its volume times its group's volume, 0 when muted.
  float effectiveVolume() const;

  // Starts `clip` from the beginning, replacing what the source played with Play before.
  void Play();
  // Plays a clip once on top of whatever the source plays; Stop ends it too.
  void PlayOneShot(const AudioClip& oneShot, float volumeScale = 1);
  void Stop();
  // Playing, also while the global pause holds it.
  bool isPlaying() const;
  // Seconds into the clip started with Play.
  float time() const { return mainPlaying_ ? mainElapsed_ : 0; }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  struct Voice {
    AudioClip clip;
    float elapsed = 0;
    float length = 0;
  };
  bool mainPlaying_ = false;
  float recordedPitch_ = 1;
  float mainElapsed_ = 0;
  float mainLength_ = 0;
  std::vector<Voice> oneShots_;
};

// The listener owns the global pause and the two group volumes (0..1, 1 at start).
class AudioListener {
 public:
  static bool pause();
  static void set_pause(bool paused);
  static float volume(AudioGroup group);
  // Clamped to 0..1; a change is recorded.
  static void set_volume(AudioGroup group, float volume);
};

namespace audio {

inline constexpr float kDefaultClipSeconds = 1;

// Volume: a group volume changed (clip holds the group's name, "Music" or "Effects").
// Pitch: a playing source's pitch moved by a step or more; recorded but not logged, as it
// changes with the car's speed.
enum class Event { Play, PlayOneShot, Stop, Pause, Resume, Volume, Pitch };

struct PlayRecord {
  Event event = Event::Play;
  std::string object;  // the source's object; empty for the global pause and group volumes
  std::string clip;    // empty for Stop, Pause and Resume
  bool loop = false;
  int priority = 128;
  bool whilePaused = false;  // requested while the global pause held the sound
  long frame = 0;
  // Play and PlayOneShot: the source's own volume (times the one-shot's scale, 0 when muted),
  // heard at that times its group's volume; Volume: the group's new volume.
  float volume = 1;
  AudioGroup group = AudioGroup::Effects;
  float pitch = 1;  // Play and Pitch: the source's pitch
  bool ignoresPause = false;  // Play and PlayOneShot: heard through the global pause
};

inline constexpr float kPitchStep = 0.02f;  // smaller pitch changes are not recorded

std::string_view GroupName(AudioGroup group);

// Everything since the runtime started (or since ClearHistory), in order.
const std::vector<PlayRecord>& History();
void ClearHistory();
// Plays and one-shots of a clip so far.
int PlayCount(std::string_view clip);

void SetClipLength(const AudioClip& clip, float seconds);
float ClipLength(const AudioClip& clip);

}  // namespace audio

// Registers AudioSource.
void RegisterAudioTypes();

}  // namespace engine
