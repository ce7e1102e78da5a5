/*
 * Answers the game's ad calls from a configuration, a seeded random generator and a queue of timed
 * events. A call is logged in calls_, changes the per-type flags in states_, and posts work that
 * Update runs when its time comes; that work logs to events_ and calls the subscribers. For an ad
 * to appear, its type must be initialised, loaded (StartLoad, then FinishLoad) and shown; a
 * full-screen ad is then used up by Consume, which loads the next one when auto-cache is on.
 * Banner and MREC keep a separate wish to be visible, so they can be asked for before an ad has
 * loaded. SimulateClick and SimulateClose raise their events directly, without the queue.
 */
#include "sdk/ads/ad_sdk.h"

#include <algorithm>
#include <cmath>
#include <spdlog/fmt/fmt.h>

#include "platform/app.h"
#include "platform/log.h"
#include "platform/registry.h"
#include "platform/time.h"

namespace sdk::ads {

namespace {
// Filled by Get or by Awake, whichever runs first, and read by Find, which creates nothing.
engine::Ref<AdSdk> gInstance;

// The types are bits, tested against the adTypes masks. Loops start loads in this order, and loads
// with equal delays finish in it too, so changing it changes which type gets which random draw.
constexpr int kTypes[] = {AdType::kInterstitial, AdType::kBanner, AdType::kRewardedVideo, AdType::kMrec};
// The order matters: RaiseShown credits the first network still enabled for the type, so "house"
// earns the revenue until it is disabled.
const std::vector<std::string> kNetworks = {"house", "vungle", "yandex", "brightline", "northwind"};
constexpr int kBannerHeight = 50;

// Upper-case digits fail, as does any length other than 48. The result is recorded in place of the
// key.
bool ValidAppKey(const std::string& key) {
  return key.size() == 48 &&
         std::all_of(key.begin(), key.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// The default case stands for the right-hand style; ShowByStyle calls this only after
// AdTypeOfStyle has mapped the style to a banner.
const char* BannerPosition(int showStyle) {
  switch (showStyle) {
    case ShowStyle::kBannerTop: return "top";
    case ShowStyle::kBannerBottom: return "bottom";
    case ShowStyle::kBannerLeft: return "left";
    default: return "right";
  }
}
}  // namespace

AdSdk& AdSdk::Get() {
  if (AdSdk* sdk = gInstance.get()) return *sdk;
  engine::GameObject* object = engine::CreateGameObject("AdSdk");
  engine::DontDestroyOnLoad(object);
  AdSdk* sdk = object->AddComponent<AdSdk>();
  gInstance = sdk;
  return *sdk;
}

AdSdk* AdSdk::Find() { return gInstance.get(); }

// An instance already registered is kept. Seeding here means the same seed and the same sequence
// of finished loads give the same fills.
void AdSdk::Awake() {
  if (!gInstance) gInstance = this;
  config_ = SimConfig::FromSettings();
  consentStatus_ = config_.consentStatus;
  random_.seed(config_.seed);
}

// Runs the due events one at a time and searches the queue again after each, because an event may
// post others that are due in this same frame. The time is read once, so events falling due while
// handlers run wait for the next frame.
void AdSdk::Update() {
  const double now = engine::Time::unscaledTime();
  // Handlers post further events; a bound keeps any chain of them from making a frame endless.
  constexpr int kMaxEventsPerFrame = 256;
  for (int ran = 0;; ++ran) {
    if (ran == kMaxEventsPerFrame) {
      engine::log::Warning(fmt::format("ad SDK: over {} events due in one frame; the rest wait for the next",
                                       kMaxEventsPerFrame));
      return;
    }
    // Picks the earliest time, then the lowest order number: of two events due at 10.0 with orders
    // 4 and 7, number 4 runs first, even if the vector held them the other way round.
    auto due = pending_.end();
    for (auto it = pending_.begin(); it != pending_.end(); ++it) {
      if (it->at > now) continue;
      if (due == pending_.end() || it->at < due->at || (it->at == due->at && it->order < due->order)) due = it;
    }
    if (due == pending_.end()) return;
    // The function is moved out and its entry erased before it runs: it may call Post, and a
    // push_back can reallocate pending_ and leave `due` dangling.
    std::function<void()> run = std::move(due->run);
    pending_.erase(due);
    run();
  }
}

// Const, so that queries can log themselves as well; calls_ is mutable for this reason.
void AdSdk::Record(std::string name, engine::Json args) const {
  calls_.push_back({std::move(name), std::move(args), engine::Time::unscaledTime()});
}

// Even a zero delay goes through the queue, so the caller returns before the event runs.
void AdSdk::Post(double delay, std::function<void()> run) {
  // An infinite time would never come due, and a NaN would break the comparisons Update sorts by;
  // both become zero, as does a negative delay.
  if (!std::isfinite(delay) || delay < 0) {
    engine::log::Error(fmt::format("ad SDK: event delay {} is not a time; the event runs at once", delay));
    delay = 0;
  }
  pending_.push_back({engine::Time::unscaledTime() + delay, nextOrder_++, std::move(run)});
}

// Logs the event first, so it appears in the report even with no subscribers, then calls them
// synchronously. That is why callers may pass lambdas that capture their locals by reference.
void AdSdk::RaiseAd(std::string name, engine::Json args, const std::function<void(AdEventHandler&)>& deliver) {
  events_.push_back({std::move(name), std::move(args), engine::Time::unscaledTime()});
  // A handler may subscribe or unsubscribe others while it runs.
  const auto subscribers = adHandlers_;
  // Walks the copy but checks the live list: a handler removed by an earlier one is skipped, and
  // one added during delivery first hears the next event. The owner is tested before the raw
  // handler pointer is used.
  for (const auto& subscriber : subscribers) {
    const bool stillThere = std::any_of(adHandlers_.begin(), adHandlers_.end(),
                                        [&](const auto& s) { return s.handler == subscriber.handler; });
    if (stillThere && subscriber.owner) deliver(*subscriber.handler);
  }
}

// Follows the same delivery rules as RaiseAd for the consent subscribers, and writes to the same
// events_ list, so the report keeps both kinds in the order they were raised.
void AdSdk::RaiseConsent(std::string name, engine::Json args,
                         const std::function<void(ConsentEventHandler&)>& deliver) {
  events_.push_back({std::move(name), std::move(args), engine::Time::unscaledTime()});
  const auto subscribers = consentHandlers_;
  for (const auto& subscriber : subscribers) {
    const bool stillThere = std::any_of(consentHandlers_.begin(), consentHandlers_.end(),
                                        [&](const auto& s) { return s.handler == subscriber.handler; });
    if (stillThere && subscriber.owner) deliver(*subscriber.handler);
  }
}

// Lets const queries look without inserting; State, by contrast, creates a default entry for a
// type it has not seen.
const AdSdk::AdState* AdSdk::FindState(int adType) const {
  const auto found = states_.find(adType);
  return found == states_.end() ? nullptr : &found->second;
}

bool AdSdk::Online() const {
  return engine::Application::InternetReachability() != engine::NetworkReachability::NotReachable;
}

// Keeps the top 53 of 64 random bits and scales them by 2^-53, giving a value from 0 up to but not
// including 1. A fill of 1 therefore passes any draw and a fill of 0 passes none. The arithmetic
// is done by hand because the standard distributions may give different results on different
// library implementations.
double AdSdk::Draw() { return static_cast<double>(random_() >> 11) * 0x1.0p-53; }

// --- set-up

void AdSdk::SetUserId(const std::string& userId) {
  Record("setUserId", {{"userId", userId}});
  userId_ = userId;
}
void AdSdk::SetUserAge(int age) { Record("setUserAge", {{"age", age}}); }
void AdSdk::SetCustomFilter(const std::string& name, int value) {
  Record("setCustomFilter", {{"name", name}, {"value", value}});
}
void AdSdk::ResetCustomFilter(const std::string& name) { Record("resetCustomFilter", {{"name", name}}); }
void AdSdk::SetExtraData(const std::string& key, const std::string& value) {
  Record("setExtraData", {{"key", key}, {"value", value}});
}
void AdSdk::ResetExtraData(const std::string& key) { Record("resetExtraData", {{"key", key}}); }
void AdSdk::SetBannerRotation(int leftDegrees, int rightDegrees) {
  Record("setBannerRotation", {{"left", leftDegrees}, {"right", rightDegrees}});
}
void AdSdk::SetLocationTracking(bool enabled) { Record("setLocationTracking", {{"enabled", enabled}}); }
void AdSdk::MuteVideosIfCallsMuted(bool enabled) { Record("muteVideosIfCallsMuted", {{"enabled", enabled}}); }
void AdSdk::SetChildDirectedTreatment(bool enabled) { Record("setChildDirectedTreatment", {{"enabled", enabled}}); }

// The flag is read when a load finishes, so a change also applies to a load already under way.
void AdSdk::SetTriggerOnLoadedOnPrecache(int adTypes, bool enabled) {
  Record("setTriggerOnLoadedOnPrecache", {{"adTypes", adTypes}, {"enabled", enabled}});
  for (int type : kTypes) {
    if (adTypes & type) State(type).triggerOnPrecache = enabled;
  }
}

void AdSdk::DisableNetwork(const std::string& network, int adTypes) {
  Record("disableNetwork", {{"network", network}, {"adTypes", adTypes}});
  // Bits add up over calls: disabling a network for banners and later for MREC leaves it off for
  // both. A name outside kNetworks is stored but changes no list.
  disabledNetworks_[network] |= adTypes;
}

void AdSdk::SetAutoCache(int adTypes, bool enabled) {
  Record("setAutoCache", {{"adTypes", adTypes}, {"enabled", enabled}});
  for (int type : kTypes) {
    if (!(adTypes & type)) continue;
    State(type).autoCache = enabled;
    // Before initialisation this only notes the wish; the load starts once Initialize has
    // finished. Switching auto-cache off does not cancel a load in progress.
    if (enabled) StartLoad(type);
  }
}

// Duplicates are not filtered: a handler subscribed twice hears each event twice, and one
// Unsubscribe removes both entries. The handler is not owned here; it is called only while its
// owner is still there.
void AdSdk::Subscribe(AdEventHandler* handler, engine::Component* owner) {
  Record("subscribe");
  adHandlers_.push_back({handler, owner});
}

void AdSdk::Unsubscribe(AdEventHandler* handler) {
  Record("unsubscribe");
  std::erase_if(adHandlers_, [handler](const auto& s) { return s.handler == handler; });
}

void AdSdk::Initialize(const std::string& appKey, int adTypes) {
  // The key stays out of the record: it is a secret of the app.
  Record("initialize", {{"appKeyValid", ValidAppKey(appKey)}, {"adTypes", adTypes}});
  // A second call while the first is pending is recorded but otherwise ignored. Once that one has
  // finished, another call can add more types; their flags are only ever set, not cleared.
  if (initializing_) return;
  initializing_ = true;
  const bool keyValid = ValidAppKey(appKey);
  // The connection is tested when the event runs, not when Initialize is called. A bad key leaves
  // the requested types uninitialised, while being offline only adds an error: the types are still
  // set up and their loads then fail until the network is back.
  Post(0, [this, keyValid, adTypes] {
    initializing_ = false;
    std::vector<std::string> errors;
    if (!keyValid) errors.push_back("app key is not 48 lower-case hexadecimal characters");
    if (!Online()) errors.push_back("no network connection; ads load once online");
    if (keyValid) {
      for (int type : kTypes) {
        if (adTypes & type) State(type).initialized = true;
      }
    }
    engine::Json list = errors;
    RaiseAd("OnInitializationFinished", {{"errors", list}},
            [&errors](AdEventHandler& h) { h.OnInitializationFinished(errors.empty() ? nullptr : &errors); });
    // Loads start after the event, so subscribers hear of the initialisation before any ad result.
    // If a handler has already called Cache, StartLoad finds the type loading and does nothing.
    for (int type : kTypes) {
      AdState& state = State(type);
      if (state.initialized && (state.cacheWanted || state.autoCache)) StartLoad(type);
    }
  });
}

// --- loading

void AdSdk::Cache(int adTypes) {
  Record("cache", {{"adTypes", adTypes}});
  for (int type : kTypes) {
    if (adTypes & type) StartLoad(type);
  }
}

// The one way into loading. Before initialisation it leaves a note in cacheWanted; a type that is
// loading or already holds an ad gets no second load.
void AdSdk::StartLoad(int adType) {
  AdState& state = State(adType);
  if (!state.initialized) {
    state.cacheWanted = true;
    return;
  }
  state.cacheWanted = false;
  if (state.loading || state.loaded) return;
  state.loading = true;
  Post(config_.ForType(adType).loadDelay, [this, adType] { FinishLoad(adType); });
}

void AdSdk::FinishLoad(int adType) {
  // The reference stays valid while handlers run: adding entries to a std::map does not move the
  // others, and nothing erases from states_.
  AdState& state = State(adType);
  if (!state.loading) return;  // destroyed meanwhile
  state.loading = false;
  const AdTypeBehaviour& behaviour = config_.ForType(adType);
  // Drawn before the connection is tested, so a load that fails offline uses up one number too,
  // and the draws of later loads do not depend on the network.
  const double draw = Draw();
  // With a fill of 0.7, a draw of 0.69 loads an ad and a draw of 0.70 does not.
  if (!Online() || draw >= behaviour.fill) {
    RaiseFailedToLoad(adType);
    if (state.autoCache) {
      Post(config_.retryDelay, [this, adType] {
        // Auto-cache may have been switched off during the retry delay, so it is checked again.
        if (State(adType).autoCache) StartLoad(adType);
      });
    }
    return;
  }
  state.loaded = true;
  state.precache = behaviour.precache;
  const uint64_t generation = ++state.generation;
  // A precached ad is announced only on request, but it counts as loaded either way and can be
  // shown.
  if (!state.precache || state.triggerOnPrecache) RaiseLoaded(adType);
  // A banner or MREC asked for while no ad was ready comes on screen here. Full-screen types never
  // set `visible`, so they wait for a Show call.
  if (state.visible && !state.showing) RaiseShown(adType);
  // An expiry of zero or less means the ad does not expire.
  if (behaviour.expiry > 0) Post(behaviour.expiry, [this, adType, generation] { Expire(adType, generation); });
}

// Does nothing when the ad is gone, on screen or replaced: a timer set for generation 3 leaves the
// ad of generation 4 alone.
void AdSdk::Expire(int adType, uint64_t generation) {
  AdState& state = State(adType);
  if (!state.loaded || state.generation != generation || state.showing) return;
  state.loaded = false;
  state.precache = false;
  RaiseSimple(adType, "Expired");
  if (state.autoCache) StartLoad(adType);
}

// Ends the life of a full-screen ad. The flags must be cleared before StartLoad, which returns at
// once while `loaded` is set.
void AdSdk::Consume(int adType) {
  AdState& state = State(adType);
  state.loaded = false;
  state.precache = false;
  state.showing = false;
  if (state.autoCache) StartLoad(adType);
}

// Internal code uses HasAdLoaded instead, so that one query by the game leaves exactly one record.
bool AdSdk::IsLoaded(int adType) const {
  Record("isLoaded", {{"adType", adType}});
  return HasAdLoaded(adType);
}

bool AdSdk::HasAdLoaded(int adType) const {
  const AdState* state = FindState(adType);
  return state && state->loaded;
}

// Says whether the type and placement are usable, not whether an ad is ready; that is for IsLoaded
// to answer.
bool AdSdk::CanShow(int adType, const std::string& placement) const {
  Record("canShow", {{"adType", adType}, {"placement", placement}});
  const AdState* state = FindState(adType);
  return state && state->initialized && placement == "default";
}

bool AdSdk::IsPrecache(int adType) const {
  Record("isPrecache", {{"adType", adType}});
  const AdState* state = FindState(adType);
  return state && state->loaded && state->precache;
}

bool AdSdk::IsAutoCacheEnabled(int adType) const {
  Record("isAutoCacheEnabled", {{"adType", adType}});
  const AdState* state = FindState(adType);
  return state && state->autoCache;
}

bool AdSdk::IsInitialized(int adType) const {
  Record("isInitialized", {{"adType", adType}});
  const AdState* state = FindState(adType);
  return state && state->initialized;
}

bool AdSdk::IsShowing(int adType) const {
  const AdState* state = FindState(adType);
  return state && state->showing;
}

// --- showing

bool AdSdk::Show(int showStyle) {
  Record("show", {{"style", showStyle}});
  return ShowByStyle(showStyle);
}

// The placement is recorded but does not affect which ad is shown.
bool AdSdk::Show(int showStyle, const std::string& placement) {
  Record("show", {{"style", showStyle}, {"placement", placement}});
  return ShowByStyle(showStyle);
}

// A style that maps to no ad type (0) returns false without raising an event.
bool AdSdk::ShowByStyle(int showStyle) {
  const int type = AdTypeOfStyle(showStyle);
  if (type == AdType::kBanner) return ShowOnView(type, BannerPosition(showStyle));
  return type != 0 && ShowFullScreen(type);
}

// True means the show was accepted, not that it succeeded: with showFails configured it returns
// true and ShowFailed follows. False without an event means not initialised, not loaded or already
// showing.
bool AdSdk::ShowFullScreen(int adType) {
  AdState& state = State(adType);
  if (!state.initialized || !state.loaded || state.showing) return false;
  const int other = adType == AdType::kInterstitial ? AdType::kRewardedVideo : AdType::kInterstitial;
  if (State(other).showing) {
    // One full-screen ad at a time: the second show fails, and its ad stays loaded.
    Post(0, [this, adType] { RaiseSimple(adType, "ShowFailed"); });
    return false;
  }
  // Set now rather than with the Shown event, so a second full-screen show in the same frame is
  // turned down.
  state.showing = true;
  state.shownAt = engine::Time::unscaledTime();
  // Unlike a refusal because of the other full-screen ad, a staged failure uses the ad up.
  if (config_.ForType(adType).showFails) {
    Post(0, [this, adType] {
      RaiseSimple(adType, "ShowFailed");
      Consume(adType);
    });
    return true;
  }
  Post(0, [this, adType] { RaiseShown(adType); });
  const uint64_t serial = ++state.showSerial;
  if (adType == AdType::kInterstitial) {
    // The close control appears after the view time; a viewer nobody stands in for closes it
    // a while later (a negative delay: only the close control does).
    if (config_.closeAfter >= 0) {
      // With a view time of 5 and closeAfter of 2, the ad closes itself after 7 seconds. If the
      // player closes it at 6, CloseInterstitial raises the serial, say from 1 to 2, and this
      // timer finds 2 instead of 1 and does nothing.
      Post(config_.viewSeconds + config_.closeAfter, [this, serial] {
        if (State(AdType::kInterstitial).showSerial == serial) CloseInterstitial();
      });
    }
    return true;
  }
  // A rewarded video ends by itself when the view time is over. The reward comes before the close,
  // so a handler already knows the outcome when the ad goes away; a video closed early raises only
  // the close.
  Post(config_.viewSeconds, [this, adType] {
    if (config_.closedEarly) {
      RaiseAd("OnRewardedVideoClosed", {{"finished", false}}, [](AdEventHandler& h) { h.OnRewardedVideoClosed(false); });
    } else {
      // Copied so that a handler that changes the configuration cannot alter the reward for the
      // subscribers after it.
      const double amount = config_.rewardAmount;
      const std::string currency = config_.rewardCurrency;
      RaiseAd("OnRewardedVideoFinished", {{"amount", amount}, {"name", currency}},
              [&](AdEventHandler& h) { h.OnRewardedVideoFinished(amount, currency); });
      RaiseAd("OnRewardedVideoClosed", {{"finished", true}}, [](AdEventHandler& h) { h.OnRewardedVideoClosed(true); });
    }
    Consume(adType);
  });
  return true;
}

void AdSdk::CloseInterstitial() {
  AdState& state = State(AdType::kInterstitial);
  if (!state.showing) return;
  ++state.showSerial;  // a pending close of this showing does nothing now
  // Raised before Consume, so during the Closed handlers the interstitial still counts as loaded
  // and showing, and a Show for it from there returns false.
  RaiseSimple(AdType::kInterstitial, "Closed");
  Consume(AdType::kInterstitial);
}

bool AdSdk::CanClose(int adType) const {
  return adType == AdType::kInterstitial && IsShowing(adType) && ShowingSeconds(adType) >= config_.viewSeconds;
}

bool AdSdk::SimulateClose(int adType) {
  if (!CanClose(adType)) return false;
  CloseInterstitial();
  return true;
}

// Puts a banner or MREC on screen, or remembers the wish. Without a loaded ad it still returns
// true, and FinishLoad shows the ad once one arrives; only an uninitialised type gives false.
bool AdSdk::ShowOnView(int adType, std::string position) {
  AdState& state = State(adType);
  if (!state.initialized) return false;
  state.visible = true;
  // Asking again for the same place raises no new Shown and earns no new revenue. A different
  // place counts as a new showing and does both.
  if (state.showing && state.position == position) return true;
  state.position = std::move(position);
  if (state.loaded) {
    // Cleared because the posted check below skips an ad that is already showing, which would lose
    // the move to a new position.
    state.showing = false;
    Post(0, [this, adType] {
      AdState& now = State(adType);
      // Checked again because Hide or Destroy may have run since. Two moves in one frame post two
      // of these; the first raises Shown and the second finds the ad showing and stops.
      if (now.visible && now.loaded && !now.showing) RaiseShown(adType);
    });
  } else if (state.autoCache) {
    StartLoad(adType);
  }
  return true;
}

// Raises Shown and then the revenue for that impression, or ShowFailed alone when the
// configuration stages a failure.
void AdSdk::RaiseShown(int adType) {
  AdState& state = State(adType);
  if (config_.ForType(adType).showFails) {
    RaiseSimple(adType, "ShowFailed");
    // Drops the wish, so the next finished load does not try to show the ad again unasked.
    if (adType == AdType::kBanner || adType == AdType::kMrec) state.visible = false;
    return;
  }
  state.showing = true;
  state.shownAt = engine::Time::unscaledTime();
  RaiseSimple(adType, "Shown");
  const std::vector<std::string> networks = NetworksFor(adType);
  AdRevenue revenue;
  // Falls back to "house" when every network is disabled for the type, so the event still carries
  // a name.
  revenue.networkName = networks.empty() ? "house" : networks.front();
  revenue.adType = std::string(AdTypeName(adType));
  revenue.adUnitName = fmt::format("sim_{}", revenue.networkName);
  revenue.placement = "default";
  revenue.revenuePrecision = "estimated";
  revenue.demandSource = revenue.networkName;
  revenue.currency = "USD";
  // eCPM is the income per thousand impressions, so an eCPM of 2.5 gives 0.0025 for this one.
  revenue.revenue = config_.ForType(adType).ecpm / 1000.0;
  RaiseAd("OnAdRevenueReceived", revenue.ToJson(), [&revenue](AdEventHandler& h) { h.OnAdRevenueReceived(revenue); });
}

// Ignores the full-screen bits and raises no event. The ad stays loaded, so a later show needs no
// new load.
void AdSdk::Hide(int adTypes) {
  Record("hide", {{"adTypes", adTypes}});
  for (int type : {AdType::kBanner, AdType::kMrec}) {
    if (!(adTypes & type)) continue;
    State(type).visible = false;
    State(type).showing = false;
  }
}

bool AdSdk::ShowBannerView(int y, int x, const std::string& placement) {
  Record("showBannerView", {{"y", y}, {"x", x}, {"placement", placement}});
  // The text doubles as the key ShowOnView compares, so the same coordinates again do not count as
  // a move. Y comes first: y 10 and x 20 give "view 10,20".
  return ShowOnView(AdType::kBanner, fmt::format("view {},{}", y, x));
}

void AdSdk::HideBannerView() {
  Record("hideBannerView");
  State(AdType::kBanner).visible = false;
  State(AdType::kBanner).showing = false;
}

bool AdSdk::ShowMrecView(int y, int x, const std::string& placement) {
  Record("showMrecView", {{"y", y}, {"x", x}, {"placement", placement}});
  return ShowOnView(AdType::kMrec, fmt::format("view {},{}", y, x));
}

void AdSdk::HideMrecView() {
  Record("hideMrecView");
  State(AdType::kMrec).visible = false;
  State(AdType::kMrec).showing = false;
}

// Drops the banner and MREC ads themselves, unlike Hide, but keeps initialisation and auto-cache.
// No reload starts here; the next Cache, or a show with auto-cache on, begins one.
void AdSdk::Destroy(int adTypes) {
  Record("destroy", {{"adTypes", adTypes}});
  for (int type : {AdType::kBanner, AdType::kMrec}) {
    if (!(adTypes & type)) continue;
    AdState& state = State(type);
    state.visible = false;
    state.showing = false;
    state.loaded = false;
    state.loading = false;
  }
}

std::string AdSdk::ShowingPosition(int adType) const {
  const AdState* state = FindState(adType);
  // The last position stays stored after hiding, so `showing` has to be tested first.
  if (!state || !state->showing) return {};
  return adType == AdType::kBanner || adType == AdType::kMrec ? state->position : "fullscreen";
}

double AdSdk::ShowingSeconds(int adType) const {
  const AdState* state = FindState(adType);
  if (!state || !state->showing) return 0;
  return std::max(0.0, engine::Time::unscaledTime() - state->shownAt);
}

// Clicked is delivered before this returns, and the ad stays on screen.
bool AdSdk::SimulateClick(int adType) {
  if (!IsShowing(adType)) return false;
  RaiseSimple(adType, "Clicked");
  return true;
}

// --- events by type

void AdSdk::RaiseLoaded(int adType) {
  // Read once, so all subscribers get the same value even if a handler changes the state.
  const bool precache = State(adType).precache;
  switch (adType) {
    case AdType::kInterstitial:
      RaiseAd("OnInterstitialLoaded", {{"isPrecache", precache}},
              [precache](AdEventHandler& h) { h.OnInterstitialLoaded(precache); });
      break;
    case AdType::kBanner:
      RaiseAd("OnBannerLoaded", {{"height", kBannerHeight}, {"isPrecache", precache}},
              [precache](AdEventHandler& h) { h.OnBannerLoaded(kBannerHeight, precache); });
      break;
    case AdType::kRewardedVideo:
      RaiseAd("OnRewardedVideoLoaded", {{"isPrecache", precache}},
              [precache](AdEventHandler& h) { h.OnRewardedVideoLoaded(precache); });
      break;
    default:
      RaiseAd("OnMrecLoaded", {{"isPrecache", precache}}, [precache](AdEventHandler& h) { h.OnMrecLoaded(precache); });
      break;
  }
}

void AdSdk::RaiseFailedToLoad(int adType) { RaiseSimple(adType, "FailedToLoad"); }

// The parameterless events, by type and kind.
void AdSdk::RaiseSimple(int adType, const char* what) {
  using Method = void (AdEventHandler::*)();
  struct Row {
    int type;
    const char* what;
    const char* event;
    Method method;
  };
  // Rewarded video has no Closed row because its close event carries a parameter and is raised in
  // ShowFullScreen. A new parameterless event needs a row here.
  static const Row rows[] = {
      {AdType::kInterstitial, "FailedToLoad", "OnInterstitialFailedToLoad", &AdEventHandler::OnInterstitialFailedToLoad},
      {AdType::kInterstitial, "ShowFailed", "OnInterstitialShowFailed", &AdEventHandler::OnInterstitialShowFailed},
      {AdType::kInterstitial, "Shown", "OnInterstitialShown", &AdEventHandler::OnInterstitialShown},
      {AdType::kInterstitial, "Closed", "OnInterstitialClosed", &AdEventHandler::OnInterstitialClosed},
      {AdType::kInterstitial, "Clicked", "OnInterstitialClicked", &AdEventHandler::OnInterstitialClicked},
      {AdType::kInterstitial, "Expired", "OnInterstitialExpired", &AdEventHandler::OnInterstitialExpired},
      {AdType::kBanner, "FailedToLoad", "OnBannerFailedToLoad", &AdEventHandler::OnBannerFailedToLoad},
      {AdType::kBanner, "ShowFailed", "OnBannerShowFailed", &AdEventHandler::OnBannerShowFailed},
      {AdType::kBanner, "Shown", "OnBannerShown", &AdEventHandler::OnBannerShown},
      {AdType::kBanner, "Clicked", "OnBannerClicked", &AdEventHandler::OnBannerClicked},
      {AdType::kBanner, "Expired", "OnBannerExpired", &AdEventHandler::OnBannerExpired},
      {AdType::kRewardedVideo, "FailedToLoad", "OnRewardedVideoFailedToLoad",
       &AdEventHandler::OnRewardedVideoFailedToLoad},
      {AdType::kRewardedVideo, "ShowFailed", "OnRewardedVideoShowFailed", &AdEventHandler::OnRewardedVideoShowFailed},
      {AdType::kRewardedVideo, "Shown", "OnRewardedVideoShown", &AdEventHandler::OnRewardedVideoShown},
      {AdType::kRewardedVideo, "Clicked", "OnRewardedVideoClicked", &AdEventHandler::OnRewardedVideoClicked},
      {AdType::kRewardedVideo, "Expired", "OnRewardedVideoExpired", &AdEventHandler::OnRewardedVideoExpired},
      {AdType::kMrec, "FailedToLoad", "OnMrecFailedToLoad", &AdEventHandler::OnMrecFailedToLoad},
      {AdType::kMrec, "ShowFailed", "OnMrecShowFailed", &AdEventHandler::OnMrecShowFailed},
      {AdType::kMrec, "Shown", "OnMrecShown", &AdEventHandler::OnMrecShown},
      {AdType::kMrec, "Clicked", "OnMrecClicked", &AdEventHandler::OnMrecClicked},
      {AdType::kMrec, "Expired", "OnMrecExpired", &AdEventHandler::OnMrecExpired},
  };
  for (const Row& row : rows) {
    // Compared as text through string_view; comparing the two char pointers would compare
    // addresses. A pair without a row raises and logs nothing.
    if (row.type == adType && std::string_view(row.what) == what) {
      const Method method = row.method;
      RaiseAd(row.event, engine::Json::object(), [method](AdEventHandler& h) { (h.*method)(); });
      return;
    }
  }
}

// --- queries and services

bool AdSdk::IsSmartBannersEnabled() const {
  Record("isSmartBannersEnabled");
  return smartBanners_;
}

std::string AdSdk::GetUserId() const {
  Record("getUserId");
  return userId_;
}

long AdSdk::GetSegmentId() const {
  Record("getSegmentId");
  return -1;
}

std::string AdSdk::GetNativeSdkVersion() const {
  Record("getNativeSdkVersion");
  return kNativeSdkVersion;
}

// Gives the same amount and currency as the finished event; any placement other than "default"
// gets default-constructed parameters.
RewardParameters AdSdk::GetRewardParameters(const std::string& placement) const {
  Record("getRewardParameters", {{"placement", placement}});
  if (placement != "default") return {};
  return {config_.rewardAmount, config_.rewardCurrency};
}

std::vector<std::string> AdSdk::GetNetworks(int adType) const {
  Record("getNetworks", {{"adType", adType}});
  return NetworksFor(adType);
}

// Unrecorded, so RaiseShown can use it without adding a call the game never made. The order of
// kNetworks is kept; a network disabled for banners alone still appears for the other types.
std::vector<std::string> AdSdk::NetworksFor(int adType) const {
  std::vector<std::string> out;
  for (const std::string& network : kNetworks) {
    const auto found = disabledNetworks_.find(network);
    if (found == disabledNetworks_.end() || !(found->second & adType)) out.push_back(network);
  }
  return out;
}

// Zero until an ad of the type is loaded, whatever eCPM is configured.
double AdSdk::GetPredictedEcpm(int adType) const {
  Record("getPredictedEcpm", {{"adType", adType}});
  return HasAdLoaded(adType) ? config_.ForType(adType).ecpm : 0.0;
}

void AdSdk::ValidatePlayStorePurchase(const PlayStorePurchase& purchase) {
  // Serialised at once, so the posted event does not depend on the caller's purchase object still
  // existing.
  const engine::Json record = purchase.ToJson();
  Record("validatePlayStorePurchase", record);
  Post(0, [this, record] {
    // The outcome follows the connection at delivery time alone; the contents of the purchase are
    // passed back but not examined.
    if (Online()) {
      const std::string json = engine::Json{{"status", "valid"}, {"purchase", record}}.dump();
      RaiseAd("OnInAppPurchaseValidationSucceeded", {{"json", json}},
              [&json](AdEventHandler& h) { h.OnInAppPurchaseValidationSucceeded(json); });
    } else {
      const std::string json = engine::Json{{"status", "failed"}, {"reason", "no network connection"}}.dump();
      RaiseAd("OnInAppPurchaseValidationFailed", {{"json", json}},
              [&json](AdEventHandler& h) { h.OnInAppPurchaseValidationFailed(json); });
    }
  });
}

void AdSdk::LogEvent(const std::string& eventName, const engine::Json& parameters, int services) {
  Record("logEvent", {{"event", eventName}, {"parameters", parameters}, {"services", services}});
}

// --- simulation

bool AdSdk::Configure(const std::string& key, const std::string& value, std::string& error) {
  if (!config_.Set(key, value, error)) return false;
  // Restarts the sequence from its beginning, even when the same seed is set again.
  if (key == "seed") random_.seed(config_.seed);
  // The live status is kept apart from the configured one, so it has to be copied over for the
  // change to take effect.
  if (key == "consent.status") consentStatus_ = config_.consentStatus;
  return true;
}

engine::Json AdSdk::Report() const {
  auto rows = [](const std::vector<SdkRecord>& records) {
    engine::Json out = engine::Json::array();
    for (const SdkRecord& record : records) {
      out.push_back({{"time", record.time}, {"name", record.name}, {"args", record.args}});
    }
    return out;
  };
  engine::Json types = engine::Json::object();
  for (int type : kTypes) {
    const AdState* state = FindState(type);
    // A type nothing has touched yet has no state and is left out of the report.
    if (!state) continue;
    types[std::string(AdTypeName(type))] = {{"initialized", state->initialized}, {"autoCache", state->autoCache},
                                            {"loaded", state->loaded},           {"precache", state->precache},
                                            {"showing", state->showing},         {"position", state->position}};
  }
  return {{"consentStatus", ConsentStatusName(consentStatus_)}, {"ads", types}, {"calls", rows(calls_)},
          {"events", rows(events_)}};
}

void RegisterAdSdkTypes() { engine::RegisterComponent<AdSdk>("AdSdk"); }

}  // namespace sdk::ads
