/*
 * Drives the cross-promotion panel through real frames: each test writes game lists into the
 * temporary assets folder, loads a scene holding a panel, steps time by hand and reads back the
 * shown name, the active objects, the opened addresses and the log. The loaded list, PromoGames,
 * is static and outlives an engine, so the fixture resets it around each test, and tests that
 * start several engines reset it between them. Lists and scenes go to disk before the runtime
 * starts. The last test uses the game's own assets instead and calls GetGames directly, without a
 * scene.
 */
#include <gtest/gtest.h>

#include "engine/core/scene_io.h"
#include "platform/app.h"
#include "platform/settings.h"
#include "platform/ui.h"
#include "store/krt_cross_promotion.h"
#include "store/register_store_types.h"
#include "support/engine_fixture.h"

namespace {

using engine::Json;

// Irregular on purpose: the comment before the root and Beta's extra child must not disturb the
// parse, so tests still expect three games. The root is "promos" here and "games" in other lists,
// so the root's name must not matter either.
constexpr const char* kThreeGames = R"(<?xml version="1.0"?>
<!-- a comment before the list -->
<promos>
  <g><name>Alpha</name><bundleid>com.test.alpha</bundleid><appid>1</appid></g>
  <g><name>Beta</name><bundleid>com.test.beta</bundleid><appid>2</appid><extra>ignored</extra></g>
  <g><name>Gamma</name><bundleid>com.test.gamma</bundleid><appid>3</appid></g>
</promos>)";

class CrossPromotionTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    RegisterStoreTypes();
    KRT_CrossPromotion::ResetForNewRun();
  }
  void TearDown() override { KRT_CrossPromotion::ResetForNewRun(); }

  // The file name is the bare developer name without an extension, the same path that the log
  // message in the unusable-list test quotes.
  void WriteList(const std::string& developer, const std::string& xml) const {
    temp_.Write("assets/resources/CrossPromotion/Developers/" + developer, xml);
  }
  // The content is just the text "png", not an image, so tests can check a sprite's name but not
  // its pixels.
  void WriteIcon(const std::string& developer, const std::string& bundle) const {
    temp_.Write("assets/resources/CrossPromotion/Icons/" + developer + "/" + bundle + ".png", "png");
  }

  // References are paths from the scene root, so they all start with the panel's own name.
  // Promotion starts inactive, which means a test that finds it active knows the component
  // switched it on. Only the banner has a Name text; the frame has just an icon. The key Developr
  // has to stay spelled like the component's field.
  static Json Panel(const std::string& name, const std::string& type, bool enabled = true,
                    const std::string& developer = "CurbsideStudio") {
    const std::string root = name + "/";
    return {{"name", name},
            {"components", Json::array({{{"type", "KRT_CrossPromotion"},
                                         {"EnabePromotion", enabled},
                                         {"Developr", developer},
                                         {"PromoType", type},
                                         {"RepeatRate", 5},
                                         {"PromotionPanel", root + "Promotion"},
                                         {"BannerPanel", root + "Promotion/Banner"},
                                         {"FramePanel", root + "Promotion/Frame"},
                                         {"Icon_banner", root + "Promotion/Banner/Icon"},
                                         {"Icon_frame", root + "Promotion/Frame/Icon"},
                                         {"Name_banner", root + "Promotion/Banner/Name"}}})},
            {"children",
             Json::array({{{"name", "Promotion"},
                           {"active", false},
                           {"children",
                            Json::array({{{"name", "Banner"},
                                          {"children", Json::array({{{"name", "Icon"}, {"components", Json::array({{{"type", "Image"}}})}},
                                                                    {{"name", "Name"}, {"components", Json::array({{{"type", "Text"}}})}}})}},
                                         {{"name", "Frame"},
                                          {"children", Json::array({{{"name", "Icon"}, {"components", Json::array({{{"type", "Image"}}})}}})}}})}}})}};
  }

  void Start(const Json& objects) {
    WriteScene("Promo", objects);
    StartRuntime();
    ASSERT_TRUE(runtime().LoadSceneImmediately("Promo"));
  }

  // The lookup has to reach inactive objects too, since tests fetch hidden panels in order to
  // check that they are hidden.
  engine::GameObject* At(const std::string& path) { return engine::scene_io::FindByPath(runtime(), path, true); }
  KRT_CrossPromotion& PromoOf(const std::string& name) { return *At(name)->GetComponent<KRT_CrossPromotion>(); }
};

