// The consent-management half of the simulated SDK.
#include <spdlog/fmt/fmt.h>

#include "sdk/ads/ad_sdk.h"

namespace sdk::ads {

namespace {
// Real seconds the consent server takes to answer.
constexpr double kConsentServerDelay = 1.0;
}  // namespace

// Nothing checks for duplicates: a handler subscribed twice is stored twice, and one
// UnsubscribeConsent call erases both entries, since it matches on the handler pointer alone.
void AdSdk::SubscribeConsent(ConsentEventHandler* handler, engine::Component* owner) {
  Record("subscribeConsent");
  consentHandlers_.push_back({handler, owner});
}

void AdSdk::UnsubscribeConsent(ConsentEventHandler* handler) {
  Record("unsubscribeConsent");
  std::erase_if(consentHandlers_, [handler](const auto& s) { return s.handler == handler; });
}

// The parameters only go into the record; they do not shape the answer. consentStatus_ is not
// changed here either, so success merely reports that the server replied.
void AdSdk::RequestConsentInfoUpdate(const ConsentInfoParameters& parameters) {
  Record("requestConsentInfoUpdate", parameters.ToJson(false));
  Post(kConsentServerDelay, [this] {
    // The config is read when the delayed answer runs, so an error staged during the wait still
    // counts. A staged error wins over the timeout for being offline.
    std::optional<ConsentError> error = config_.infoUpdateError;
    if (!error && !Online()) error = ConsentError::Timeout;
    if (error) {
      const ConsentError cause = *error;
      RaiseConsent("OnConsentInfoUpdateFailed", {{"cause", ConsentErrorName(cause)}},
                   [cause](ConsentEventHandler& h) { h.OnConsentInfoUpdateFailed(cause); });
      return;
    }
    RaiseConsent("OnConsentInfoUpdateSucceeded", engine::Json::object(),
                 [](ConsentEventHandler& h) { h.OnConsentInfoUpdateSucceeded(); });
  });
}

ConsentStatus AdSdk::GetConsentStatus() {
  Record("getConsentStatus");
  return consentStatus_;
}

void AdSdk::LoadConsentForm() {
  Record("loadConsentForm");
  FormLoad(false);
}

void AdSdk::LoadAndShowConsentFormIfRequired() {
  Record("loadAndShowConsentFormIfRequired");
  FormLoad(true);
}

// Both load calls end here; showAfter decides whether a loaded form is announced or shown at once.
void AdSdk::FormLoad(bool showAfter) {
  Post(kConsentServerDelay, [this, showAfter] {
    // This test comes before the load errors, so with consent already obtained the caller gets a
    // dismissal with FormPresentationNotRequired even when offline.
    if (showAfter && consentStatus_ != ConsentStatus::Required) {
      const ConsentError cause = ConsentError::FormPresentationNotRequired;
      RaiseConsent("OnConsentFormDismissed", {{"error", ConsentErrorName(cause)}},
                   [cause](ConsentEventHandler& h) { h.OnConsentFormDismissed(&cause); });
      return;
    }
    std::optional<ConsentError> error = config_.formLoadError;
    if (!error && !Online()) error = ConsentError::Timeout;
    if (error) {
      const ConsentError cause = *error;
      RaiseConsent("OnConsentFormLoadFailed", {{"cause", ConsentErrorName(cause)}},
                   [cause](ConsentEventHandler& h) { h.OnConsentFormLoadFailed(cause); });
      return;
    }
    // Only a successful load uses up an id: after two failed loads the first form is still 1.
    const ConsentForm form{nextFormId_++};
    if (showAfter) {
      // Going through the public call adds a showConsentForm record and applies the check for a
      // form already on screen. OnConsentFormLoadSucceeded is not raised on this path.
      ShowConsentForm(form);
      return;
    }
    RaiseConsent("OnConsentFormLoadSucceeded", {{"form", form.id}},
                 [form](ConsentEventHandler& h) { h.OnConsentFormLoadSucceeded(form); });
  });
}

void AdSdk::ShowConsentForm(ConsentForm form) {
  Record("showConsentForm", {{"form", form.id}});
  // The refusal is posted with no delay instead of raised here, and leaves formPresented_ set for
  // the form that is still up.
  if (formPresented_) {
    const ConsentError cause = ConsentError::FormAlreadyBeingPresented;
    Post(0, [this, cause] {
      RaiseConsent("OnConsentFormDismissed", {{"error", ConsentErrorName(cause)}},
                   [cause](ConsentEventHandler& h) { h.OnConsentFormDismissed(&cause); });
    });
    return;
  }
  formPresented_ = true;
  // The player answers while the form is up; the simulated answer is a yes.
  Post(config_.viewSeconds, [this] {
    // Cleared before the event goes out, so a handler that shows another form from its dismissal
    // callback is not refused.
    formPresented_ = false;
    const std::optional<ConsentError> error = config_.formDismissError;
    // A dismissal error leaves the status as it was, so a Required status still calls for a form
    // next time.
    if (!error) consentStatus_ = ConsentStatus::Obtained;
    engine::Json args = engine::Json::object();
    if (error) args["error"] = ConsentErrorName(*error);
    RaiseConsent("OnConsentFormDismissed", args,
                 [&error](ConsentEventHandler& h) { h.OnConsentFormDismissed(error ? &*error : nullptr); });
  });
}

// Raises no event; the next LoadAndShowConsentFormIfRequired will want to show a form again.
void AdSdk::RevokeConsent() {
  Record("revokeConsent");
  consentStatus_ = ConsentStatus::Required;
}

}  // namespace sdk::ads
