/*
 * Enters level selection scenes, clicks their buttons and checks the buttons' order and open
 * state, the level chosen and the scene that follows. Most tests write their own scene: Build
 * writes the files and starts a new run, Counters may then put a save record in place, and Enter
 * loads the scene, which reads that record. The order matters, because Build resets the state of
 * the run. Save record, current level and stored mode are shared by the whole process, so tests
 * read results from there as well as from the scene. The last tests use the game's own scene
 * instead.
 */
#include <gtest/gtest.h>

#include <array>

#include "game/game_module.h"
#include "menus/krt_level_selection.h"
#include "menus/level_panel_scene.h"
#include "menus/menu_fixture.h"
#include "platform/app.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "state/krt_save_load.h"
#include "state/preference_keys.h"

namespace {

using menus_testing::Numbered;
using menus_testing::PanelJson;

// The position here is the panel number used throughout: it picks the button list, the counter and
// the setup entry. Panels 0 and 1 hold levels from 1, panels 2 and 3 levels from 16.
constexpr std::array<const char*, 4> kPanels = {"Day", "Night", "Day2", "Night2"};

struct SceneSetup {
  // When false, the counters are ignored and playableLevels alone decides how many buttons open.
  bool locked = true;
  // Limits the open buttons of each panel by position, not by level number: with 5, a panel that
  // starts at level 16 still opens five.
  int playableLevels = 60;
  std::array<std::vector<std::string>, 4> buttons = {Numbered(3), Numbered(3), Numbered(3), Numbered(3)};
  // A hidden panel is written with its buttons already open, the reverse of a shown one.
  std::array<bool, 4> panelShown = {true, true, true, true};
};

class LevelSelectionTest : public menus_testing::MenuTest {
 protected:
  // Writes the scene and the scenes it can lead to, then starts a new run. It does not enter the
  // scene, so a test can still set counters or preferences.
  void Build(const SceneSetup& setup) {
    engine::Json selection = {{"type", "KRT_LevelSelection"},   {"PreviousScene", "MainMenu"},
                              {"Locked", setup.locked},          {"PlayableLevels", setup.playableLevels},
                              {"LoadingScreen", "Canvas/Loading"}, {"FillBar", "Canvas/Loading/Bar"},
                              {"ButtonClick", "Click"},          {"LevelsPanel", "Canvas/Day"},
                              {"LevelsPanel2", "Canvas/Night"},  {"LevelsPanel3", "Canvas/Day2"},
                              {"LevelsPanel4", "Canvas/Night2"}};
    engine::Json canvas = engine::Json::array();
    for (size_t k = 0; k < kPanels.size(); ++k) {
      // Shown panels start closed, so an open button there proves that the menu opened it. Hidden
      // ones start open, so a change by the menu would show as well.
      canvas.push_back(PanelJson(kPanels[k], setup.buttons[k], setup.panelShown[k], !setup.panelShown[k]));
    }
    canvas.push_back({{"name", "Loading"},
                      {"children", engine::Json::array({{{"name", "Bar"},
                                                         {"components", engine::Json::array({{{"type", "Image"}}})}}})}});
    WriteScene("Levels", engine::Json::array({{{"name", "Selection"}, {"components", engine::Json::array({selection})}},
                                              menus_testing::ClickSoundJson(),
                                              {{"name", "Canvas"}, {"children", canvas}}}));
    // Empty scenes are enough, since the tests check only which one becomes active.
    for (const char* other : {"MainMenu", "GamePlay", "GamePlayNight"}) {
      WriteScene(other, engine::Json::array({{{"name", "Placeholder"}}}));
    }
    WriteProject({"Levels", "MainMenu", "GamePlay", "GamePlayNight"});
    // Each case starts as a new run would.
    engine_.reset();
    // Clears what the process kept from the case before, such as the save record and current
    // level. Tests that call Build in a loop depend on it.
    game::ResetForNewRun();
    StartRuntime();
  }
  // The save record the scene will find, as earlier play left it.
  static void Counters(int level, int level2, int level3, int level4) {
    // Call it after Build, which would wipe the record, and before Enter, since the buttons are
    // set when the scene is entered.
    SaveData::Instance = std::make_unique<SaveData>();
    SaveData::Instance->Level = level;
    SaveData::Instance->Level2 = level2;
    SaveData::Instance->Level3 = level3;
    SaveData::Instance->Level4 = level4;
    GameManager::Instance().Initialized = true;
  }
  // Looks the object up again at each call, because entering the scene again replaces it. It is
  // valid only while the scene is loaded.
  static KRT_LevelSelection& Selection() { return *Get<KRT_LevelSelection>("Selection"); }
  static level_buttons::ButtonList& List(int panel) {
    KRT_LevelSelection& s = Selection();
    level_buttons::ButtonList* lists[] = {&s.LevelButtons, &s.LevelButtons2, &s.LevelButtons3, &s.LevelButtons4};
    return *lists[panel];
  }
  static std::vector<std::string> Names(const level_buttons::ButtonList& list) {
    std::vector<std::string> names;
    for (const auto& button : list) names.push_back(button ? button->gameObject().name() : "(none)");
    return names;
  }
  // Open positions of a panel's list; each must agree with its lock marker.
  static std::vector<bool> OpenStates(int panel) {
    std::vector<bool> open;
    for (const auto& button : List(panel)) {
      // The marker is found as the first child, which is where PanelJson puts it.
      const bool markerShown = button->transform().children().front()->gameObject().activeSelf();
      // An open button must have its marker hidden and a closed one must show it, so the two
      // values have to differ.
      EXPECT_NE(button->interactable, markerShown) << button->gameObject().name();
      open.push_back(button->interactable);
    }
    return open;
  }
  // Builds the expected states: FirstOpen(3, 25) is three open buttons followed by 22 closed ones.
  // An open count above the total opens them all.
  static std::vector<bool> FirstOpen(size_t open, size_t total) {
    std::vector<bool> states(total, false);
    for (size_t i = 0; i < open && i < total; ++i) states[i] = true;
    return states;
  }
};

TEST_F(LevelSelectionTest, ButtonsAreOrderedByTheirNamesAndNumberedByPosition) {
  struct Case {
    std::vector<std::string> names;
    std::vector<std::string> order;
  };
  const Case cases[] = {
      {{"3", "1", "2"}, {"1", "2", "3"}},
      {{"30", "10", "20"}, {"10", "20", "30"}},
      {{"2", "10", "1"}, {"1", "2", "10"}},  // by number, not by text
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.order.back());
    SceneSetup setup;
    // Unlocked, so that each button in the list can be clicked whatever the counters say.
    setup.locked = false;
    setup.buttons[0] = c.names;
    Build(setup);
    Enter("Levels");
    ASSERT_EQ(Names(List(0)), c.order);
    for (size_t p = 0; p < c.order.size(); ++p) {
      ASSERT_TRUE(Click("Canvas/Day/" + c.order[p]));
      // The level comes from the position and not from the name: in the second case the button
      // "30" is third and starts level 3.
      EXPECT_EQ(GameManager::Instance().CurrentLevel, static_cast<int>(p) + 1);
    }
  }
}

