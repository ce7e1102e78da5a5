#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <sstream>

#include "engine/render/ui_draw_list.h"
#include "game/game_module.h"
#include "gameplay/krt_game_controller.h"
#include "gameplay/phone_ringer.h"
#include "gameplay/selection_controller.h"
#include "gameplay/world/road_map.h"
#include "packs/vehicles/engine_sound.h"
#include "packs/vehicles/vehicle_control.h"
#include "platform/app.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "sdk/analytics/analytics_sdk.h"
#include "state/game_manager.h"
#include "state/save_data.h"
#include "support/runner_fixture.h"

namespace {

// What a player meets on the game's own scenes: pausing, leaving, loading and the outcome.
class ShippedScenesTest : public testing_support::RunnerTest {
 protected:
  void SetUp() override {
    options_.assetsDir = CURBSIDE_ASSETS_DIR;
    game::ResetForNewRun();
  }
  void TearDown() override {
    game::ResetForNewRun();
  }
  // Runs `script` from `scene` at `level`, then `check` while the session still stands.
  runner::ExitCode Play(const char* scene, int level, const std::string& script,
                        std::function<void()> check = [] {}) {
    options_.scene = scene;
    GameManager::ResetForNewRun();
    // The level is chosen after the reset, which would otherwise discard it, and before Run,
    // because the scene reads it when it starts.
    GameManager::Instance().CurrentLevel = level;
    check_ = std::move(check);
    return Run(script);
  }
  // check_ has to be set before a script runs, since calling an empty std::function throws. Play
  // sees to that with a default that does nothing.
  void AfterScript(runner::Session&) override { check_(); }
  // A path with no object reads as not shown, just like an inactive object.
  static bool Shown(const char* path) {
    engine::GameObject* object = engine::GameObject::Find(path);
    return object && object->activeInHierarchy();
  }
  // Looks through the log gathered so far, so a loop clears the log first to keep an earlier case
  // from answering for the current one.
  bool Refused() const { return log_.Contains(engine::LogLevel::Warning, "not clicked"); }
  // The event list carries over from one play to the next, so callers take a count beforehand and
  // compare the difference.
  static int Count(sdk::analytics::ProgressionStatus status) {
    const auto& events = sdk::analytics::Events();
    return static_cast<int>(std::count_if(events.begin(), events.end(), [&](const auto& e) { return e.status == status; }));
  }

  // What a player hears of a source now: it plays, and the global pause does not hold it.
  static bool Heard(const engine::AudioSource* source) {
    return source && source->isPlaying() && (!engine::AudioListener::pause() || source->ignoreListenerPause);
  }
  static bool EngineHeard() {
    for (const vehicles::EngineSound* sound : engine::FindObjectsOfType<vehicles::EngineSound>()) {
      if (Heard(sound->source.get())) return true;
    }
    return false;
  }
  // The middle of a UI object on the headless 1280x720 screen, as a `tap` command.
  static std::string TapOn(const char* path) {
    const engine::GameObject* object = engine::GameObject::Find(path);
    if (!object) return "# no " + std::string(path) + "\n";
    const engine::UiRect r = engine::LayoutRect(*object, {1280, 720});
    return "tap " + std::to_string(static_cast<int>(r.x + r.width / 2)) + " " +
           std::to_string(static_cast<int>(r.y + r.height / 2)) + "\n";
  }

