// The desktop's sound device against SDL's dummy driver: every request the audio output records
// reaches the mixer, and the mixer's own channel state follows it.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/backend/headless_backend.h"
#include "engine/backend/sdl_audio_device.h"
#include "engine/engine.h"
#include "platform/audio.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/paths.h"

namespace engine {
namespace {

// Headless frames and feed, with the SDL device as its sound.
class SoundBackend final : public Backend {
 public:
  std::string_view name() const override { return "headless+sound"; }
  bool Open(std::string& error) override { return headless.Open(error); }
  void PollEvents(BackendEvents& sink) override { headless.PollEvents(sink); }
  float BeginFrame() override { return headless.BeginFrame(); }
  void Present(const FrameView& view) override { headless.Present(view); }
  void EndFrame() override { headless.EndFrame(); }
  // The one call that is not passed on to the headless backend: the engine gets the SDL device for
  // its sound.
  AudioDevice& audio() override { return device; }

  HeadlessBackend headless;
  SdlAudioDevice device;
};

class SdlAudioDeviceTest : public ::testing::Test {
 protected:
  void Start(const char* driver = "dummy") {
    // SDL reads this variable when audio is initialized, so it has to be set before the engine and
    // its device exist.
    setenv("SDL_AUDIODRIVER", driver, 1);
    log::SetConsoleOutput(false);
    Paths::SetAssetsDir("");  // the game's own clips
    auto backend = std::make_unique<SoundBackend>();
    // Borrowed from the backend, which the engine owns from the next line on. It must not be used
    // after engine_ is reset.
    device_ = &backend->device;
    engine_ = std::make_unique<Engine>(std::move(backend));
  }
  void TearDown() override {
    // The engine goes first, so the device is closed while the paths and the driver setting it was
    // started with are still in place.
    engine_.reset();
    Paths::ResetForTests();
    log::SetConsoleOutput(true);
    unsetenv("SDL_AUDIODRIVER");
  }
  static AudioSource& Source(const std::string& name, const std::string& clip, AudioGroup group = AudioGroup::Effects) {
    GameObject* object = CreateGameObject(name);
    // Kept inactive until the fields are set, so that activation sees the finished source.
    object->SetActive(false);
    auto* source = object->AddComponent<AudioSource>();
    source->clip.name = clip;
    source->playOnAwake = false;
    source->group = group;
    object->SetActive(true);
    return *source;
  }

