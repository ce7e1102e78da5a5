/*
 * Registers the store's records, enums and components with the engine's registry, tying text names
 * to C++ members. Fields are given as member pointers and operations as method pointers, so a
 * member without an entry here is not registered by this code. The item records are registered
 * ahead of the store component whose lists hold them, and the two enums ahead of the component
 * that has fields of those types.
 */
#include "store/register_store_types.h"

#include "platform/registry.h"
#include "store/krt_cross_promotion.h"
#include "store/krt_offer_wall.h"
#include "store/krt_store_manager.h"

void RegisterStoreTypes() {
  using engine::RegisterComponent;
  using engine::RegisterRecord;
  // The text names are separate from the member pointers: renaming a C++ member leaves the
  // registered name as it was, and changing the text alone gives the same member a new name.
  RegisterRecord<VirtualItem>("VirtualItem")
      .Field("Name", &VirtualItem::Name)
      .Field("ItemKey", &VirtualItem::ItemKey)
      .Field("Price", &VirtualItem::Price)
      .Field("AmountToGive", &VirtualItem::AmountToGive)
      .Field("Icon", &VirtualItem::Icon)
      .Field("ItemButton", &VirtualItem::ItemButton);
  RegisterRecord<CurrencyItem>("CurrencyItem")
      .Field("Name", &CurrencyItem::Name)
      .Field("ItemKey", &CurrencyItem::ItemKey)
      .Field("Price", &CurrencyItem::Price)
      .Field("Icon", &CurrencyItem::Icon)
      .Field("ItemButton", &CurrencyItem::ItemButton);
  // CoinsCheck and the private wiring flag have no entry; the methods listed as operations are all
  // public and return nothing.
  RegisterComponent<KRT_StoreManager>("KRT_StoreManager")
      .Field("VirtualItems", &KRT_StoreManager::VirtualItems)
      .Field("CurrencyItems", &KRT_StoreManager::CurrencyItems)
      .Field("Coins", &KRT_StoreManager::Coins)
      .Field("_isConnected", &KRT_StoreManager::_isConnected)
      .Op("InitializeStore", &KRT_StoreManager::InitializeStore)
      .Op("PurchaseVirtualItem", &KRT_StoreManager::PurchaseVirtualItem)
      .Op("PurchaseInAppItem", &KRT_StoreManager::PurchaseInAppItem)
      .Op("UpdateCoins", &KRT_StoreManager::UpdateCoins)
      .Op("CloseStore", &KRT_StoreManager::CloseStore);
  RegisterComponent<KRT_OfferWall>("KRT_OfferWall")
      .Field("EnabeOfferWall", &KRT_OfferWall::EnabeOfferWall)
      .Field("OfferWall", &KRT_OfferWall::OfferWall)
      .Field("SequenceID", &KRT_OfferWall::SequenceID)
      .Op("ShowRewardedVideo", &KRT_OfferWall::ShowRewardedVideo)
      .Op("RewardedVideoCompleted", &KRT_OfferWall::RewardedVideoCompleted);
  // The numbers are written out by hand and must match the values in the enum's declaration. A
  // developer added there needs a line here too, since nothing in this list is derived from the
  // enum.
  engine::RegisterEnum<Developers>("Developers", {{"CurbsideStudio", 0},
                                                  {"NightShiftGames", 1},
                                                  {"PixelHarbor", 2},
                                                  {"LanternWorks", 3},
                                                  {"RoadsideLabs", 4}});
  engine::RegisterEnum<Promo>("Promo", {{"Banner", 0}, {"Frame", 1}});
  // The shared game list, its loaded flag and DeveloperFile have no entry here, unlike the link,
  // name and index of the shown game.
  RegisterComponent<KRT_CrossPromotion>("KRT_CrossPromotion")
      .Field("EnabePromotion", &KRT_CrossPromotion::EnabePromotion)
      .Field("Developr", &KRT_CrossPromotion::Developr)
      .Field("PromoType", &KRT_CrossPromotion::PromoType)
      .Field("RepeatRate", &KRT_CrossPromotion::RepeatRate)
      .Field("PromotionPanel", &KRT_CrossPromotion::PromotionPanel)
      .Field("BannerPanel", &KRT_CrossPromotion::BannerPanel)
      .Field("FramePanel", &KRT_CrossPromotion::FramePanel)
      .Field("Icon_banner", &KRT_CrossPromotion::Icon_banner)
      .Field("Icon_frame", &KRT_CrossPromotion::Icon_frame)
      .Field("Name_banner", &KRT_CrossPromotion::Name_banner)
      .Field("promoLink", &KRT_CrossPromotion::promoLink)
      .Field("promoName", &KRT_CrossPromotion::promoName)
      .Field("index", &KRT_CrossPromotion::index)
      .Op("GetGames", &KRT_CrossPromotion::GetGames)
      .Op("RepeatPromo", &KRT_CrossPromotion::RepeatPromo)
      .Op("OpenPromoGame", &KRT_CrossPromotion::OpenPromoGame);
}