TEST_F(CrossPromotionTest, GamesRotateOneSecondAfterStartThenEveryRepeatRate) {
  WriteList("CurbsideStudio", kThreeGames);
  for (const char* bundle : {"com.test.alpha", "com.test.beta", "com.test.gamma"}) WriteIcon("CurbsideStudio", bundle);
  Start(Json::array({Panel("Promo", "Banner")}));
  KRT_CrossPromotion& promo = PromoOf("Promo");
  auto* name = At("Promo/Promotion/Banner/Name")->GetComponent<engine::Text>();
  auto* icon = At("Promo/Promotion/Banner/Icon")->GetComponent<engine::Image>();

  struct Step {
    float until;  // seconds since the panel started
    const char* shown;
  };
  // Shown at 1, 6, 11 and 16 s; probed just before and just after each.
  const std::vector<Step> steps = {{0.9f, ""},      {1.1f, "Alpha"}, {5.9f, "Alpha"}, {6.1f, "Beta"},
                                   {10.9f, "Beta"}, {11.1f, "Gamma"}, {15.9f, "Gamma"}, {16.1f, "Alpha"}};
  float elapsed = 0;
  Frames(1);  // the panel starts on its first frame
  // The steps below assume a cycle of three, so a wrong list ends the test here.
  ASSERT_EQ(KRT_CrossPromotion::PromoGames.size(), 3u);
  for (const Step& step : steps) {
    // Step times are absolute while Seconds takes a duration, so only the difference is run: from
    // 0.9 to 1.1 it is 0.2 s, or 12 frames.
    Seconds(step.until - elapsed);
    elapsed = step.until;
    SCOPED_TRACE(step.until);
    EXPECT_EQ(promo.promoName, step.shown);
    EXPECT_EQ(name->text, step.shown);
  }
  // The last step wrapped round to the first game at 16 s, so the icon is Alpha's again.
  EXPECT_EQ(icon->sprite.name, "resources/CrossPromotion/Icons/CurbsideStudio/com.test.alpha.png");
  EXPECT_TRUE(At("Promo/Promotion")->activeSelf());
  EXPECT_TRUE(At("Promo/Promotion/Banner")->activeSelf());
  EXPECT_FALSE(At("Promo/Promotion/Frame")->activeSelf());
}

TEST_F(CrossPromotionTest, OpenPromoGameOpensTheStorePageOfTheGameShownLast) {
  // No icons are written here; the rotation has to reach Beta without them.
  WriteList("CurbsideStudio", kThreeGames);
  Start(Json::array({Panel("Promo", "Frame")}));
  KRT_CrossPromotion& promo = PromoOf("Promo");
  engine::Application::ClearOpenedUrls();
  // No frame has run yet, so there is no shown game whose page could be opened.
  promo.OpenPromoGame();
  EXPECT_TRUE(engine::Application::OpenedUrls().empty()) << "pressed before the first game";
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Info, "no game shown yet"));
  // Alpha comes at about 1 s and Beta at about 6 s, while Gamma is not due until about 11 s, so
  // Beta is the game shown last.
  Seconds(6.5f);
  EXPECT_EQ(promo.promoName, "Beta");
  EXPECT_TRUE(At("Promo/Promotion/Frame")->activeSelf());
  EXPECT_FALSE(At("Promo/Promotion/Banner")->activeSelf());
  promo.OpenPromoGame();
  ASSERT_EQ(engine::Application::OpenedUrls().size(), 1u);
  EXPECT_EQ(engine::Application::OpenedUrls()[0], engine::Settings::Get("store_page_url") + "com.test.beta");
}

TEST_F(CrossPromotionTest, StorePageSettingThatIsNoWebAddressIsNeverOpened) {
  WriteList("CurbsideStudio", kThreeGames);
  Start(Json::array({Panel("Promo", "Banner")}));
  // StartRuntime reloads the settings, so the override is set after Start.
  engine::Settings::Set("store_page_url", "file:///etc/");
  // Long enough for the first game at 1 s, so that the refusal comes from the address and not from
  // having no game to open.
  Seconds(1.5f);
  engine::Application::ClearOpenedUrls();
  PromoOf("Promo").OpenPromoGame();
  EXPECT_TRUE(engine::Application::OpenedUrls().empty());
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "not opened"));
}