  LogCapture log_;
  SdlAudioDevice* device_ = nullptr;
  std::unique_ptr<Engine> engine_;
};

TEST_F(SdlAudioDeviceTest, TheRecordedHistoryIsWhatTheMixerWasAskedToPlay) {
  Start();
  AudioSource& music = Source("Music", "music_city", AudioGroup::Music);
  music.loop = true;
  music.volume = 0.5f;
  AudioSource& car = Source("Car", "engine_loop");
  car.loop = true;
  music.Play();
  car.Play();
  car.PlayOneShot(AudioClip{"horn"});
  car.PlayOneShot(AudioClip{"door_close"}, 0.5f);
  car.Play();  // replaces the engine note, keeps the one-shots
  ASSERT_TRUE(device_->opened());

  std::vector<std::string> recorded;
  for (const audio::PlayRecord& record : audio::History()) {
    // The history also holds stops, pauses and volume changes, while the device lists only the
    // sounds it started.
    if (record.event == audio::Event::Play || record.event == audio::Event::PlayOneShot) {
      recorded.push_back(record.object + " " + record.clip + (record.loop ? " loop" : ""));
    }
  }
  std::vector<std::string> played;
  for (const SdlAudioDevice::Started& started : device_->started()) {
    played.push_back(started.object + " " + started.clip + (started.loop ? " loop" : ""));
  }
  EXPECT_EQ(played, recorded);
  // The mixer's full volume is 128, so a source at 0.5 gives 64. Entry 3 is the door one-shot,
  // where the source is at full volume and the 0.5 comes from the call.
  EXPECT_EQ(device_->started()[0].mixerVolume, 64);
  EXPECT_EQ(device_->started()[3].mixerVolume, 64) << "a one-shot's volume scale";

  const std::vector<int> carChannels = device_->ChannelsOf("Car");
  // The car made four requests, but its second Play took the place of the first engine note: one
  // loop, the horn and the door remain.
  ASSERT_EQ(carChannels.size(), 3u) << "one engine note and two one-shots";
  const int musicChannel = device_->ChannelsOf("Music").at(0);

  AudioListener::set_volume(AudioGroup::Music, 0.4f);
  // Changing the group reaches a voice that is already playing: 0.5 * 0.4 * 128 is 25.6, which
  // rounds to 26.
  EXPECT_EQ(device_->ChannelVolume(musicChannel), static_cast<int>(std::lround(0.5 * 0.4 * 128)));
  EXPECT_EQ(device_->ChannelVolume(carChannels[0]), 128) << "effects keep their volume";

  AudioListener::set_pause(true);
  EXPECT_TRUE(device_->ChannelPaused(musicChannel));
  EXPECT_TRUE(device_->ChannelPaused(carChannels[0]));
  AudioListener::set_pause(false);
  EXPECT_FALSE(device_->ChannelPaused(musicChannel));
  EXPECT_TRUE(device_->ChannelPlaying(musicChannel));

  car.Stop();
  EXPECT_TRUE(device_->ChannelsOf("Car").empty());
  // The channel numbers were saved before the stop, because ChannelsOf no longer lists them
  // afterwards.
  for (int channel : carChannels) EXPECT_FALSE(device_->ChannelPlaying(channel)) << channel;
  EXPECT_TRUE(device_->ChannelPlaying(musicChannel));
}

TEST_F(SdlAudioDeviceTest, ALoopingVoiceFollowsItsSourcesPitch) {
  Start();
  AudioSource& engineNote = Source("Engine", "engine_loop");
  engineNote.loop = true;
  engineNote.pitch = 1.25f;
  engineNote.Play();
  const int channel = device_->ChannelsOf("Engine").at(0);
  EXPECT_FLOAT_EQ(device_->ChannelPitch(channel), 1.25f) << "the pitch it starts at";
  engineNote.pitch = 1.26f;  // below a step: not recorded
  // A changed pitch is picked up during a frame, so the test runs one after each change before it
  // looks at the channel.
  engine_->RunFrame();
  EXPECT_FLOAT_EQ(device_->ChannelPitch(channel), 1.25f);
  engineNote.pitch = 1.8f;
  engine_->RunFrame();
  EXPECT_FLOAT_EQ(device_->ChannelPitch(channel), 1.8f);
  // The jump to 1.8 is large enough to be recorded, whereas the move from 1.25 to 1.26 was not
  // passed on.
  EXPECT_EQ(audio::History().back().event, audio::Event::Pitch);
  EXPECT_FALSE(log_.Contains(LogLevel::Info, "pitch")) << "pitch changes are not logged";
  // Let the dummy driver's thread mix a few buffers through the pitch effect.
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  EXPECT_TRUE(device_->ChannelPlaying(channel));
  engineNote.Stop();
  EXPECT_FALSE(device_->ChannelPlaying(channel));
  EXPECT_FLOAT_EQ(device_->ChannelPitch(channel), 1) << "the effect went with the voice";
}

TEST(ResampleLoopTest, ReadsTheClipAtThePitchAndWrapsAround) {
  const std::vector<int16_t> clip = {0, 100, 200, 300};  // one channel, four frames
  struct Case {
    float pitch;
    double startPhase;
    std::vector<int16_t> out;
    double endPhase;
  };
  // The phase is a position in clip frames that advances by the pitch and wraps at 4. At pitch 0.5
  // from 2 the reads fall at 2, 2.5, 3 and 3.5: 250 is halfway between 200 and 300, and 150 is
  // halfway between the last sample and the first. A start beyond the end wraps too: 5 becomes 1,
  // so the output is 100, 200 and the phase ends at 3.
  for (const Case& c : std::vector<Case>{{1, 0, {0, 100, 200, 300, 0, 100}, 2},
                                         {2, 0, {0, 200, 0, 200}, 0},
                                         {0.5f, 2, {200, 250, 300, 150}, 0},
                                         {1, 5, {100, 200}, 3}}) {
    SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << " from " << c.startPhase);
    std::vector<int16_t> out(c.out.size());
    double phase = c.startPhase;
    // With one channel a frame is one sample, so the vector sizes serve as frame counts.
    SdlAudioDevice::ResampleLoop(out.data(), out.size(), 1, clip.data(), clip.size(), phase, c.pitch);
    EXPECT_EQ(out, c.out);
    EXPECT_DOUBLE_EQ(phase, c.endPhase);
  }
}

TEST_F(SdlAudioDeviceTest, AFullMixerGivesWayToMoreImportantSoundsOnly) {
  Start();
  AudioSource& crowd = Source("Crowd", "music_city");
  // One-shots do not replace each other, so this loop takes up all the mixer's channels with
  // sounds of equal priority.
  for (int i = 0; i < SdlAudioDevice::kChannels; ++i) crowd.PlayOneShot(AudioClip{"music_city"});
  ASSERT_EQ(device_->ChannelsOf("Crowd").size(), static_cast<size_t>(SdlAudioDevice::kChannels));
  const int oldest = device_->started().front().channel;

  AudioSource& unimportant = Source("Radio", "horn");
  // A lower number means more important: 200 ranks behind the crowd's default and is dropped,
  // while 0 below ranks ahead and takes a channel.
  unimportant.priority = 200;
  unimportant.PlayOneShot(AudioClip{"horn"});
  EXPECT_TRUE(device_->ChannelsOf("Radio").empty()) << "dropped: everything playing matters more";

  AudioSource& alarm = Source("Alarm", "crash");
  alarm.priority = 0;
  alarm.PlayOneShot(AudioClip{"crash"});
  ASSERT_EQ(device_->ChannelsOf("Alarm").size(), 1u);
  // The crowd's voices all have the same priority, so age decides, and the channel started first
  // is the one reused.
  EXPECT_EQ(device_->ChannelsOf("Alarm")[0], oldest) << "the oldest of the least important gives way";
  EXPECT_EQ(device_->ChannelsOf("Crowd").size(), static_cast<size_t>(SdlAudioDevice::kChannels - 1));
}

TEST_F(SdlAudioDeviceTest, WithoutADeviceOneWarningAndSilence) {
  // SDL knows no driver of this name, so opening the device fails.
  Start("no-such-driver");
  AudioSource& car = Source("Car", "horn");
  car.Play();
  car.PlayOneShot(AudioClip{"horn"});
  AudioListener::set_pause(true);
  EXPECT_FALSE(device_->opened());
  EXPECT_TRUE(device_->started().empty());
  // Two play requests and a pause reach the missing device, but the warning appears only once.
  EXPECT_EQ(log_.Count(LogLevel::Warning, "no sound device"), 1u);
  // The three records are the play, the one-shot and the pause.
  EXPECT_EQ(audio::History().size(), 3u) << "the record is kept all the same";
}

TEST_F(SdlAudioDeviceTest, AMissingClipIsReportedOnceAndPlaysNothing) {
  Start();
  AudioSource& source = Source("Car", "no_such_clip");
  source.Play();
  // Repeats the request to show that the warning is given once per clip and not once per play.
  source.Play();
  EXPECT_TRUE(device_->started().empty());
  EXPECT_EQ(log_.Count(LogLevel::Warning, "\"no_such_clip\" not playable"), 1u);
}

}  // namespace
}  // namespace engine
