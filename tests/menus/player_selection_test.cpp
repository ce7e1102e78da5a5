/*
 * Checks the vehicle selection screen: browsing, buying, and playing the chosen vehicle. One
 * fixture runs the game's own scene and reads the KRT_PlayerSelection component directly, while
 * pressing its buttons by path; the other builds a small scene with a single vehicle. Cash and
 * purchases are passed in through the stored preferences, so tests store them first and then enter
 * the scene, again if need be, for the screen to start with them.
 */
#include <gtest/gtest.h>

#include "menus/krt_player_selection.h"
#include "menus/menu_fixture.h"
#include "platform/prefs.h"
#include "state/preference_keys.h"

namespace {

// The shipped "CarSelection": Sedan (free, open), Pickup (500, locked), Coupe (1500, locked).
class PlayerSelectionTest : public menus_testing::MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    StartRuntime(false);
  }
  // Looked up anew on each call because every Enter replaces the scene and its component. The
  // result is dereferenced unchecked, so a scene with the component must have been entered.
  static KRT_PlayerSelection& Selection() { return *engine::FindObjectOfType<KRT_PlayerSelection>(); }
  // Takes an object instead of a path and hides the base fixture's Shown within this class. An
  // empty reference counts as not shown.
  static bool Shown(const engine::Ref<engine::GameObject>& object) { return object && object->activeInHierarchy(); }
  // PlayBtn refers to a button component, so its game object is wrapped first; BuyButton already
  // refers to an object.
  static bool PlayShown() { return Shown(engine::Ref<engine::GameObject>(&Selection().Selection_UI.PlayBtn->gameObject())); }
  static bool BuyShown() { return Shown(Selection().Selection_UI.BuyButton); }
  // Gives the index of the display model on show, or -1 for none. It goes through the whole list
  // instead of stopping at the first hit, so that a second visible model is reported: with 0 and 2
  // shown, the check fails at 2.
  static int ShownCar() {
    int shown = -1;
    const auto& cars = Selection().Cars;
    for (size_t i = 0; i < cars.size(); ++i) {
      if (!Shown(cars[i])) continue;
      EXPECT_EQ(shown, -1) << "two display models shown";
      shown = static_cast<int>(i);
    }
    return shown;
  }
  // Returns -1 for an unknown name, and the first match if a name occurs twice.
  static int IndexOf(const std::string& name) {
    const auto& players = Selection().Players;
    for (size_t i = 0; i < players.size(); ++i) {
      if (players[i].Name == name) return static_cast<int>(i);
    }
    return -1;
  }
  // Only moves forward, so call it while the current vehicle is at or before the wanted one, as it
  // is right after Enter. From Sedan to Coupe it presses Next twice. A press that gets no reaction
  // ends the loop through the ASSERT.
  void ShowVehicle(const std::string& name) {
    const int index = IndexOf(name);
    ASSERT_GE(index, 0) << name;
    while (Selection().current < index) ASSERT_TRUE(Click("Canvas/NextBtn"));
    Frames(1);
  }
};

TEST_F(PlayerSelectionTest, BrowsingShowsEachVehiclesModelStatsPriceAndControls) {
  // Stored before Enter, because the screen is expected to show this amount from its first frame.
  pref_keys::Cash.Set(321);
  Enter("CarSelection");
  KRT_PlayerSelection& s = Selection();
  ASSERT_EQ(s.Cars.size(), s.Players.size());
  ASSERT_GE(s.Players.size(), 3u);
  EXPECT_EQ(s.Selection_UI.CashText->text, "321");
  EXPECT_EQ(s.currerncy, 321);
  EXPECT_FALSE(Shown(s.Selection_UI.LoadingScreen));
  EXPECT_EQ(s.Selection_UI.FillBar->value(), 0);
  const int last = static_cast<int>(s.Players.size()) - 1;
  for (int i = 0; i <= last; ++i) {
    SCOPED_TRACE(s.Players[static_cast<size_t>(i)].Name);
    if (i > 0) {
      ASSERT_TRUE(Click("Canvas/NextBtn"));
      Frames(1);
    }
    const PlayerAttributes& shown = s.Players[static_cast<size_t>(i)];
    EXPECT_EQ(ShownCar(), i);
    // Stats are stored out of 100 and bars filled from 0 to 1, so a Speed of 75 must give 0.75.
    EXPECT_FLOAT_EQ(s.Selection_UI.Speed_Bar->fillAmount(), static_cast<float>(shown.Speed) / 100);
    EXPECT_FLOAT_EQ(s.Selection_UI.Handling_Bar->fillAmount(), static_cast<float>(shown.Handling) / 100);
    EXPECT_FLOAT_EQ(s.Selection_UI.Acceleration_Bar->fillAmount(), static_cast<float>(shown.Acceleration) / 100);
    EXPECT_EQ(s.Selection_UI.InfoText->text, std::to_string(shown.currnecyRequired));
    EXPECT_EQ(PlayShown(), !shown.Locked);
    EXPECT_EQ(BuyShown(), shown.Locked);
    // The browse buttons mark the ends of the list: with three vehicles the first has only Next,
    // the second both, and the last only Prev.
    EXPECT_EQ(Shown(s.Selection_UI.PrevBtn), i > 0);
    EXPECT_EQ(Shown(s.Selection_UI.NextBtn), i < last);
  }
  // No frame runs between these presses or before the checks, so the model has to change within
  // the click itself.
  for (int i = last; i > 0; --i) ASSERT_TRUE(Click("Canvas/PrevBtn"));
  EXPECT_EQ(s.current, 0);
  EXPECT_EQ(ShownCar(), 0);
}