  std::function<void()> check_;
};

TEST_F(ShippedScenesTest, EveryGameplayPanelOpensAndLeadsBackIntoTheLevel) {
  for (const char* scene : {"GamePlay", "GamePlayNight"}) {
    SCOPED_TRACE(scene);
    log_.Clear();
    // Help and the exit dialogue are each opened from the pause menu and closed back to it, so the
    // escape key at the end finds the pause menu and resumes the level. A frame passes between key
    // down and key up so that the game can see the press.
    ASSERT_EQ(Play(scene, 16,
                   "frames 2\nclick Canvas/Pause\n"
                   "click Canvas/PauseMenu/Help\nclick Canvas/HelpScreen/Close\n"
                   "click Canvas/PauseMenu/Exit\nclick Canvas/GameExit/No\n"
                   "key escape down\nframes 1\nkey escape up\nframes 1\n",
                   [] {
                     EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f) << "the back key resumed the level";
                     for (const char* panel : {"Canvas/PauseMenu", "Canvas/HelpScreen", "Canvas/GameExit"}) {
                       EXPECT_FALSE(Shown(panel)) << panel;
                     }
                   }),
              runner::ExitCode::Ok)
        << err_.str();
    EXPECT_FALSE(Refused()) << out_.str();

    // Resume by its control, then win: the panel appears.
    ASSERT_EQ(Play(scene, 16, "frames 2\nclick Canvas/Pause\nwait 1\nclick Canvas/PauseMenu/Resume\ntask\ntask\nwait 4\n",
                   [] { EXPECT_TRUE(Shown("Canvas/LevelComplete")); }),
              runner::ExitCode::Ok);
    EXPECT_FALSE(Refused()) << out_.str();

    // A pause in the win delay cannot strand the outcome.
    ASSERT_EQ(Play(scene, 16, "frames 2\ntask\ntask\nclick Canvas/Pause\nwait 4\n",
                   [] { EXPECT_TRUE(Shown("Canvas/LevelComplete")); }),
              runner::ExitCode::Ok);

    // The exit dialogue leads to the menu; the garage wait survives a pause.
    ASSERT_EQ(Play(scene, 16, "frames 2\nclick Canvas/Pause\nclick Canvas/PauseMenu/Exit\nclick Canvas/GameExit/Yes\nwait 5\n",
                   [] { EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "MainMenu"); }),
              runner::ExitCode::Ok);
    // The garage is chosen first and the pause falls into its wait, so the wait has to pick up
    // again after the resume for CarSelection to load.
    ASSERT_EQ(Play(scene, 16,
                   "frames 2\nclick Canvas/Garage\nclick Canvas/Pause\nwait 1\nclick Canvas/PauseMenu/Resume\nwait 7\n",
                   [] { EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "CarSelection"); }),
              runner::ExitCode::Ok);
    EXPECT_FALSE(Refused()) << out_.str();
  }
}

TEST_F(ShippedScenesTest, TheEngineFallsSilentUnderEveryPanelThatStopsTheDrive) {
  // City level 2: the character gets in and the engine runs; then each way the drive stops.
  const std::string start = "frames 2\ngetin\nwait 5\n";
  struct Case {
    const char* name;
    std::string script;
    const char* panel;
  };
  const Case cases[] = {
      {"lost", "lose 0\nwait 4\n", "Canvas/LevelFailed"},
      {"won", "task\nwait 4\n", "Canvas/LevelComplete"},
      {"paused", "click Canvas/Pause\nwait 1\n", "Canvas/PauseMenu"},
  };
  for (const char* scene : {"GamePlay", "GamePlayNight"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(scene) + ", " + c.name);
      bool runningAtFirst = false;
      ASSERT_EQ(Play(scene, 2, start, [&] { runningAtFirst = EngineHeard(); }), runner::ExitCode::Ok) << err_.str();
      EXPECT_TRUE(runningAtFirst) << "the engine runs while the player drives";
      ASSERT_EQ(Play(scene, 2, start + c.script,
                     [&] {
                       EXPECT_TRUE(Shown(c.panel));
                       EXPECT_FALSE(EngineHeard());
                     }),
                runner::ExitCode::Ok)
          << err_.str();
    }
  }
}

