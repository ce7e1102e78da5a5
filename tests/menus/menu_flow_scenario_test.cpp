#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <spdlog/fmt/fmt.h>

#include "game/game_module.h"
#include "gameplay/krt_game_controller.h"
#include "platform/app.h"
#include "platform/input.h"
#include "platform/json.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/settings.h"
#include "runner/session.h"
#include "sdk/ads/ad_codes.h"
#include "sdk/ads/ad_sdk.h"
#include "state/game_manager.h"
#include "state/krt_save_load.h"
#include "state/save_data.h"
#include "support/runner_fixture.h"

namespace {

struct Route {
  const char* menuButton;
  const char* selectionScene;
  const char* levelButton;
  float startWait;  // the day selection pauses 4 s; the night one loads at once
  const char* gameplayScene;
};

// A whole run of the headless runner on the game's own scenes, checked scene by scene and,
// at the end, on disk.
class MenuFlowScenarioTest : public testing_support::RunnerTest {
 protected:
  void SetUp() override {
    // The consent screen reads the network state when it starts, before the script runs.
    engine::Application::ResetForTests();
    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    engine::Input::ResetForTests();
    game::ResetForNewRun();
    options_.assetsDir = CURBSIDE_ASSETS_DIR;
  }
  void TearDown() override {
    game::ResetForNewRun();
  }
  void PlayFirstLevelAndGoOn(const Route& route);
  void ExpectFirstLevelWonOnDisk();
  static runner::ExitCode Run(runner::Session& session, const std::string& script) {
    return RunScript(session, script, "flow.txt");
  }
  static engine::Json ReadJson(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return engine::Json::parse(text.str(), nullptr, false);
  }
};

// Splash, menu, a level selection, level 1 won through the runner, then its next level.
void MenuFlowScenarioTest::PlayFirstLevelAndGoOn(const Route& route) {
  runner::Session session(options_, out_, err_);
  ASSERT_TRUE(session.Start());
  ASSERT_EQ(Run(session, "network on\nwait 3.5\n"), runner::ExitCode::Ok);
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "SplashScreen");
  ASSERT_EQ(Run(session, "wait 3.2\n"), runner::ExitCode::Ok);
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "MainMenu");

  ASSERT_EQ(Run(session, fmt::format("click {}\nframes 2\n", route.menuButton)), runner::ExitCode::Ok);
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), route.selectionScene);
  ASSERT_EQ(Run(session, fmt::format("click {}\nwait {}\n", route.levelButton, route.startWait)),
            runner::ExitCode::Ok);
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), route.gameplayScene);
  EXPECT_EQ(GameManager::Instance().CurrentLevel, 1);

  // Getting in begins the city level; each task is one objective.
  ASSERT_EQ(Run(session, "getin\nwait 6\n"), runner::ExitCode::Ok);
  ASSERT_GT(GameManager::Instance().Objectives, 0);
  while (GameManager::Instance().Objectives > 0) ASSERT_EQ(Run(session, "task\nwait 1\n"), runner::ExitCode::Ok);
  ASSERT_EQ(Run(session, "wait 4\n"), runner::ExitCode::Ok);
  ASSERT_NE(engine::GameObject::Find("Canvas/LevelComplete"), nullptr) << "no win panel";

  ASSERT_EQ(Run(session, "click Canvas/LevelComplete/Next\nwait 1\n"), runner::ExitCode::Ok);
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), route.gameplayScene);
  EXPECT_EQ(GameManager::Instance().CurrentLevel, 2);
  ASSERT_TRUE(KRT_GameController::instance);
  EXPECT_EQ(KRT_GameController::instance->currentLevel, 2);
  ASSERT_EQ(Run(session, "quit\n"), runner::ExitCode::Ok);
}

void MenuFlowScenarioTest::ExpectFirstLevelWonOnDisk() {
  EXPECT_FALSE(log_.Contains(engine::LogLevel::Error, ""));
  const engine::Json save = ReadJson(options_.dataDir + "/" + KRT_SaveLoad::kFileName);
  ASSERT_TRUE(save.is_object());
  // Both selections start in the mode stored last (none yet: 0), whose counter is Level.
  EXPECT_EQ(save.value("Level", 0), 2);
  EXPECT_EQ(save.value("Level2", 0), 1);
  EXPECT_EQ(save.value("Level3", 0), 16);
  EXPECT_EQ(save.value("Level4", 0), 16);
  EXPECT_FALSE(save.value("hashOfSaveData", std::string()).empty());
  const engine::Json prefs = ReadJson(options_.configDir + "/" + engine::Prefs::kFileName);
  ASSERT_TRUE(prefs.is_object());
  // A win pays 100 or 200, drawn at random.
  const int cash = prefs.value("Cash", 0);
  EXPECT_TRUE(cash == 100 || cash == 200) << cash;
}