TEST_F(PlayerSelectionTest, BuyingNeedsAtLeastThePrice) {
  struct Case {
    int offset;  // cash relative to the price
    bool bought;
  };
  // With a price of 500 the cases hold 500, 499 and 750 in cash: the exact price buys and leaves
  // 0, one less is refused, and 750 leaves 250.
  const Case cases[] = {{0, true}, {-1, false}, {250, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offset);
    // The cases share their preferences, and the first one unlocks Pickup; the others need it
    // locked again.
    engine::Prefs::SetString("Pickup", "");
    Enter("CarSelection");
    ShowVehicle("Pickup");
    KRT_PlayerSelection& s = Selection();
    const int price = s.Players[static_cast<size_t>(s.current)].currnecyRequired;
    ASSERT_GT(price, 0);
    pref_keys::Cash.Set(price + c.offset);
    // The first visit serves only to read the price from the scene. The screen must be entered
    // again to start with the cash that was just stored.
    Enter("CarSelection");
    ShowVehicle("Pickup");
    ASSERT_TRUE(Click("Canvas/BuyButton"));
    // The reference taken above belongs to the visit before, so the component is fetched again for
    // the checks.
    KRT_PlayerSelection& again = Selection();
    EXPECT_TRUE(Shown(again.Selection_UI.PurchasePanel));
    if (c.bought) {
      EXPECT_EQ(again.Selection_UI.PurchaseText->text, "Congratulations You Unlocked a New Car");
      EXPECT_EQ(pref_keys::Cash.Get(), c.offset);
      EXPECT_EQ(again.Selection_UI.CashText->text, std::to_string(c.offset));
      EXPECT_TRUE(vehicle_purchase::IsUnlocked("Pickup"));
      EXPECT_TRUE(PlayShown());
      EXPECT_FALSE(BuyShown());
    } else {
      EXPECT_EQ(again.Selection_UI.PurchaseText->text, "Sorry You do not have sufficient money to unlock this car");
      // Only the case with offset -1 gets here, so a refused purchase must leave the cash at price
      // - 1, both stored and in the component's own copy.
      EXPECT_EQ(pref_keys::Cash.Get(), price - 1);
      EXPECT_EQ(again.currerncy, price - 1);
      EXPECT_FALSE(vehicle_purchase::IsUnlocked("Pickup"));
      EXPECT_FALSE(PlayShown());
      EXPECT_TRUE(BuyShown());
    }
    ASSERT_TRUE(Click("Canvas/PurchasePanel/OkBtn"));
    EXPECT_FALSE(Shown(again.Selection_UI.PurchasePanel));
  }
}

TEST_F(PlayerSelectionTest, BoughtVehicleIsPlayableOnTheNextVisit) {
  Enter("CarSelection");
  ShowVehicle("Pickup");
  const int price = Selection().Players[static_cast<size_t>(Selection().current)].currnecyRequired;
  pref_keys::Cash.Set(price);
  Enter("CarSelection");
  ShowVehicle("Pickup");
  ASSERT_TRUE(Click("Canvas/BuyButton"));

  Enter("CarSelection");
  EXPECT_EQ(Selection().current, 0);  // the earlier choice is not preselected
  ShowVehicle("Pickup");
  EXPECT_TRUE(Selection().Players[static_cast<size_t>(Selection().current)].Locked);  // scene data unchanged
  // Locked is still true in the scene's list, so Play can only be showing because of the stored
  // purchase.
  EXPECT_TRUE(PlayShown());
  EXPECT_FALSE(BuyShown());
}