TEST_F(ShippedScenesTest, ThePhonePanelHoldsOffTapsBesideIt) {
  options_.scene = "GamePlay";
  GameManager::Instance().CurrentLevel = 8;
  runner::Session session(options_, out_, err_);
  ASSERT_TRUE(session.Start());
  ASSERT_EQ(RunScript(session, "frames 2\ngetin\nwait 5\n"), runner::ExitCode::Ok) << err_.str();
  PhoneRinger* ringer = PhoneRinger::Current();
  ASSERT_NE(ringer, nullptr);
  ringer->MobileRing();
  ASSERT_EQ(RunScript(session, "wait 4\n"), runner::ExitCode::Ok);
  ASSERT_TRUE(Shown("Canvas/Mobile/Accept")) << "the message is typed and the answer offered";
  // Beside the panel: the pause control and the garage are under its dim, not pressed.
  ASSERT_EQ(RunScript(session, TapOn("Canvas/Pause") + TapOn("Canvas/Garage") + "frames 2\n"), runner::ExitCode::Ok);
  EXPECT_FALSE(Shown("Canvas/PauseMenu"));
  EXPECT_FALSE(Shown("Canvas/GarageLoading"));
  EXPECT_TRUE(Shown("Canvas/Mobile"));
  // On the panel's message: nothing; the answer is a control of its own.
  ASSERT_EQ(RunScript(session, TapOn("Canvas/Mobile/Message") + "frames 2\n"), runner::ExitCode::Ok);
  EXPECT_TRUE(Shown("Canvas/Mobile"));
  // On that control: the call is answered.
  ASSERT_EQ(RunScript(session, TapOn("Canvas/Mobile/Accept") + "frames 2\n"), runner::ExitCode::Ok);
  EXPECT_FALSE(Shown("Canvas/Mobile"));
  const KRT_GameController* controller = KRT_GameController::instance.get();
  ASSERT_NE(controller, nullptr);
  EXPECT_FALSE(controller->Paused());
}

// Driving straight off from the spawn keeps the car in its own lane: even the widest car of
// the range starts a metre clear of the road's centre line, and inside the carriageway.
TEST_F(ShippedScenesTest, EveryCityLevelStartsTheCarMarkedInItsLaneClearOfTheCentreLine) {
  std::vector<world::MapFault> faults;
  const std::optional<world::RoadMap> city = world::ReadRoadMap("city", faults);
  ASSERT_TRUE(city);
  for (const char* scene : {"GamePlay", "GamePlayNight"}) {
    SCOPED_TRACE(scene);
    ASSERT_EQ(Play(scene, 1, "frames 2\n", [&] {
      const KRT_GameController* controller = KRT_GameController::Instance.get();
      const SelectionController* spawner = SelectionController::instance.get();
      ASSERT_TRUE(controller && spawner);
      float halfWidth = 0;
      for (const auto& car : spawner->spawnableVehicles) {
        const auto* box = car ? car->GetComponent<engine::BoxCollider>() : nullptr;
        if (box) halfWidth = std::max(halfWidth, box->size.x * 0.5f);
      }
      ASSERT_GT(halfWidth, 0.5f);
      // The car placed shows where it waits until the player is at its wheel.
      const engine::GameObject* placed = spawner->spawned();
      const auto* control = placed ? placed->GetComponent<vehicles::VehicleControl>() : nullptr;
      ASSERT_NE(control, nullptr);
      EXPECT_TRUE(control->waitingLights);
      for (int n = 1; n <= 15 && n <= static_cast<int>(controller->Levels.size()); ++n) {
        SCOPED_TRACE("level " + std::to_string(n));
        const engine::Transform* spawn = controller->Levels[static_cast<size_t>(n - 1)].PrimaryPlayer.SpawnPoint.get();
        ASSERT_NE(spawn, nullptr);
        const engine::Vec2 at{spawn->position().x, spawn->position().z};
        // The road it stands on: the nearest centre line it lies beside.
        const world::MapRoad* road = nullptr;
        float offset = 1e9f;  // right of the road's direction is positive
        for (const world::MapRoad& r : city->roads) {
          const engine::Vec2 a = city->nodes[static_cast<size_t>(r.from)].at;
          const engine::Vec2 b = city->nodes[static_cast<size_t>(r.to)].at;
          const engine::Vec2 along = glm::normalize(b - a);
          const float t = glm::dot(at - a, along);
          if (t < 0 || t > glm::length(b - a)) continue;
          const float side = along.y * (at.x - a.x) - along.x * (at.y - a.y);
          if (std::abs(side) < std::abs(offset)) {
            offset = side;
            road = &r;
          }
        }
        ASSERT_NE(road, nullptr);
        const float clearance = std::abs(offset) - halfWidth;
        EXPECT_GE(clearance, 1.0f) << "road " << road->id << ", " << std::abs(offset) << " m from its centre line";
        EXPECT_LE(std::abs(offset) + halfWidth, road->lanes * road->laneWidth) << "road " << road->id;
        // Facing the way of its lane: right of the road's direction it drives that way, left of it the other.
        const engine::Vec2 along = glm::normalize(city->nodes[static_cast<size_t>(road->to)].at -
                                                  city->nodes[static_cast<size_t>(road->from)].at);
        EXPECT_GT(glm::dot(engine::Vec2{spawn->forward().x, spawn->forward().z}, along) * offset, 0) << "road " << road->id;
      }
    }), runner::ExitCode::Ok) << err_.str();
  }
}