TEST_F(LevelSelectionTest, UnnumberedButtonsAreReportedAndGoLastInCollectedOrder) {
  SceneSetup setup;
  setup.locked = false;
  setup.buttons[0] = {"b", "2", "a", "1"};
  Build(setup);
  Enter("Levels");
  // The two unnumbered names keep the order in which they were collected, so "b" stays ahead of
  // "a". Sorting them by text would turn them round.
  EXPECT_EQ(Names(List(0)), (std::vector<std::string>{"1", "2", "b", "a"}));
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "\"b\""));
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "\"a\""));
  ASSERT_TRUE(Click("Canvas/Day/a"));
  // "a" has no number of its own, but it is fourth in the list and so starts level 4.
  EXPECT_EQ(GameManager::Instance().CurrentLevel, 4);
}

TEST_F(LevelSelectionTest, SecondRangePanelsStartLevelsFromSixteen) {
  SceneSetup setup;
  setup.locked = false;
  setup.buttons[2] = Numbered(15);
  setup.buttons[3] = Numbered(15);
  Build(setup);
  Enter("Levels");
  ASSERT_TRUE(Click("Canvas/Day2/1"));
  // Second range panels add 15 to the position, so button 1 starts level 16 and button 15 starts
  // level 30.
  EXPECT_EQ(GameManager::Instance().CurrentLevel, 16);
  ASSERT_TRUE(Click("Canvas/Night2/15"));
  EXPECT_EQ(GameManager::Instance().CurrentLevel, 30);
}

