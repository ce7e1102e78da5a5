/*
 * Checks KRT_LevelSelectionNight against a small scene that is written anew by Build: one panel of
 * numbered buttons, a loading screen with a bar, and two placeholder scenes to travel to. Build
 * writes the files, drops the engine, resets the game state and starts a runtime on the new
 * project, so the save record and preferences a test needs are set after Build and before Enter,
 * whose first frame starts the selection. BarProbe sits beside the selection and samples the load
 * during the frames, which the test reads back once the scene has changed.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "game/game_module.h"
#include "menus/krt_level_selection_night.h"
#include "menus/level_panel_scene.h"
#include "menus/menu_fixture.h"
#include "platform/registry.h"
#include "state/preference_keys.h"

namespace {

using menus_testing::Numbered;

// Records, after every frame's updates, the load progress the selection saw and its bar.
struct BarProbe : engine::Behaviour {
  // Static because the engine creates the probe from the scene, and the samples are read after
  // GamePlayNight has replaced that scene.
  static std::vector<std::pair<float, float>> seen;
  void LateUpdate() override {
    auto* selection = engine::FindObjectOfType<KRT_LevelSelectionNight>();
    // There is no load handle until a level is chosen, so earlier frames add no sample.
    if (selection && selection->async) seen.emplace_back(selection->async->progress(), selection->FillBar->fillAmount());
  }
};
std::vector<std::pair<float, float>> BarProbe::seen;

class NightSelectionTest : public menus_testing::MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    engine::RegisterComponent<BarProbe>("BarProbe");
    // The list outlives a test, so samples of an earlier one must be dropped.
    BarProbe::seen.clear();
  }
  void Build(bool locked, int buttons, int playableLevels = -1) {
    engine::Json selection = {{"type", "KRT_LevelSelectionNight"},
                              {"PreviousScene", "MainMenu"},
                              {"NextScene", "GamePlayNight"},
                              {"Locked", locked},
                              {"LoadingScreen", "Canvas/Loading"},
                              {"FillBar", "Canvas/Loading/Bar"},
                              {"ButtonClick", "Click"},
                              {"LevelsPanel", "Canvas/Levels"}};
    // A negative count leaves the key out and the component's own default applies, which is how 15
    // of 20 buttons open in the unlocked case.
    if (playableLevels >= 0) selection["PlayableLevels"] = playableLevels;
    engine::Json loading = {
        {"name", "Loading"},
        {"children", engine::Json::array({{{"name", "Bar"}, {"components", engine::Json::array({{{"type", "Image"}}})}}})}};
    WriteScene("Night", engine::Json::array(
                            {{{"name", "Selection"}, {"components", engine::Json::array({selection, {{"type", "BarProbe"}}})}},
                             menus_testing::ClickSoundJson(),
                             {{"name", "Canvas"},
                              {"children", engine::Json::array({menus_testing::PanelJson("Levels", Numbered(buttons)), loading})}}}));
    for (const char* other : {"MainMenu", "GamePlayNight"}) WriteScene(other, engine::Json::array({{{"name", "Placeholder"}}}));
    WriteProject({"Night", "MainMenu", "GamePlayNight"});
    engine_.reset();
    game::ResetForNewRun();
    StartRuntime();
  }
  static KRT_LevelSelectionNight& Selection() { return *Get<KRT_LevelSelectionNight>("Selection"); }
  // Returns how many buttons are open and checks that they form an unbroken run from the first, so
  // the count alone describes the panel. The first child of a button is its lock marker, which
  // must be active exactly when the button is closed.
  static size_t OpenCount() {
    size_t open = 0;
    bool closedSeen = false;
    for (const auto& button : Selection().LevelButtons) {
      EXPECT_NE(button->interactable, button->transform().children().front()->gameObject().activeSelf());
      if (button->interactable) {
        EXPECT_FALSE(closedSeen) << "open button after a closed one";
        ++open;
      } else {
        closedSeen = true;
      }
    }
    return open;
  }
};

TEST_F(NightSelectionTest, ButtonsFollowTheDayCounterOrThePlayableLevels) {
  struct Case {
    const char* name;
    bool locked;
    int level;
    size_t open;
  };
  const Case cases[] = {{"fresh record", true, 1, 1},
                        {"three day levels won", true, 4, 4},
                        {"unlocked: fifteen by default", false, 1, 15}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Build(c.locked, 20);
    SaveData::Instance = std::make_unique<SaveData>();
    SaveData::Instance->Level = c.level;
    SaveData::Instance->Level2 = 20;  // the night counter of the day selection is not read here
    // Marks the progress as loaded, the state the splash screen leaves behind, so the selection
    // works with the record set above.
    GameManager::Instance().Initialized = true;
    Enter("Night");
    ASSERT_EQ(Selection().LevelButtons.size(), 20u);
    EXPECT_EQ(OpenCount(), c.open);
  }
}

TEST_F(NightSelectionTest, ChosenLevelLoadsAtOnceWhileTheBarFollows) {
  Build(false, 5);
  pref_keys::DayNight.Set(2);
  Enter("Night");
  EXPECT_FALSE(Shown("Canvas/Loading"));
  ASSERT_TRUE(Click("Canvas/Levels/3"));
  EXPECT_EQ(GameManager::Instance().CurrentLevel, 3);
  EXPECT_TRUE(Shown("Canvas/Loading"));
  ASSERT_TRUE(Selection().async);
  Frames(30);
  EXPECT_EQ(ActiveScene(), "GamePlayNight");
  EXPECT_EQ(pref_keys::DayNight.Get(), 2);

  // Gives the fill of the first sampled frame within 0.0001 of the wanted progress. If no frame
  // matches, it records a failure and returns -1, which equals no expected fill.
  auto barAt = [](float progress) {
    for (const auto& [seen, fill] : BarProbe::seen) {
      if (seen > progress - 1e-4f && seen < progress + 1e-4f) return fill;
    }
    ADD_FAILURE() << "no frame saw progress " << progress;
    return -1.0f;
  };
  EXPECT_FLOAT_EQ(barAt(0.5f), 0.5f);
  // The bar shows the progress as it is, yet is full at 0.9. Scaling by 1/0.9 instead would
  // already give about 0.556 at 0.5 and fail the line above.
  EXPECT_FLOAT_EQ(barAt(0.9f), 1.0f);
}

TEST_F(NightSelectionTest, UnlockAllChangesOnlyTheDayCounterInMemory) {
  Build(true, 15);
  Enter("Night");
  Selection().Unlock_All_Levels();
  EXPECT_EQ(SaveData::Instance->Level, 15);
  EXPECT_EQ(SaveData::Instance->Level2, SaveData{}.Level2);
  EXPECT_EQ(SaveData::Instance->Level3, SaveData{}.Level3);
  // The buttons keep the state they got when the scene started, so the raised counter shows in the
  // record and not on the panel.
  EXPECT_EQ(OpenCount(), 1u);
}

}  // namespace