// Every instruction a player reads is written out whole: no word twice in a row (the lot
// levels' style and "in bay" once made "Park reversing in in bay R5").
TEST_F(ShippedScenesTest, NoLevelInstructionRepeatsAWord) {
  for (const char* scene : {"GamePlay", "GamePlayNight"}) {
    SCOPED_TRACE(scene);
    ASSERT_EQ(Play(scene, 1, "frames 1\n", [&] {
      const KRT_GameController* controller = KRT_GameController::Instance.get();
      ASSERT_NE(controller, nullptr);
      ASSERT_GE(controller->Levels.size(), 30u);
      for (size_t n = 0; n < controller->Levels.size(); ++n) {
        for (const Objectives_Info& objective : controller->Levels[n].Objectives) {
          std::istringstream words(objective.Instruction);
          std::string word, last;
          while (words >> word) {
            std::transform(word.begin(), word.end(), word.begin(), [](unsigned char c) { return std::tolower(c); });
            EXPECT_NE(word, last) << "level " << n + 1 << ": \"" << objective.Instruction << "\"";
            last = word;
          }
        }
      }
    }), runner::ExitCode::Ok) << err_.str();
  }
}

// The win panels' controls take the taps on them; the reward spinner between them takes only
// the taps on its own control.
TEST_F(ShippedScenesTest, TheWinPanelsControlsAnswerTapsOnThem) {
  struct Case {
    const char* panel;
    const char* control;
    int level;
    const char* arrives;
  };
  const Case cases[] = {
      {"Canvas/LevelComplete", "Next", 16, "GamePlay"},
      {"Canvas/LevelComplete", "Menu", 16, "MainMenu"},
      {"Canvas/FinalComplete", "Menu", 30, "MainMenu"},
  };
  for (const Case& c : cases) {
    const std::string control = std::string(c.panel) + "/" + c.control;
    SCOPED_TRACE(control);
    options_.scene = "GamePlay";
    game::ResetForNewRun();
    GameManager::Instance().CurrentLevel = c.level;
    runner::Session session(options_, out_, err_);
    ASSERT_TRUE(session.Start());
    ASSERT_EQ(RunScript(session, "frames 2\ntask\ntask\nwait 4\n"), runner::ExitCode::Ok) << err_.str();
    ASSERT_TRUE(Shown(c.panel));
    ASSERT_EQ(RunScript(session, TapOn(control.c_str()) + "wait 5\n"), runner::ExitCode::Ok);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), c.arrives);
    if (std::string(c.control) == "Next") {
      EXPECT_EQ(GameManager::Instance().CurrentLevel, c.level + 1);
    }
  }
}

// The exit dialogue opens from the pause panel and lies over it: its answers take the taps.
TEST_F(ShippedScenesTest, TheExitDialogueOverThePausePanelAnswersTaps) {
  struct Case {
    const char* answer;
    const char* arrives;
    bool pausedAfter;
  };
  const Case cases[] = {{"Canvas/GameExit/Yes", "MainMenu", false}, {"Canvas/GameExit/No", "GamePlayNight", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    options_.scene = "GamePlayNight";
    game::ResetForNewRun();
    GameManager::Instance().CurrentLevel = 2;
    runner::Session session(options_, out_, err_);
    ASSERT_TRUE(session.Start());
    ASSERT_EQ(RunScript(session, "frames 2\ngetin\nwait 5\n"), runner::ExitCode::Ok) << err_.str();
    ASSERT_EQ(RunScript(session, TapOn("Canvas/Pause") + "frames 2\n"), runner::ExitCode::Ok);
    ASSERT_EQ(RunScript(session, TapOn("Canvas/PauseMenu/Exit") + "frames 2\n"), runner::ExitCode::Ok);
    ASSERT_TRUE(Shown("Canvas/GameExit"));
    ASSERT_EQ(RunScript(session, TapOn(c.answer) + "wait 5\n"), runner::ExitCode::Ok);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), c.arrives);
    if (c.pausedAfter) {
      EXPECT_FALSE(Shown("Canvas/GameExit"));
      EXPECT_TRUE(Shown("Canvas/PauseMenu")) << "back on the pause panel";
    }
  }
}