TEST_F(CrossPromotionTest, UnusableListsShowNothingAndSayWhy) {
  struct Case {
    const char* name;
    const char* xml;  // null: no file at all
    size_t games;
    const char* logged;
  };
  // In the second case the first entry lacks its appid: it is skipped and reported by its
  // one-based number, while B still loads, which leaves one game.
  const std::vector<Case> cases = {
      {"empty list", "<games/>", 0, "holds no games"},
      {"missing child", "<games><g><name>A</name><bundleid>a</bundleid></g>"
                        "<g><name>B</name><bundleid>b</bundleid><appid>2</appid></g></games>",
       1, "game 1 of 'CrossPromotion/Developers/CurbsideStudio' lacks one of name, bundleid and appid"},
      {"not xml", "<games><g>", 0, "is not valid XML"},
      {"no file", nullptr, 0, "no game list for CurbsideStudio"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine_.reset();
    KRT_CrossPromotion::ResetForNewRun();
    // Without this the previous case's list would still be on disk when the "no file" case runs.
    std::filesystem::remove_all(temp_.path() / "assets/resources");
    if (c.xml) WriteList("CurbsideStudio", c.xml);
    // A message left from an earlier case must not satisfy this one.
    log_.Clear();
    Start(Json::array({Panel("Promo", "Banner")}));
    Frames(1);
    EXPECT_EQ(KRT_CrossPromotion::PromoGames.size(), c.games);
    bool found = false;
    for (const engine::LogLine& line : log_.Lines()) found = found || line.text.find(c.logged) != std::string::npos;
    EXPECT_TRUE(found) << c.logged;
    Seconds(7.0f);  // rotation goes on without crashing
    // The case with one usable game is left out because it has something to show.
    if (c.games == 0) {
      EXPECT_EQ(PromoOf("Promo").promoName, "");
    }
  }
}

TEST_F(CrossPromotionTest, ListLoadsOncePerRunWhateverTheLaterPanelsDeveloper) {
  WriteList("CurbsideStudio", kThreeGames);
  WriteList("PixelHarbor", "<games><g><name>Other</name><bundleid>o</bundleid><appid>9</appid></g></games>");
  WriteScene("Later", Json::array({Panel("Second", "Banner", true, "PixelHarbor")}));
  Start(Json::array({Panel("First", "Banner")}));
  // One frame lets First start and load its list before Later replaces the scene.
  Frames(1);
  runtime().LoadSceneImmediately("Later");
  Seconds(1.5f);
  EXPECT_EQ(KRT_CrossPromotion::PromoGames.size(), 3u);
  // Alpha rather than Other proves that Second uses the list already loaded for First.
  EXPECT_EQ(PromoOf("Second").promoName, "Alpha");
}

TEST_F(CrossPromotionTest, DisabledPromotionHidesItsPanelAndNeverRotates) {
  WriteList("CurbsideStudio", kThreeGames);
  Start(Json::array({Panel("Promo", "Banner", false)}));
  // Covers both the 1 s and the 6 s mark, when an enabled panel would have shown games.
  Seconds(7.0f);
  EXPECT_FALSE(At("Promo/Promotion")->activeSelf());
  EXPECT_EQ(PromoOf("Promo").promoName, "");
  EXPECT_EQ(KRT_CrossPromotion::PromoGames.size(), 3u) << "the list is still loaded";
}

TEST_F(CrossPromotionTest, ShippedListsFindTheirIcons) {
  for (const char* developer : {"CurbsideStudio", "NightShiftGames"}) {
    SCOPED_TRACE(developer);
    engine_.reset();
    // The static list would otherwise still hold the first developer's games in the second pass.
    KRT_CrossPromotion::ResetForNewRun();
    StartRuntime(false);
    engine::GameObject* object = engine::CreateGameObject("Promo");
    auto* promo = object->AddComponent<KRT_CrossPromotion>();
    promo->Developr = developer == std::string("CurbsideStudio") ? Developers::CurbsideStudio
                                                                 : Developers::NightShiftGames;
    // Drops whatever was logged during startup, so the warning count below covers GetGames alone.
    log_.Clear();
    promo->GetGames();
    EXPECT_GE(KRT_CrossPromotion::PromoGames.size(), 2u);
    for (const Games& game : KRT_CrossPromotion::PromoGames) EXPECT_TRUE(game.Icon) << game.BundleID;
    EXPECT_EQ(log_.Count(engine::LogLevel::Warning), 0u);
  }
}

}  // namespace
