/*
 * Exercises the store and the offer wall through small JSON scenes: tests click buttons or call
 * the components, then read the cash, the save file, the texts and the log. StartStore prepares
 * the store tests in a fixed order, with the scene file first, then the runtime, the save data,
 * the scene load and one frame. SaveData::Instance and GameManager are shared by the whole
 * process, so SetUp resets both to keep one test's cash or ad state out of the next.
 */
#include <gtest/gtest.h>

#include "engine/core/scene_io.h"
#include "platform/audio.h"
#include "platform/files.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "state/game_manager.h"
#include "state/krt_save_load.h"
#include "state/save_data.h"
#include "store/krt_offer_wall.h"
#include "store/krt_store_manager.h"
#include "store/register_store_types.h"
#include "support/engine_fixture.h"

namespace {

using engine::Json;

// The store finds these children by name, so Name, Price and Icon must keep their spelling.
// Leaving out the icon produces the case in which the store warns about a missing child.
Json ItemButton(const std::string& name, bool withIcon = true) {
  Json children = Json::array({{{"name", "Name"}, {"components", Json::array({{{"type", "Text"}}})}},
                               {{"name", "Price"}, {"components", Json::array({{{"type", "Text"}}})}}});
  if (withIcon) children.push_back({{"name", "Icon"}, {"components", Json::array({{{"type", "Image"}}})}});
  return {{"name", name}, {"components", Json::array({{{"type", "Button"}}})}, {"children", children}};
}

// A store with two cash items (100 and 250) and one real-money item.
class StoreTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    RegisterStoreTypes();
    SaveData::Instance.reset();
    GameManager::ResetForNewRun();
  }
  void TearDown() override { SaveData::Instance.reset(); }

  // Only Nitro's price and icon vary; Paint always costs 250. Cash prices are numbers, while the
  // real-money price is display text such as "$0.99".
  void StartStore(int cash, int firstPrice = 100, bool iconOnFirst = true) {
    Json store = {{"type", "KRT_StoreManager"},
                  {"Coins", "Store/Coins"},
                  {"VirtualItems", Json::array({{{"Name", "Nitro"},
                                                 {"ItemKey", "nitro"},
                                                 {"Price", firstPrice},
                                                 {"AmountToGive", 1},
                                                 {"Icon", "icons/nitro.png"},
                                                 {"ItemButton", "Store/Nitro"}},
                                                {{"Name", "Paint"},
                                                 {"ItemKey", "paint"},
                                                 {"Price", 250},
                                                 {"ItemButton", "Store/Paint"}}})},
                  {"CurrencyItems", Json::array({{{"Name", "Cash pack"},
                                                  {"ItemKey", "cash_pack"},
                                                  {"Price", "$0.99"},
                                                  {"ItemButton", "Store/CashPack"}}})}};
    WriteScene("Store", Json::array({{{"name", "Store"},
                                      {"components", Json::array({store})},
                                      {"children", Json::array({ItemButton("Nitro", iconOnFirst), ItemButton("Paint"),
                                                                ItemButton("CashPack"),
                                                                {{"name", "Coins"},
                                                                 {"components", Json::array({{{"type", "Text"}}})}}})}}}));
    StartRuntime();
    // The cash is in place before the scene loads, so the store already has it when it starts. The
    // last argument becomes Coins.
    SaveData::Instance = std::make_unique<SaveData>(false, 1, cash);
    ASSERT_TRUE(runtime().LoadSceneImmediately("Store"));
    // The store fills its buttons and hooks up their clicks as it starts, so a frame has to pass
    // before a test uses them.
    Frames(1);
    store_ = engine::FindObjectOfType<KRT_StoreManager>();
    ASSERT_TRUE(store_);
  }

  engine::GameObject* At(const std::string& path) { return engine::scene_io::FindByPath(runtime(), path, true); }
  std::string TextAt(const std::string& path) { return At(path)->GetComponent<engine::Text>()->text; }
  bool Click(const std::string& path) { return At(path)->GetComponent<engine::Button>()->Click(); }

  KRT_StoreManager* store_ = nullptr;
};

TEST_F(StoreTest, BuyingTakesThePriceOnlyWhenTheCashCoversIt) {
  struct Case {
    int cash;
    int price;
    int left;
    bool saved;
  };
  // The edges are cash equal to the price, which buys and leaves 0, and cash one short, which
  // changes nothing and writes no save. A free item can be bought with no cash and still saves.
  for (const Case& c : std::vector<Case>{{100, 100, 0, true}, {99, 100, 99, false}, {250, 100, 150, true},
                                         {0, 0, 0, true}}) {
    SCOPED_TRACE(testing::Message() << "cash " << c.cash << ", price " << c.price);
    engine_.reset();
    // The cases share one data folder, so the save from the 100/100 purchase would otherwise make
    // the refused 99/100 one look saved.
    engine::files::Delete(KRT_SaveLoad::GetSavePath());
    StartStore(c.cash, c.price);
    // Click reports that the button took the click, not that the purchase went through: it is true
    // in the refused case as well.
    ASSERT_TRUE(Click("Store/Nitro"));
    EXPECT_EQ(SaveData::Instance->Coins, c.left);
    EXPECT_EQ(engine::files::Exists(KRT_SaveLoad::GetSavePath()), c.saved);
    Frames(1);
    EXPECT_EQ(TextAt("Store/Coins"), std::to_string(c.left)) << "the cash text follows at once";
  }
}