TEST_F(LevelSelectionTest, ButtonsOpenAgainstTheirPanelsCounter) {
  struct Case {
    const char* name;
    bool locked;
    int playable;
    std::array<int, 4> counters;
    std::array<size_t, 4> open;
  };
  // In the first two panels the counter is the number of open buttons. In the last two it counts
  // from 16, so 18 opens 18 - 15 = 3 and 15 opens none. The playable levels then cap the result: a
  // counter of 40 with 20 playable opens 20.
  const Case cases[] = {
      {"fresh record", true, 60, {1, 1, 16, 16}, {1, 1, 1, 1}},
      {"four day levels won", true, 60, {4, 1, 16, 16}, {4, 1, 1, 1}},
      {"parking up to 18", true, 60, {1, 1, 18, 16}, {1, 1, 3, 1}},
      {"unlocked, five playable", false, 5, {1, 25, 40, 16}, {5, 5, 5, 5}},
      {"counter past the playable levels", true, 20, {40, 1, 16, 16}, {20, 1, 1, 1}},
      {"counters below the range", true, 60, {0, 1, 15, 15}, {0, 1, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneSetup setup;
    setup.locked = c.locked;
    setup.playableLevels = c.playable;
    // 25 buttons are more than any case opens, so each panel also shows where the open ones end.
    setup.buttons = {Numbered(25), Numbered(25), Numbered(25), Numbered(25)};
    Build(setup);
    Counters(c.counters[0], c.counters[1], c.counters[2], c.counters[3]);
    Enter("Levels");
    for (int k = 0; k < 4; ++k) {
      SCOPED_TRACE(kPanels[static_cast<size_t>(k)]);
      EXPECT_EQ(OpenStates(k), FirstOpen(c.open[static_cast<size_t>(k)], 25));
    }
  }
}

TEST_F(LevelSelectionTest, HiddenPanelContributesNoButtonsAndKeepsItsSceneState) {
  SceneSetup setup;
  setup.locked = true;
  setup.panelShown[1] = false;
  Build(setup);
  Enter("Levels");
  EXPECT_TRUE(List(1).empty());
  engine::GameObject* panel = Object("Canvas/Night");
  // Shown only after the scene has set itself up, so the click below reaches a button the menu did
  // not collect.
  panel->SetActive(true);
  // As the scene left them: open, marker hidden, and no listener.
  EXPECT_TRUE(Get<engine::Button>("Canvas/Night/2")->interactable);
  EXPECT_FALSE(Shown("Canvas/Night/2/Lock"));
  const int before = GameManager::Instance().CurrentLevel;
  // The button takes the click, as it is open, yet no level is chosen and no loading screen
  // appears.
  ASSERT_TRUE(Click("Canvas/Night/2"));
  EXPECT_EQ(GameManager::Instance().CurrentLevel, before);
  EXPECT_FALSE(Shown("Canvas/Loading"));
}

TEST_F(LevelSelectionTest, LevelClickStartsTheDayOrNightSceneAfterFourSeconds) {
  struct Case {
    const char* button;
    int level;
    const char* scene;
  };
  const Case cases[] = {{"Canvas/Day/2", 2, "GamePlay"},
                        {"Canvas/Night/3", 3, "GamePlayNight"},
                        {"Canvas/Day2/1", 16, "GamePlay"},
                        {"Canvas/Night2/2", 17, "GamePlayNight"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    SceneSetup setup;
    setup.locked = false;
    Build(setup);
    // Set to a known value so that the check at the end can tell whether a level click touched it.
    // The buttons of this scene store no mode themselves.
    pref_keys::DayNight.Set(3);
    Enter("Levels");
    EXPECT_FALSE(Shown("Canvas/Loading"));
    EXPECT_EQ(Get<engine::Image>("Canvas/Loading/Bar")->fillAmount(), 0);
    // The count may carry over from earlier cases, so only the difference is checked.
    const int clicksBefore = engine::audio::PlayCount("click");
    ASSERT_TRUE(Click(c.button));
    // The level is set by the click itself, before the pause begins to run.
    EXPECT_EQ(GameManager::Instance().CurrentLevel, c.level);
    EXPECT_TRUE(Shown("Canvas/Loading"));
    EXPECT_EQ(engine::audio::PlayCount("click"), clicksBefore + 1);
    // The two waits end at 3.9 and 4.1 seconds, on either side of the pause, with some room for
    // the length of a frame.
    Seconds(3.9f);
    EXPECT_EQ(ActiveScene(), "Levels");
    Seconds(0.2f);
    EXPECT_EQ(ActiveScene(), c.scene);
    // Starting a level leaves the level-set mode alone.
    EXPECT_EQ(pref_keys::DayNight.Get(), 3);
  }
}

TEST_F(LevelSelectionTest, SecondClickDuringThePauseChangesTheLevel) {
  SceneSetup setup;
  setup.locked = false;
  Build(setup);
  Enter("Levels");
  ASSERT_TRUE(Click("Canvas/Day/1"));
  Seconds(2);
  ASSERT_TRUE(Click("Canvas/Day/3"));
  EXPECT_EQ(GameManager::Instance().CurrentLevel, 3);
  // This is 4.1 seconds after the first click but only 2.1 after the second. The scene has changed
  // by then, so a second click replaces the level without starting the pause again.
  Seconds(2.1f);
  EXPECT_EQ(ActiveScene(), "GamePlay");
  EXPECT_EQ(GameManager::Instance().CurrentLevel, 3);
}

TEST_F(LevelSelectionTest, UnlockAllOpensEveryPanelOnTheNextVisit) {
  SceneSetup setup;
  setup.buttons = {Numbered(15), Numbered(15), Numbered(15), Numbered(15)};
  Build(setup);
  Enter("Levels");
  Selection().Unlock_All_Levels();
  // Each counter goes to the last level of its range: 15 for the first two panels and 30 for the
  // last two.
  EXPECT_EQ(SaveData::Instance->Level, 15);
  EXPECT_EQ(SaveData::Instance->Level2, 15);
  EXPECT_EQ(SaveData::Instance->Level3, 30);
  EXPECT_EQ(SaveData::Instance->Level4, 30);
  EXPECT_EQ(OpenStates(2), FirstOpen(1, 15));  // not refreshed in this visit
  // Entered again without Build, which would reset the counters just raised.
  Enter("Levels");
  for (int k = 0; k < 4; ++k) EXPECT_EQ(OpenStates(k), FirstOpen(15, 15)) << kPanels[static_cast<size_t>(k)];
}

TEST_F(LevelSelectionTest, RemoveAdsIsSavedAtOnceAndModeChoiceKept) {
  Build(SceneSetup{});
  Enter("Levels");
  Selection().RemoveAds();
  EXPECT_TRUE(SaveData::Instance->RemoveAds);
  // The two modes differ, so the second check cannot pass on a value left by the first.
  for (int mode : {2, 1}) {
    Selection().DayNight(mode);
    EXPECT_EQ(pref_keys::DayNight.Get(), mode);
  }
  // Bought, so on disk at once: a run that ends before the next win still has it.
  SaveData::Instance = std::make_unique<SaveData>();
  // The record in memory has just been replaced by a new one, so the flag can come back only from
  // the file.
  KRT_SaveLoad::LoadProgress();
  EXPECT_TRUE(SaveData::Instance->RemoveAds);
  // The saved file must also get through the check made on loading. Failing it would reset the
  // progress and lose the purchase.
  EXPECT_FALSE(log_.Contains(engine::LogLevel::Warning, "Save file modification detected, Resetting your progress !"));
}

TEST_F(LevelSelectionTest, BackKeyReturnsOnAndroidOnly) {
  struct Case {
    engine::RuntimePlatform platform;
    const char* scene;
  };
  const Case cases[] = {{engine::RuntimePlatform::Android, "MainMenu"}, {engine::RuntimePlatform::WindowsPlayer, "Levels"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    Build(SceneSetup{});
    // Set before the scene is entered, so the platform is in place from its first frame.
    engine::Application::SetPlatform(c.platform);
    Enter("Levels");
    engine::Input::SetKey(engine::KeyCode::Escape, true);
    Frames(2);
    // Released before the next case, which would otherwise enter its scene with the key still
    // down.
    engine::Input::SetKey(engine::KeyCode::Escape, false);
    EXPECT_EQ(ActiveScene(), c.scene);
  }
}

}  // namespace

namespace {

// The shipped scene: four panels of fifteen, each level button stores its panel's mode first.
class ShippedLevelSelectionTest : public menus_testing::MenuTest {};

TEST_F(ShippedLevelSelectionTest, FreshProgressOpensTheFirstLevelOfEachPanel) {
  StartRuntime(false);
  Enter("LevelSelection");
  const auto* selection = engine::FindObjectOfType<KRT_LevelSelection>();
  ASSERT_NE(selection, nullptr);
  for (const auto* list : {&selection->LevelButtons, &selection->LevelButtons2, &selection->LevelButtons3,
                           &selection->LevelButtons4}) {
    ASSERT_EQ(list->size(), 15u);
    for (size_t p = 0; p < list->size(); ++p) {
      // The lists are sorted, so position p must hold the button named p + 1, whatever order the
      // scene keeps them in.
      EXPECT_EQ((*list)[p]->gameObject().name(), std::to_string(p + 1));
      // On a fresh record the first button alone is open in each panel, which for the two parking
      // panels is level 16.
      EXPECT_EQ((*list)[p]->interactable, p == 0);
    }
  }
}

TEST_F(ShippedLevelSelectionTest, LevelButtonStoresItsPanelsModeAndLevel) {
  struct Case {
    const char* button;
    int mode;
    int level;
    const char* scene;
  };
  // The mode is the panel's number from 0 to 3. The first button of each panel is used because it
  // is open without any progress.
  const Case cases[] = {{"Canvas/Panels/DayCity/1", 0, 1, "GamePlay"},
                        {"Canvas/Panels/NightCity/1", 1, 1, "GamePlayNight"},
                        {"Canvas/Panels/DayParking/1", 2, 16, "GamePlay"},
                        {"Canvas/Panels/NightParking/1", 3, 16, "GamePlayNight"}};
  StartRuntime(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    // The run goes on between cases, so the stored mode carries over. Each case expects another
    // mode than the one before it, so a button that stored nothing would fail.
    Enter("LevelSelection");
    ASSERT_TRUE(Click(c.button));
    EXPECT_EQ(pref_keys::DayNight.Get(), c.mode);
    EXPECT_EQ(GameManager::Instance().CurrentLevel, c.level);
    // Just past the four second pause between the click and the scene change.
    Seconds(4.1f);
    EXPECT_EQ(ActiveScene(), c.scene);
  }
}

}  // namespace
