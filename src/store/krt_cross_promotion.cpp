/*
 * Shows promoted games in turn on a banner or a frame panel. Start loads the game list once per
 * run and schedules RepeatPromo, which shows one game per call and stores its link. OpenPromoGame
 * then opens the link of the game shown last.
 */
#include "store/krt_cross_promotion.h"

#include <spdlog/fmt/fmt.h>

#include "platform/app.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/resources.h"
#include "platform/settings.h"
#include "platform/xml.h"

// Static, so the list and its loaded flag are shared: the first panel to start decides, by its own
// Developr, which list the run uses.
bool KRT_CrossPromotion::Initialized = false;
std::vector<Games> KRT_CrossPromotion::PromoGames;

namespace {
constexpr float kDefaultRepeatRate = 5;

// rfind from position 0 can match only at the start, which makes this a prefix test; it is
// case-sensitive.
bool IsWebAddress(const std::string& address) {
  return address.rfind("http://", 0) == 0 || address.rfind("https://", 0) == 0;
}
}  // namespace

std::string KRT_CrossPromotion::DeveloperName(Developers developer) {
  switch (developer) {
    case Developers::CurbsideStudio: return "CurbsideStudio";
    case Developers::NightShiftGames: return "NightShiftGames";
    case Developers::PixelHarbor: return "PixelHarbor";
    case Developers::LanternWorks: return "LanternWorks";
    case Developers::RoadsideLabs: return "RoadsideLabs";
  }
  return "CurbsideStudio";
}

// Both go together: GetGames only appends, so clearing the flag alone would list the old games
// again.
void KRT_CrossPromotion::ResetForNewRun() {
  Initialized = false;
  PromoGames.clear();
}

void KRT_CrossPromotion::Start() {
  // Comes before the EnabePromotion check, so a disabled panel still fills the shared list.
  if (!Initialized) GetGames();
  if (!EnabePromotion) {
    engine::SetActive(PromotionPanel, false);
    return;
  }
  float period = RepeatRate;
  // Written as a negation so that NaN is caught too; `period <= 0` would be false for it.
  if (!(period > 0)) {
    engine::log::Warning(fmt::format("KRT_CrossPromotion: RepeatRate {} is not a positive time; using {} s",
                                     RepeatRate, kDefaultRepeatRate));
    period = kDefaultRepeatRate;
  }
  InvokeRepeating("RepeatPromo", 1.0f, period);
  engine::SetActive(PromotionPanel, true);
  engine::SetActive(BannerPanel, PromoType == Promo::Banner);
  engine::SetActive(FramePanel, PromoType == Promo::Frame);
}

void KRT_CrossPromotion::GetGames() {
  // Loaded once per run, even when the file is missing or bad: the next panel would fail alike.
  Initialized = true;
  const std::string developer = DeveloperName(Developr);
  const std::string resource = kListFolder + developer;
  const std::optional<std::string> text = engine::resources::LoadText(resource);
  if (!text) {
    engine::log::Warning(fmt::format("KRT_CrossPromotion: no game list for {}; nothing to promote", developer));
    return;
  }
  DeveloperFile = *text;
  engine::xml::Document document;
  std::string error;
  if (!engine::xml::Parse(document, DeveloperFile, &error)) {
    engine::log::Error(fmt::format("KRT_CrossPromotion: game list '{}' is not valid XML ({}); nothing to promote",
                                   resource, error));
    return;
  }
  engine::xml::Node list;
  // Takes the last top-level element, passing over comments and the like. If there is none, `list`
  // stays a null node, whose children are an empty range.
  for (engine::xml::Node node : document.children()) {
    if (node.type() == pugi::node_element) list = node;
  }
  int position = 0;
  for (engine::xml::Node game : list.children()) {
    if (game.type() != pugi::node_element) continue;
    // Counted before the checks below, so a warning gives the place in the file: if game 2 is
    // skipped, the next is still 3.
    ++position;
    const engine::xml::Node name = game.child("name");
    const engine::xml::Node bundle = game.child("bundleid");
    const engine::xml::Node app = game.child("appid");
    // A node tests false only when the element is absent; one that is present but empty passes.
    if (!name || !bundle || !app) {
      engine::log::Warning(fmt::format(
          "KRT_CrossPromotion: game {} of '{}' lacks one of name, bundleid and appid; skipped", position, resource));
      continue;
    }
    const std::string bundleId = bundle.text().as_string();
    engine::Sprite icon{kIconFolder + developer + "/" + bundleId + ".png"};
    if (!engine::files::Exists(engine::Paths::AssetsDir() + "/" + icon.name)) {
      engine::log::Warning(fmt::format("KRT_CrossPromotion: no icon '{}' for {}", icon.name, bundleId));
      // The game stays in the list, with an empty sprite.
      icon = {};
    }
    PromoGames.emplace_back(name.text().as_string(), icon, bundleId, app.text().as_string());
  }
  if (PromoGames.empty()) {
    engine::log::Warning(fmt::format("KRT_CrossPromotion: game list '{}' holds no games; nothing to promote", resource));
  }
}

void KRT_CrossPromotion::RepeatPromo() {
  if (PromoGames.empty()) return;  // reported once, when the list was loaded
  // Guards the access below against an index outside the list. The sign is tested first, because
  // -1 cast to size_t would become a huge number.
  if (index < 0 || static_cast<size_t>(index) >= PromoGames.size()) index = 0;
  const Games& game = PromoGames[static_cast<size_t>(index)];
  if (PromoType == Promo::Banner) {
    if (Icon_banner) Icon_banner->sprite = game.Icon;
    promoName = game.Name;
    if (Name_banner) Name_banner->text = promoName;
  } else {
    if (Icon_frame) Icon_frame->sprite = game.Icon;
    promoName = game.Name;
  }
  promoLink = engine::Settings::Get(kStorePageSetting) + game.BundleID;
  // Wraps at the end: with 3 games the index runs 0, 1, 2, 0. The list is not empty here, so the
  // modulus is never zero.
  index = (index + 1) % static_cast<int>(PromoGames.size());
}

void KRT_CrossPromotion::OpenPromoGame() {
  if (promoLink.empty()) {
    engine::log::Info("KRT_CrossPromotion: no game shown yet; the press is ignored");
    return;
  }
  const std::string storePage = engine::Settings::Get(kStorePageSetting);
  // The setting is read afresh and must be a web address that the link starts with. A link built
  // from an earlier, different setting is refused unless it still has that prefix; the next
  // RepeatPromo rebuilds it.
  if (!IsWebAddress(storePage) || promoLink.rfind(storePage, 0) != 0) {
    engine::log::Error(fmt::format("KRT_CrossPromotion: '{}' is not a store page built from the setting \"{}\"; "
                                   "not opened",
                                   promoLink, kStorePageSetting));
    return;
  }
  engine::Application::OpenURL(promoLink);
}