TEST_F(StoreTest, SavedPurchaseSurvivesALoad) {
  StartStore(300);
  ASSERT_TRUE(Click("Store/Paint"));
  // A fresh object drops the 50 left in memory (300 - 250), so LoadProgress has to bring it back
  // from the file.
  SaveData::Instance = std::make_unique<SaveData>();
  KRT_SaveLoad::LoadProgress();
  EXPECT_EQ(SaveData::Instance->Coins, 50);
}

TEST_F(StoreTest, ButtonsShowTheirItemsAndRealMoneyItemsDoNothing) {
  StartStore(1000);
  EXPECT_EQ(TextAt("Store/Nitro/Name"), "Nitro");
  EXPECT_EQ(TextAt("Store/Nitro/Price"), "100");
  EXPECT_EQ(At("Store/Nitro/Icon")->GetComponent<engine::Image>()->sprite.name, "icons/nitro.png");
  EXPECT_EQ(TextAt("Store/CashPack/Price"), "$0.99");
  // The button accepts the click, yet no cash moves and no save file appears.
  ASSERT_TRUE(Click("Store/CashPack"));
  EXPECT_EQ(SaveData::Instance->Coins, 1000);
  EXPECT_FALSE(engine::files::Exists(KRT_SaveLoad::GetSavePath()));
}

TEST_F(StoreTest, FillingTheStoreAgainDoesNotMakeAClickBuyTwice) {
  StartStore(1000);
  // StartStore has already filled the store once. If this call added a second click handler, one
  // click would take 200 and leave 800 instead of 900.
  store_->InitializeStore();
  ASSERT_TRUE(Click("Store/Nitro"));
  EXPECT_EQ(SaveData::Instance->Coins, 900);
}

TEST_F(StoreTest, MissingChildIsReportedAndTheRestStillWorks) {
  StartStore(500, 100, false);
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Warning, "has no child \"Icon\""));
  EXPECT_EQ(TextAt("Store/Nitro/Name"), "Nitro");
  // The missing icon must not stop the rest of the button's setup: the name is filled in and the
  // click still buys, 500 - 100 = 400.
  ASSERT_TRUE(Click("Store/Nitro"));
  EXPECT_EQ(SaveData::Instance->Coins, 400);
}

TEST_F(StoreTest, BadPurchasesChangeNothing) {
  // A negative price would raise the cash to 550 if it were simply subtracted.
  StartStore(500, -50);
  ASSERT_TRUE(Click("Store/Nitro"));
  // Only indexes 0 and 1 exist, so 7 and -1 lie beyond either end. With the click above that makes
  // three refusals and one logged error for each.
  store_->PurchaseVirtualItem(7);
  store_->PurchaseVirtualItem(-1);
  EXPECT_EQ(SaveData::Instance->Coins, 500);
  EXPECT_EQ(log_.Count(engine::LogLevel::Error, "KRT_StoreManager"), 3u);
}

TEST_F(StoreTest, ClosingRestoresTimeAndSoundAndHidesTheStore) {
  StartStore(10);
  // Time and sound are put into the paused state first, so the checks below can pass only if
  // CloseStore changes them back.
  engine::Time::set_timeScale(0);
  engine::AudioListener::set_pause(true);
  store_->CloseStore();
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_FALSE(engine::AudioListener::pause());
  EXPECT_FALSE(store_->gameObject().activeSelf());
}

TEST_F(StoreTest, OfferWallHidesAtStartAndOnCompletion) {
  WriteScene("Wall", Json::array({{{"name", "Wall"},
                                   {"components", Json::array({{{"type", "KRT_OfferWall"},
                                                                {"OfferWall", "Wall/Panel"},
                                                                {"SequenceID", 4}}})},
                                   {"children", Json::array({{{"name", "Panel"}}})}}}));
  StartRuntime();
  ASSERT_TRUE(runtime().LoadSceneImmediately("Wall"));
  Frames(1);
  engine::GameObject* panel = At("Wall/Panel");
  EXPECT_FALSE(panel->activeSelf());
  auto* wall = engine::FindObjectOfType<KRT_OfferWall>();
  // Shown again by hand, because the panel is already hidden from the start and the last check
  // would otherwise prove nothing.
  panel->SetActive(true);
  wall->ShowRewardedVideo();
  EXPECT_FALSE(GameManager::Instance().SessionAd) << "the facade gives no reward";
  // The reward hangs on this callback alone: asking for the video leaves SessionAd false, and
  // completion sets it and hides the panel.
  wall->RewardedVideoCompleted();
  EXPECT_TRUE(GameManager::Instance().SessionAd);
  EXPECT_FALSE(panel->activeSelf());
}

}  // namespace