TEST_F(MenuFlowScenarioTest, DayRouteWinsTheFirstLevelAndGoesOnToTheNext) {
  PlayFirstLevelAndGoOn({"Canvas/Buttons/DayBtn", "LevelSelection", "Canvas/Panels/DayCity/1", 4.5f, "GamePlay"});
  ExpectFirstLevelWonOnDisk();
  EXPECT_EQ(ReadJson(options_.configDir + "/" + engine::Prefs::kFileName).value("DayNight", -1), 0);
}

TEST_F(MenuFlowScenarioTest, NightRouteStaysAtNightForTheNextLevel) {
  PlayFirstLevelAndGoOn({"Canvas/Buttons/NightBtn", "LevelSelectionNight", "Canvas/NightLevels/1", 1, "GamePlayNight"});
  ExpectFirstLevelWonOnDisk();
  // The night selection stores no mode.
  EXPECT_FALSE(ReadJson(options_.configDir + "/" + engine::Prefs::kFileName).contains("DayNight"));
}

// The placements around play: the store, the offer wall and the cross-promotion on the main
// menu, and the MREC that takes the banner's place while the failure panel shows.
TEST_F(MenuFlowScenarioTest, MenuPlacementsAndTheFailurePanelMrecAreReachedByPlayerControls) {
  runner::Session session(options_, out_, err_);
  ASSERT_TRUE(session.Start());
  ASSERT_EQ(Run(session, "network on\nwait 7\n"), runner::ExitCode::Ok);
  ASSERT_EQ(engine::SceneManager::ActiveSceneName(), "MainMenu");
  auto shown = [](const char* path) {
    const engine::GameObject* object = engine::GameObject::Find(path);
    return object && object->activeInHierarchy();
  };

  EXPECT_FALSE(shown("Canvas/Store"));
  ASSERT_EQ(Run(session, "click Canvas/Buttons/StoreBtn\nframes 2\n"), runner::ExitCode::Ok);
  ASSERT_TRUE(shown("Canvas/Store"));
  EXPECT_EQ(engine::GameObject::Find("Canvas/Store/Nitro/Price")->GetComponent<engine::Text>()->text, "100");
  ASSERT_EQ(Run(session, "click Canvas/Store/CloseBtn\nframes 1\n"), runner::ExitCode::Ok);
  EXPECT_FALSE(shown("Canvas/Store"));

  EXPECT_FALSE(shown("Canvas/OfferWall"));
  ASSERT_EQ(Run(session, "click Canvas/Buttons/OffersBtn\nframes 1\nclick Canvas/OfferWall/WatchBtn\nframes 1\n"),
            runner::ExitCode::Ok);
  EXPECT_TRUE(shown("Canvas/OfferWall"));
  ASSERT_EQ(Run(session, "click Canvas/OfferWall/CloseBtn\nframes 1\n"), runner::ExitCode::Ok);
  EXPECT_FALSE(shown("Canvas/OfferWall"));

  // The first promoted game shows 1 s after the menu starts; its button opens its store page.
  ASSERT_TRUE(shown("Canvas/Promotion/Banner"));
  EXPECT_EQ(engine::GameObject::Find("Canvas/Promotion/Banner/Name")->GetComponent<engine::Text>()->text,
            "Curbside Valet");
  engine::Application::ClearOpenedUrls();
  ASSERT_EQ(Run(session, "click Canvas/Promotion/Banner/GetBtn\n"), runner::ExitCode::Ok);
  ASSERT_EQ(engine::Application::OpenedUrls().size(), 1u);
  EXPECT_EQ(engine::Application::OpenedUrls()[0], engine::Settings::Get("store_page_url") + "com.curbside.valet");

  ASSERT_EQ(Run(session, "click Canvas/Buttons/DayBtn\nframes 2\nclick Canvas/Panels/DayCity/1\nwait 4.5\n"
                         "getin\nwait 6\nlose\nwait 4\n"),
            runner::ExitCode::Ok);
  ASSERT_EQ(engine::SceneManager::ActiveSceneName(), "GamePlay");
  ASSERT_TRUE(shown("Canvas/LevelFailed"));
  const sdk::ads::AdSdk& sdk = sdk::ads::AdSdk::Get();
  EXPECT_TRUE(sdk.IsShowing(sdk::ads::AdType::kMrec));
  EXPECT_FALSE(sdk.IsShowing(sdk::ads::AdType::kBanner));
  ASSERT_EQ(Run(session, "click Canvas/LevelFailed/Retry\nwait 5\n"), runner::ExitCode::Ok);
  EXPECT_FALSE(sdk.IsShowing(sdk::ads::AdType::kMrec)) << "leaving the panel brings the banner back";
  EXPECT_TRUE(sdk.IsShowing(sdk::ads::AdType::kBanner));
  ASSERT_EQ(Run(session, "quit\n"), runner::ExitCode::Ok);
  EXPECT_FALSE(log_.Contains(engine::LogLevel::Error, ""));
}

}  // namespace