// The exit dialogue opens over the pause panel: smaller and see-through, it left the panel's
// title showing above its own.
TEST_F(ShippedScenesTest, TheExitDialogueHidesThePausePanelItOpensOver) {
  for (const char* scene : {"GamePlay", "GamePlayNight"}) {
    SCOPED_TRACE(scene);
    ASSERT_EQ(Play(scene, 16, "frames 2\nclick Canvas/Pause\nclick Canvas/PauseMenu/Exit\nframes 1\n", [] {
      ASSERT_TRUE(Shown("Canvas/PauseMenu"));
      ASSERT_TRUE(Shown("Canvas/GameExit"));
      const engine::GameObject* dialogue = engine::GameObject::Find("Canvas/GameExit");
      const engine::UiRect over = engine::LayoutRect(*dialogue, {1280, 720});
      const engine::UiRect under = engine::LayoutRect(*engine::GameObject::Find("Canvas/PauseMenu"), {1280, 720});
      EXPECT_LE(over.x, under.x);
      EXPECT_LE(over.y, under.y);
      EXPECT_GE(over.x + over.width, under.x + under.width);
      EXPECT_GE(over.y + over.height, under.y + under.height);
      EXPECT_EQ(dialogue->GetComponent<engine::Image>()->color.a, 1.0f) << "nothing of the pause panel shows through";
    }), runner::ExitCode::Ok) << err_.str();
  }
}

// The lot's gate lies a few metres from its south edge: a car backed away from it drove off
// the asphalt into the open field. The lot's wall stops it.
TEST_F(ShippedScenesTest, ACarBackedAwayFromTheLotGateStaysOnTheLot) {
  for (const char* scene : {"GamePlay", "GamePlayNight"}) {
    SCOPED_TRACE(scene);
    float rearmost = 0;
    ASSERT_EQ(Play(scene, 16, "wait 2\ndrive -1 0\nwait 8\ndrive 0 0 1\nwait 1\n",
                   [&] {
                     const auto cars = engine::FindObjectsOfType<vehicles::VehicleControl>();
                     ASSERT_EQ(cars.size(), 1u);
                     rearmost = cars[0]->transform().position().z;
                   }),
              runner::ExitCode::Ok)
        << err_.str();
    EXPECT_GT(rearmost, -70.0f) << "the lot's south edge";
  }
}

// A level picked here loads in the background while the selection scene stays usable. Three
// seconds are enough for the load to finish, as the second play shows, so in the first play a load
// that outlived its scene would have replaced the menu by then.
TEST_F(ShippedScenesTest, BackgroundLevelLoadsEndWithTheSceneThatStartedThem) {
  // Back at once: the menu stays.
  ASSERT_EQ(Play("LevelSelectionNight", 1, "frames 1\nclick Canvas/NightLevels/1\nclick Canvas/BackBtn\nwait 3\n",
                 [] { EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "MainMenu"); }),
            runner::ExitCode::Ok);
  // Two clicks in consecutive frames: one gameplay scene, one level start.
  const int starts = Count(sdk::analytics::ProgressionStatus::Start);
  // The frame between the clicks makes them two separate presses, with the second arriving while
  // the first load is under way. A second load would show up as a second Start event.
  ASSERT_EQ(Play("LevelSelectionNight", 1, "frames 1\nclick Canvas/NightLevels/1\nframes 1\nclick Canvas/NightLevels/1\nwait 3\n",
                 [] { EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "GamePlayNight"); }),
            runner::ExitCode::Ok);
  EXPECT_EQ(Count(sdk::analytics::ProgressionStatus::Start) - starts, 1);
}