TEST_F(PlayerSelectionTest, PlayingTheThirdVehicleStoresItsIndexAndLoadsAfterFourSeconds) {
  Enter("CarSelection");
  // Copied as a string since the scene is entered again below. The index 2 is the third entry, and
  // at() throws if the list is shorter.
  const std::string third = Selection().Players.at(2).Name;
  vehicle_purchase::MarkUnlocked(third);
  const std::string next(SceneName(Selection().NextScene));
  // Enters again so that the screen starts with the vehicle already unlocked.
  Enter("CarSelection");
  ShowVehicle(third);
  ASSERT_TRUE(Click("Canvas/PlayBtn"));
  EXPECT_EQ(pref_keys::SelectedIndex.Get(), 2);
  EXPECT_EQ(GameManager::Instance().CurrentPlayer, 2);
  EXPECT_TRUE(Shown(Selection().Selection_UI.LoadingScreen));
  // The loading bar fills over the wait, so the screen does not look stuck.
  const engine::Slider* bar = Selection().Selection_UI.FillBar.get();
  ASSERT_NE(bar, nullptr);
  Seconds(2);
  // After 2 of the 4 seconds the bar should be at half, with some room for the length of a frame.
  EXPECT_NEAR(bar->value(), 0.5f, 0.05f);
  // At 3.9 s the scene must still be there with the bar near 3.9 / 4 = 0.975; 0.2 s later the next
  // scene is active, and the bar is no longer read.
  Seconds(1.9f);
  EXPECT_EQ(ActiveScene(), "CarSelection");
  EXPECT_GT(bar->value(), 0.9f);
  EXPECT_LE(bar->value(), 1);
  Seconds(0.2f);
  EXPECT_EQ(ActiveScene(), next);
}

// A vehicle list of one, with chosen stats, in a scene of its own.
class SingleVehicleSelectionTest : public menus_testing::MenuTest {};

TEST_F(SingleVehicleSelectionTest, BothBrowseButtonsHiddenAndStatsShownAsFractions) {
  // Maps the component's fields to object paths in the scene written below, so the names here and
  // there must agree. The loading screen and purchase panel are left out, as this test neither
  // plays nor buys.
  engine::Json ui = {{"Speed_Bar", "UI/Speed"}, {"Handling_Bar", "UI/Handling"}, {"Acceleration_Bar", "UI/Acceleration"},
                     {"InfoText", "UI/Price"},  {"PlayBtn", "UI/Play"},         {"NextBtn", "UI/Next"},
                     {"PrevBtn", "UI/Prev"},    {"BuyButton", "UI/Buy"},       {"CashText", "UI/Cash"}};
  engine::Json vehicle = {{"Name", "Van"}, {"Speed", 75}, {"Handling", 40}, {"Acceleration", 100},
                          {"Locked", false}, {"currnecyRequired", 900}};
  // Builds an object with a single component of the given type, enough for each control.
  auto widget = [](const char* name, const char* type) {
    return engine::Json{{"name", name}, {"components", engine::Json::array({{{"type", type}}})}};
  };
  WriteScene("Cars", engine::Json::array(
                         {{{"name", "Selection"},
                           {"components", engine::Json::array({{{"type", "KRT_PlayerSelection"},
                                                                {"Cars", engine::Json::array({"Van"})},
                                                                {"Selection_UI", ui},
                                                                {"Players", engine::Json::array({vehicle})}}})}},
                          {{"name", "Van"}},
                          {{"name", "UI"},
                           {"children", engine::Json::array({widget("Speed", "Image"), widget("Handling", "Image"),
                                                             widget("Acceleration", "Image"), widget("Price", "Text"),
                                                             widget("Play", "Button"), widget("Next", "Button"),
                                                             widget("Prev", "Button"), widget("Buy", "Button"),
                                                             widget("Cash", "Text")})}}}));
  // The scene and project files must be written before the runtime starts, which is why this
  // fixture has no SetUp that starts it.
  WriteProject({"Cars"});
  StartRuntime();
  Enter("Cars");
  EXPECT_FALSE(Shown("UI/Next"));
  EXPECT_FALSE(Shown("UI/Prev"));
  EXPECT_TRUE(Shown("UI/Play"));
  EXPECT_FALSE(Shown("UI/Buy"));
  EXPECT_FLOAT_EQ(Get<engine::Image>("UI/Speed")->fillAmount(), 0.75f);
  EXPECT_FLOAT_EQ(Get<engine::Image>("UI/Handling")->fillAmount(), 0.4f);
  EXPECT_FLOAT_EQ(Get<engine::Image>("UI/Acceleration")->fillAmount(), 1.0f);
  // The price shows for a vehicle that was never locked, too.
  EXPECT_EQ(Get<engine::Text>("UI/Price")->text, "900");
  EXPECT_EQ(Get<engine::Text>("UI/Cash")->text, "0");
  // Calls past either end leave the one vehicle shown.
  auto* selection = Get<KRT_PlayerSelection>("Selection");
  // Called directly because both buttons are hidden here and a click on them would do nothing. The
  // methods themselves have to stop at the ends of the list.
  selection->Next();
  selection->Previous();
  EXPECT_EQ(selection->current, 0);
  EXPECT_TRUE(Shown("Van"));
}

}  // namespace
