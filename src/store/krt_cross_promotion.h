#pragma once
// The cross-promotion panel: cycles through the games of one developer's list, with a button
// that opens the shown game's store page.
#include <string>
#include <vector>

#include "platform/assets.h"
#include "platform/behaviour.h"
#include "platform/ui.h"

enum class Developers { CurbsideStudio = 0, NightShiftGames = 1, PixelHarbor = 2, LanternWorks = 3, RoadsideLabs = 4 };

enum class Promo { Banner = 0, Frame = 1 };

struct Games {
  std::string Name;
  engine::Sprite Icon;
  std::string BundleID;
  std::string AppID;

  Games() = default;
  Games(std::string name, engine::Sprite icon, std::string bundleId, std::string appId)
      : Name(std::move(name)), Icon(std::move(icon)), BundleID(std::move(bundleId)), AppID(std::move(appId)) {}
};

class KRT_CrossPromotion : public engine::Behaviour {
 public:
  static constexpr const char* kListFolder = "CrossPromotion/Developers/";
  static constexpr const char* kIconFolder = "resources/CrossPromotion/Icons/";
  static constexpr const char* kStorePageSetting = "store_page_url";

  bool EnabePromotion = true;
  Developers Developr = Developers::CurbsideStudio;
  Promo PromoType = Promo::Banner;
  float RepeatRate = 5;
  engine::Ref<engine::GameObject> PromotionPanel;
  engine::Ref<engine::GameObject> BannerPanel;
  engine::Ref<engine::GameObject> FramePanel;
  engine::Ref<engine::Image> Icon_banner;
  engine::Ref<engine::Image> Icon_frame;
  engine::Ref<engine::Text> Name_banner;
  std::string DeveloperFile;
  static bool Initialized;
  static std::vector<Games> PromoGames;
  std::string promoLink;
  std::string promoName;
  int index = 0;

  void Start() override;

  void GetGames();
  void RepeatPromo();
  void OpenPromoGame();

  static std::string DeveloperName(Developers developer);
  // The list is loaded once per run; a new run starts without one.
  static void ResetForNewRun();
};
