#pragma once
// The ad-mediation SDK with its consent-management part, simulated: it takes every call the
// game makes, records it, and answers with events staged by a SimConfig and a seed. Events
// are queued and delivered from this component's Update, so they always arrive on the main
// thread, never inside the call that caused them.
#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/json.h"
#include "sdk/ads/ad_codes.h"
#include "sdk/ads/ad_listeners.h"
#include "sdk/ads/sim_config.h"

namespace sdk::ads {

struct SdkRecord {
  std::string name;
  engine::Json args;
  double time = 0;  // real seconds since start
};

class AdSdk : public engine::Behaviour {
 public:
  static constexpr const char* kSdkName = "curbside-mediation";
  static constexpr const char* kNativeSdkVersion = "3.4.1";
  static constexpr const char* kPluginVersion = "3.4.1-sim";

  // The one SDK of the run, made on a kept object on first use.
  static AdSdk& Get();
  // The SDK when it exists; none before the first call.
  static AdSdk* Find();

  void Awake() override;
  void Update() override;

  // --- ad mediation: set-up
  void SetUserId(const std::string& userId);
  void SetUserAge(int age);
  void SetCustomFilter(const std::string& name, int value);
  void ResetCustomFilter(const std::string& name);
  void SetExtraData(const std::string& key, const std::string& value);
  void ResetExtraData(const std::string& key);
  void SetBannerRotation(int leftDegrees, int rightDegrees);
  void SetLocationTracking(bool enabled);
  void MuteVideosIfCallsMuted(bool enabled);
  void SetChildDirectedTreatment(bool enabled);
  void SetTriggerOnLoadedOnPrecache(int adTypes, bool enabled);
  void DisableNetwork(const std::string& network, int adTypes = AdType::kAll);
  void SetAutoCache(int adTypes, bool enabled);
  void Subscribe(AdEventHandler* handler, engine::Component* owner);
  void Unsubscribe(AdEventHandler* handler);
  // Initialisation ends with OnInitializationFinished; no listener is taken.
  void Initialize(const std::string& appKey, int adTypes);

  // --- ad mediation: ads
  void Cache(int adTypes);
  bool IsLoaded(int adType) const;
  bool CanShow(int adType, const std::string& placement) const;
  bool IsPrecache(int adType) const;
  bool IsAutoCacheEnabled(int adType) const;
  bool IsInitialized(int adType) const;
  bool Show(int showStyle);
  bool Show(int showStyle, const std::string& placement);
  void Hide(int adTypes);
  bool ShowBannerView(int y, int x, const std::string& placement);
  void HideBannerView();
  bool ShowMrecView(int y, int x, const std::string& placement);
  void HideMrecView();
  void Destroy(int adTypes);

  // --- ad mediation: queries and services
  bool IsSmartBannersEnabled() const;
  std::string GetUserId() const;
  long GetSegmentId() const;
  RewardParameters GetRewardParameters(const std::string& placement) const;
  std::string GetNativeSdkVersion() const;
  std::vector<std::string> GetNetworks(int adType) const;
  double GetPredictedEcpm(int adType) const;
  // The result arrives through the validation events; no listener is taken.
  void ValidatePlayStorePurchase(const PlayStorePurchase& purchase);
  void LogEvent(const std::string& eventName, const engine::Json& parameters, int services);

  // --- consent management
  void SubscribeConsent(ConsentEventHandler* handler, engine::Component* owner);
  void UnsubscribeConsent(ConsentEventHandler* handler);
  void RequestConsentInfoUpdate(const ConsentInfoParameters& parameters);
  ConsentStatus GetConsentStatus();
  void LoadConsentForm();
  void ShowConsentForm(ConsentForm form);
  void LoadAndShowConsentFormIfRequired();
  void RevokeConsent();

  // --- simulation
  SimConfig& config() { return config_; }
  const SimConfig& config() const { return config_; }
  // Changes one behaviour by key (see SimConfig::Set); the seed also restarts the draws.
  bool Configure(const std::string& key, const std::string& value, std::string& error);
  // The player taps the ad of that type now on screen; false when none is.
  bool SimulateClick(int adType);
  // An interstitial on screen for its view time shows its close control.
  bool CanClose(int adType) const;
  // The player presses that control: the ad closes as it does when its viewer closes it.
  // False (and nothing happens) for any other ad, or before the view time has passed.
  bool SimulateClose(int adType);
  // Simulation queries: not recorded as calls.
  bool IsShowing(int adType) const;
  bool HasAdLoaded(int adType) const;
  // Where the ad of that type shows ("top", "bottom", "left", "right" or "view Y,X"); empty
  // when none is on screen.
  std::string ShowingPosition(int adType) const;
  // Real seconds since the ad of that type came on screen; 0 when none is.
  double ShowingSeconds(int adType) const;
  const std::vector<SdkRecord>& calls() const { return calls_; }
  const std::vector<SdkRecord>& events() const { return events_; }
  engine::Json Report() const;

 private:
  struct AdState {
    bool autoCache = false;
    bool triggerOnPrecache = false;
    bool initialized = false;
    bool cacheWanted = false;  // asked for before initialisation
    bool loading = false;
    bool loaded = false;
    bool precache = false;
    bool visible = false;  // banner and MREC: wanted on screen
    bool showing = false;  // on screen now
    std::string position;
    double shownAt = 0;  // real time of the last Shown
    uint64_t generation = 0;  // bumps with each loaded ad, so stale expiries do nothing
    uint64_t showSerial = 0;  // bumps with each show and close, so a stale close does nothing
  };
  struct Pending {
    double at;
    uint64_t order;
    std::function<void()> run;
  };
  template <class Handler>
  struct Subscriber {
    Handler* handler;
    engine::Ref<engine::Component> owner;
  };

  // Queries are recorded too, so the record shows what each decision was based on.
  void Record(std::string name, engine::Json args = engine::Json::object()) const;
  void Post(double delay, std::function<void()> run);
  void RaiseAd(std::string name, engine::Json args, const std::function<void(AdEventHandler&)>& deliver);
  void RaiseConsent(std::string name, engine::Json args, const std::function<void(ConsentEventHandler&)>& deliver);
  AdState& State(int adType) { return states_[adType]; }
  const AdState* FindState(int adType) const;
  bool Online() const;
  double Draw();
  void StartLoad(int adType);
  void FinishLoad(int adType);
  void Expire(int adType, uint64_t generation);
  void Consume(int adType);
  bool ShowByStyle(int showStyle);
  bool ShowFullScreen(int adType);
  void CloseInterstitial();
  bool ShowOnView(int adType, std::string position);
  void RaiseShown(int adType);
  void RaiseLoaded(int adType);
  void RaiseFailedToLoad(int adType);
  void RaiseSimple(int adType, const char* what);
  void FormLoad(bool showAfter);
  std::vector<std::string> NetworksFor(int adType) const;

  SimConfig config_;
  std::mt19937_64 random_;
  mutable std::vector<SdkRecord> calls_;
  std::vector<SdkRecord> events_;
  std::vector<Pending> pending_;
  uint64_t nextOrder_ = 0;
  std::vector<Subscriber<AdEventHandler>> adHandlers_;
  std::vector<Subscriber<ConsentEventHandler>> consentHandlers_;
  std::map<int, AdState> states_;
  std::map<std::string, int> disabledNetworks_;
  std::string userId_;
  bool smartBanners_ = true;
  bool initializing_ = false;
  ConsentStatus consentStatus_ = ConsentStatus::Required;
  int nextFormId_ = 1;
  bool formPresented_ = false;
};

void RegisterAdSdkTypes();

}  // namespace sdk::ads
