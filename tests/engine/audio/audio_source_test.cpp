/*
 * Checks audio sources through the record that the audio layer keeps of plays, stops, pauses and
 * volume or pitch changes. Tests build sources with Source, let time pass with Seconds, and
 * compare the whole record, turned into text by Played, with an expected sequence. Clip lengths
 * are registered by hand in SetUp, so the moment a sound ends follows from the numbers in the
 * test. The pause and the record are shared by all sources of a runtime, and Restart begins again
 * with both cleared.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/time.h"
#include "support/engine_fixture.h"

namespace {

using engine::AudioClip;
using engine::AudioListener;
using engine::AudioSource;
using engine::audio::Event;

class AudioTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    StartRuntime();
    // The lengths are set after the runtime has started. The tests rely on them: a horn is over
    // after 0.5 seconds and music after 2.
    engine::audio::SetClipLength(AudioClip{"horn"}, 0.5f);
    engine::audio::SetClipLength(AudioClip{"music"}, 2);
  }

  AudioSource& Source(const std::string& name, const std::string& clip, bool playOnAwake = false) {
    engine::GameObject* object = engine::CreateGameObject(name);
    // The object stays inactive while its fields are filled in, so a source with playOnAwake set
    // starts on the final SetActive(true) with its clip already named. Adding the component to an
    // active object could start it before the clip is set.
    object->SetActive(false);
    auto* source = object->AddComponent<AudioSource>();
    source->clip.name = clip;
    source->playOnAwake = playOnAwake;
    object->SetActive(true);
    return *source;
  }

  // "event object clip" lines of the record, for whole-sequence checks.
  static std::vector<std::string> Played() {
    std::vector<std::string> out;
    for (const auto& record : engine::audio::History()) {
      // Indexed by the numeric value of Event, so the order of these words must match the order of
      // the enumerators. A new enumerator needs a word here too, or the lookup runs past the end.
      const char* kinds[] = {"play", "once", "stop", "pause", "resume", "volume", "pitch"};
      std::string line = kinds[static_cast<int>(record.event)];
      if (!record.object.empty()) line += " " + record.object;
      if (!record.clip.empty()) line += " " + record.clip;
      if (record.whilePaused) line += " (paused)";
      out.push_back(line);
    }
    return out;
  }
};

TEST_F(AudioTest, AClipPlaysForItsLengthUnlessItLoops) {
  struct Case {
    bool loop;
    bool playingAfterThreeSeconds;
  };
  // The music lasts 2 seconds: at 1.5 both sources are playing, and at 3 the single one has ended
  // while the looped one is in its second pass.
  for (const Case& c : {Case{false, false}, Case{true, true}}) {
    SCOPED_TRACE(c.loop);
    AudioSource& source = Source(c.loop ? "looped" : "single", "music");
    source.loop = c.loop;
    source.Play();
    Seconds(1.5f);
    EXPECT_TRUE(source.isPlaying());
    Seconds(1.5f);
    EXPECT_EQ(source.isPlaying(), c.playingAfterThreeSeconds);
  }
  EXPECT_EQ(Played(), (std::vector<std::string>{"play single music", "play looped music"}));
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Info, "Audio: \"looped\" plays \"music\" looping"));
  EXPECT_EQ(engine::audio::History()[1].loop, true);
}

TEST_F(AudioTest, OneShotsPlayOnTopAndStopEndsEverything) {
  // The source has no clip of its own, which does not matter to one-shots because they bring
  // theirs.
  AudioSource& source = Source("fx", "");
  source.PlayOneShot(AudioClip{"horn"});
  source.PlayOneShot(AudioClip{"horn"});
  EXPECT_TRUE(source.isPlaying());
  EXPECT_EQ(engine::audio::PlayCount("horn"), 2);
  // Longer than the 0.5 second horn, so both one-shots are over and isPlaying, which counts them
  // as well, turns false.
  Seconds(0.6f);
  EXPECT_FALSE(source.isPlaying());

  source.clip.name = "music";
  source.Play();
  source.PlayOneShot(AudioClip{"horn"});
  // Ends the music and the one-shot together, and leaves a single "stop" record for both.
  source.Stop();
  EXPECT_FALSE(source.isPlaying());
  source.Stop();  // nothing playing: not recorded again
  EXPECT_EQ(Played(), (std::vector<std::string>{"once fx horn", "once fx horn", "play fx music",
                                                "once fx horn", "stop fx"}));
}

TEST_F(AudioTest, PlayWhenShownPlaysEachTimeTheObjectIsShownAndStopsWhenHidden) {
  // Created with playOnAwake set, so the first of the three plays happens inside Source. The
  // second comes from showing the object again and the third from enabling the component again;
  // disabling stops the sound just as hiding does.
  AudioSource& alarm = Source("alarm", "siren", true);
  alarm.loop = true;
  EXPECT_TRUE(alarm.isPlaying());
  alarm.gameObject().SetActive(false);
  EXPECT_FALSE(alarm.isPlaying());
  alarm.gameObject().SetActive(true);
  alarm.set_enabled(false);
  alarm.set_enabled(true);
  EXPECT_EQ(engine::audio::PlayCount("siren"), 3);
  EXPECT_EQ(Played(), (std::vector<std::string>{"play alarm siren", "stop alarm", "play alarm siren",
                                                "stop alarm", "play alarm siren"}));
}

TEST_F(AudioTest, TheGlobalPauseHoldsEverySoundUntilResumed) {
  AudioSource& music = Source("bgm", "music");
  music.Play();
  AudioListener::set_pause(true);
  AudioListener::set_pause(true);  // already paused: no second record
  // A sound requested during the pause is still accepted and recorded, with a mark that it came
  // while paused.
  Source("fx", "").PlayOneShot(AudioClip{"horn"});
  // Far longer than the 2 second clip, so the music would have ended if its clock had kept
  // running.
  Seconds(5);
  EXPECT_TRUE(music.isPlaying());  // held, not ended
  EXPECT_FLOAT_EQ(music.time(), 0);

  AudioListener::set_pause(false);
  EXPECT_FALSE(AudioListener::pause());
  Seconds(1);
  // The position moves in frame steps, hence the tolerance around 1 second.
  EXPECT_NEAR(music.time(), 1, 0.02);
  EXPECT_EQ(Played(), (std::vector<std::string>{"play bgm music", "pause", "once fx horn (paused)",
                                                "resume"}));
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Info, "Audio: paused"));
}

TEST_F(AudioTest, SoundRunsOnWhileTimeIsFrozen) {
  AudioSource& music = Source("bgm", "music");
  music.Play();
  engine::Time::set_timeScale(0);
  // With the time scale at 0 the 2 second clip still ends within 2.5 seconds, so playback must
  // follow unscaled time.
  Seconds(2.5f);
  EXPECT_FALSE(music.isPlaying());
  engine::Time::set_timeScale(1);
}

TEST_F(AudioTest, RequestsThatCannotPlayWarnAndAreNotRecorded) {
  AudioSource& silent = Source("silent", "");
  silent.Play();
  silent.PlayOneShot(AudioClip{});
  AudioSource& hidden = Source("hidden", "music");
  hidden.gameObject().SetActive(false);
  hidden.Play();
  EXPECT_TRUE(engine::audio::History().empty());
  // One warning each for Play without a clip, PlayOneShot with an empty clip, and Play on a hidden
  // object.
  EXPECT_EQ(log_.Count(engine::LogLevel::Warning, "AudioSource on \""), 3u);
}

TEST_F(AudioTest, ANewRuntimeStartsUnpausedWithAnEmptyRecord) {
  Source("bgm", "music").Play();
  AudioListener::set_pause(true);
  Restart();
  EXPECT_FALSE(AudioListener::pause());
  EXPECT_TRUE(engine::audio::History().empty());
}

TEST_F(AudioTest, SourcesComeFromSceneFiles) {
  WriteProject({"Main"});
  WriteScene("Main", engine::Json::parse(R"([
    {"name": "SFXController", "components": [
      {"type": "AudioSource", "clip": "music", "loop": true, "priority": 40}]},
    {"name": "quiet", "components": [
      {"type": "AudioSource", "clip": "horn", "playOnAwake": false}]}
  ])"));
  // SetUp has already started a runtime, so a new one is needed after the project and scene files
  // are written.
  Restart();
  ASSERT_TRUE(runtime().LoadSceneImmediately("Main"));
  // The first source does not mention playOnAwake and plays on load, so the default is on; "quiet"
  // turns it off and leaves no record.
  ASSERT_EQ(Played(), (std::vector<std::string>{"play SFXController music"}));
  EXPECT_EQ(engine::audio::History()[0].priority, 40);
  EXPECT_TRUE(engine::audio::History()[0].loop);
}

TEST_F(AudioTest, GroupVolumesScaleTheirSourcesAndChangesAreRecorded) {
  AudioSource& music = Source("Music", "music");
  music.group = engine::AudioGroup::Music;
  music.volume = 0.5f;
  AudioSource& horn = Source("Car", "horn");
  AudioListener::set_volume(engine::AudioGroup::Music, 0.4f);
  AudioListener::set_volume(engine::AudioGroup::Music, 0.4f);  // no change, no record
  // The value is held to 1, which the group already has, so the sequence below shows just one
  // "volume" line.
  AudioListener::set_volume(engine::AudioGroup::Effects, 7);   // held to 1: no change either
  music.Play();
  horn.PlayOneShot(AudioClip{"horn"}, 0.5f);
  horn.mute = true;
  horn.PlayOneShot(AudioClip{"horn"});

  // The source's 0.5 times the group's 0.4 gives 0.2.
  EXPECT_FLOAT_EQ(music.effectiveVolume(), 0.2f);
  EXPECT_FLOAT_EQ(horn.effectiveVolume(), 0);
  EXPECT_EQ(Played(), (std::vector<std::string>{"volume Music", "play Music music", "once Car horn", "once Car horn"}));
  const auto& history = engine::audio::History();
  EXPECT_FLOAT_EQ(history[0].volume, 0.4f);
  EXPECT_FLOAT_EQ(history[1].volume, 0.5f) << "a record holds the source's own volume";
  EXPECT_EQ(history[1].group, engine::AudioGroup::Music);
  EXPECT_FLOAT_EQ(history[2].volume, 0.5f);
  // A muted one-shot still enters the record, with volume 0 instead of being left out.
  EXPECT_FLOAT_EQ(history[3].volume, 0) << "muted";
}

}  // namespace