TEST_F(ShippedScenesTest, AWayOutOfTheLevelAlwaysArrives) {
  // Each way out waits in scaled time; an outcome that freezes time during it, or a frozen
  // panel, must not leave the player on a loading screen for good.
  struct Case {
    const char* name;
    const char* script;
    const char* arrives;
  };
  // The waits of 1.6 and 4 seconds reach the win panel at different moments: at 1.6 it has just
  // appeared, and by 4 time is frozen. In the cases lost or won during a wait, one frame lets the
  // way out begin before the outcome arrives.
  const Case cases[] = {
      {"menu as soon as the win panel shows", "task\ntask\nwait 1.6\nclick Canvas/LevelComplete/Menu\nwait 6\n", "MainMenu"},
      {"exit, then lost during the loading wait",
       "click Canvas/Pause\nclick Canvas/PauseMenu/Exit\nclick Canvas/GameExit/Yes\nframes 1\nlose 0\nwait 6\n",
       "MainMenu"},
      {"garage, then lost during its wait", "click Canvas/Garage\nframes 1\nlose 0\nwait 8\n", "CarSelection"},
      {"garage, then won during its wait", "click Canvas/Garage\nframes 1\ntask\ntask\nwait 8\n", "CarSelection"},
      {"garage from the frozen win panel", "task\ntask\nwait 4\nclick Canvas/Garage\nwait 7\n", "CarSelection"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log_.Clear();
    // Two frames let the scene start before the first click or task reaches it.
    ASSERT_EQ(Play("GamePlay", 16, std::string("frames 2\n") + c.script,
                   [&] { EXPECT_EQ(engine::SceneManager::ActiveSceneName(), c.arrives); }),
              runner::ExitCode::Ok)
        << err_.str();
    EXPECT_FALSE(Refused()) << out_.str();
  }
}

TEST_F(ShippedScenesTest, ALevelBeingLeftIsNotLostOrWon) {
  const int fails = Count(sdk::analytics::ProgressionStatus::Fail);
  const int completes = Count(sdk::analytics::ProgressionStatus::Complete);
  // The script sets Cash to 0, so a value still at -1 would mean that the check did not run, and a
  // value above 0 that something was paid.
  int32_t cash = -1;
  ASSERT_EQ(Play("GamePlay", 16,
                 "pref set Cash 0\nframes 2\nclick Canvas/Pause\nclick Canvas/PauseMenu/Exit\n"
                 "click Canvas/GameExit/Yes\nframes 1\nlose 0\ntask\nwait 3\n",
                 [&] {
                   cash = engine::Prefs::GetInt("Cash");
                   EXPECT_FALSE(Shown("Canvas/LevelFailed"));
                   EXPECT_FALSE(Shown("Canvas/LevelComplete"));
                 }),
            runner::ExitCode::Ok);
  EXPECT_EQ(Count(sdk::analytics::ProgressionStatus::Fail), fails);
  EXPECT_EQ(Count(sdk::analytics::ProgressionStatus::Complete), completes);
  EXPECT_EQ(cash, 0);
}

TEST_F(ShippedScenesTest, ADecidedLevelIsNotDecidedAgain) {
  struct Case {
    const char* name;
    const char* script;
    int completes;
    int fails;
    bool paid;
  };
  // Each script decides the level and then sends one more task. The extra task must not add an
  // event, pay again or turn a loss into a win.
  const Case cases[] = {
      {"won, then another task", "frames 2\ntask\ntask\nwait 4\ntask\nwait 4\n", 1, 0, true},
      {"lost, then a task", "frames 2\nlose 0\ntask\nwait 4\n", 0, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log_.Clear();
    // Counted afresh for each case: the win of the first case stays in the event list, and the
    // second case expects no further one.
    const int completes = Count(sdk::analytics::ProgressionStatus::Complete);
    const int fails = Count(sdk::analytics::ProgressionStatus::Fail);
    int32_t cash = -1;
    ASSERT_EQ(Play("GamePlay", 16, "pref set Cash 0\n" + std::string(c.script),
                   [&] { cash = engine::Prefs::GetInt("Cash"); }),
              runner::ExitCode::Ok)
        << err_.str();
    EXPECT_EQ(Count(sdk::analytics::ProgressionStatus::Complete) - completes, c.completes);
    EXPECT_EQ(Count(sdk::analytics::ProgressionStatus::Fail) - fails, c.fails);
    if (c.paid) {
      EXPECT_TRUE(cash == 100 || cash == 200 || cash == 300) << cash << ": paid once";
    } else {
      EXPECT_EQ(cash, 0);
    }
    // The warning proves that the late task reached the level and was turned down, so the
    // unchanged counts are not just a sign that nothing happened.
    EXPECT_TRUE(log_.Contains(engine::LogLevel::Warning, "Level 16 is already decided"));
  }
}

TEST_F(ShippedScenesTest, CashNearTheLimitStaysAtTheLimitAfterAWin) {
  int32_t cash = 0;
  // The starting sum is 47 below the largest int32_t, so even a reward of 100 would overflow. The
  // total has to stop at 2147483647 and not wrap to a negative number.
  ASSERT_EQ(Play("GamePlay", 16, "pref set Cash 2147483600\nframes 2\ntask\ntask\nwait 4\n",
                 [&] { cash = engine::Prefs::GetInt("Cash"); }),
            runner::ExitCode::Ok)
      << err_.str();
  EXPECT_EQ(cash, 2147483647);
}

// The win panel's spinner, as a player taps it by day and by night: its needle is drawn, and
// the cash figure on screen ends at the stored cash, the spin's award included.
TEST_F(ShippedScenesTest, TheWinPanelsSpinShowsItsNeedleAndTheCashOnScreenFollowsTheAward) {
  for (const char* scene : {"GamePlay", "GamePlayNight"}) {
    SCOPED_TRACE(scene);
    options_.scene = scene;
    game::ResetForNewRun();
    GameManager::Instance().CurrentLevel = 16;
    runner::Session session(options_, out_, err_);
    ASSERT_TRUE(session.Start());
    ASSERT_EQ(RunScript(session, "frames 2\ntask\ntask\nwait 4\n"), runner::ExitCode::Ok) << err_.str();
    ASSERT_TRUE(Shown("Canvas/LevelComplete"));
    const engine::Text* cash = engine::GameObject::Find("Canvas/Cash")->GetComponent<engine::Text>();
    ASSERT_NE(cash, nullptr);
    const int32_t beforeSpin = engine::Prefs::GetInt("Cash");
    EXPECT_EQ(cash->text, std::to_string(beforeSpin)) << "the completion cash is shown";

    ASSERT_EQ(RunScript(session, TapOn("Canvas/LevelComplete/Spinner/SpinBtn") + "wait 3\n"), runner::ExitCode::Ok);
    const int32_t stored = engine::Prefs::GetInt("Cash");
    EXPECT_GE(stored, beforeSpin + 200) << "the spin paid";
    EXPECT_EQ(cash->text, std::to_string(stored));
    engine::UiDrawList list;
    engine::BuildUiDrawList(session.runtime(), {1280, 720}, {}, list);
    EXPECT_TRUE(std::any_of(list.items.begin(), list.items.end(), [](const engine::UiItem& i) {
      return i.sprite == "spinner_needle" && i.color.a > 0 && i.rect.width > 0;
    })) << "the needle is drawn";
    // It turns about the hub the boxes are laid out around, so where it points on screen is
    // the box its detector reads: each box's offset from the needle's centre on screen is its
    // offset from the needle in the spinner's own plane.
    const engine::GameObject* needle = engine::GameObject::Find("Canvas/LevelComplete/Spinner/Needle");
    const engine::UiRect hub = engine::LayoutRect(*needle, {1280, 720});
    for (const char* name : {"Box1", "Box2", "Box3", "Box4", "Box5"}) {
      SCOPED_TRACE(name);
      const engine::GameObject* box = engine::GameObject::Find((std::string("Canvas/LevelComplete/Spinner/") + name).c_str());
      ASSERT_NE(box, nullptr);
      const engine::UiRect at = engine::LayoutRect(*box, {1280, 720});
      const engine::Vec3 offset = box->transform().localPosition() - needle->transform().localPosition();
      EXPECT_NEAR(at.x + at.width / 2 - (hub.x + hub.width / 2), offset.x, 0.5f);
      EXPECT_NEAR((hub.y + hub.height / 2) - (at.y + at.height / 2), offset.y, 0.5f);
    }
  }
}

TEST_F(ShippedScenesTest, ALevelWithoutUsableDataReturnsToTheLevelSelection) {
  struct Case {
    const char* scene;
    int level;
    const char* selection;
    const char* reason;
  };
  // Covers numbers above and below the table's range. Each gameplay scene returns to its own
  // selection, day or night, and the error names the level.
  const Case cases[] = {
      {"GamePlay", 31, "LevelSelection", "Level 31 has no entry in Levels"},
      {"GamePlayNight", 60, "LevelSelectionNight", "Level 60 has no entry in Levels"},
      {"GamePlay", 0, "LevelSelection", "Level 0 has no entry in Levels"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    log_.Clear();
    // Three frames suffice, so the return does not depend on a timed loading wait.
    ASSERT_EQ(Play(c.scene, c.level, "frames 3\n",
                   [&] { EXPECT_EQ(engine::SceneManager::ActiveSceneName(), c.selection); }),
              runner::ExitCode::Ok);
    EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, c.reason));
  }
}

TEST_F(ShippedScenesTest, TheShowroomIsReachableFromTheMainMenu) {
  // The showroom opens within two frames, unlike the garage, which is reached after a wait.
  ASSERT_EQ(Play("MainMenu", 1, "frames 2\nclick Canvas/Buttons/ShowroomBtn\nframes 2\n",
                 [] { EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Showroom"); }),
            runner::ExitCode::Ok);
  EXPECT_FALSE(Refused()) << out_.str();
}

// The way back is checked from a session that starts in the showroom, so it does not rely on
// having come through the menu.
TEST_F(ShippedScenesTest, TheShowroomLeadsBackToTheMainMenu) {
  ASSERT_EQ(Play("Showroom", 1, "frames 2\nclick Canvas/BackBtn\nframes 2\n",
                 [] { EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "MainMenu"); }),
            runner::ExitCode::Ok);
  EXPECT_FALSE(Refused()) << out_.str();
}

// A customer reaching the car's door raises the get-in control, but the player already sits
// at the wheel: shown while driving, it offers nothing and, in touch mode, covers the gas.
TEST_F(ShippedScenesTest, NoGetInControlIsShownWhileThePlayerDrives) {
  for (const char* mode : {"1", "2"}) {
    SCOPED_TRACE(mode);
    const std::string script = std::string("pref set ControlMode ") + mode +
                               "\nframes 2\nload GamePlay\nwait 5\n"
                               "driveroute Levels/Level16/PickUp1/Zone\n"
                               "driveto Levels/Level16/PickUp1/Mark\nwait 12\n";
    bool boarded = false;
    bool shown = true;
    ASSERT_EQ(Play("GamePlay", 16, script, [&] {
                boarded = log_.Contains(engine::LogLevel::Info, "door_open");
                shown = Shown("Canvas/GetIn");
              }),
              runner::ExitCode::Ok)
        << err_.str();
    EXPECT_TRUE(boarded) << "the customer reached the car";
    EXPECT_FALSE(shown);
  }
}

// The main menu's help panel lies over the cross-promotion box: the box neither covers the
// help text nor takes a tap meant for the panel.
TEST_F(ShippedScenesTest, TheHelpPanelLiesOverTheCrossPromotion) {
  engine::Application::ClearOpenedUrls();
  options_.scene = "MainMenu";
  runner::Session session(options_, out_, err_);
  ASSERT_TRUE(session.Start());
  ASSERT_EQ(RunScript(session, "wait 2\nclick Canvas/Buttons/HelpBtn\nframes 2\n"), runner::ExitCode::Ok) << err_.str();
  ASSERT_TRUE(Shown("Canvas/HelpScreen"));
  ASSERT_TRUE(Shown("Canvas/Promotion/Banner/GetBtn"));
  ASSERT_EQ(RunScript(session, TapOn("Canvas/Promotion/Banner/GetBtn") + "frames 2\n"), runner::ExitCode::Ok);
  EXPECT_TRUE(engine::Application::OpenedUrls().empty());
  EXPECT_TRUE(Shown("Canvas/HelpScreen"));
}

}  // namespace
