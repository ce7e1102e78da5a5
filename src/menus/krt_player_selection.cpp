/*
 * Lets the player step through the vehicles, buy them and start with the shown one. `current`
 * indexes both Players (the data) and Cars (the display models), and each change of it through
 * Next or Previous is followed by GetPlayerInfo, which redraws the model, bars and buttons. Update
 * adds what can change between redraws: recorded purchases, the price text and the loading bar.
 * PlayLevel stores the choice and starts the timed move to the next scene.
 */
#include "menus/krt_player_selection.h"

#include <spdlog/fmt/fmt.h>

#include <algorithm>

#include "ads/ad_requests.h"
#include "menus/menu_flow.h"
#include "platform/audio.h"
#include "platform/log.h"
#include "platform/time.h"
#include "state/first_start.h"
#include "state/game_manager.h"
#include "state/preference_keys.h"

namespace {
// Stats are on a scale of 100, so 75 fills the bar to 0.75.
void SetFill(const engine::Ref<engine::Image>& bar, int32_t stat) {
  if (engine::Image* image = bar.get()) image->set_fillAmount(static_cast<float>(stat) / 100.0f);
}
void SetText(const engine::Ref<engine::Text>& text, int32_t value) {
  if (engine::Text* target = text.get()) target->text = std::to_string(value);
}
}  // namespace

void KRT_PlayerSelection::Start() {
  ad_requests::ShowBannerTop();
  engine::Time::set_timeScale(1);
  engine::AudioListener::set_pause(false);
  if (engine::Slider* bar = Selection_UI.FillBar.get()) bar->set_value(0);
  engine::SetActive(Selection_UI.LoadingScreen, false);
  InitializeGameIfNeeded();
  // The lists are paired by index. A mismatch is only reported; GetPlayerInfo checks each list's
  // bounds separately, so a vehicle without a model still shows its stats.
  if (Cars.size() != Players.size()) {
    engine::log::Error(fmt::format("KRT_PlayerSelection has {} display models for {} vehicles", Cars.size(),
                                   Players.size()));
  }
  GetPlayerInfo();
  // Buy works on this copy of the stored cash and writes it back after a purchase.
  currerncy = pref_keys::Cash.Get();
  SetText(Selection_UI.CashText, currerncy);
}

PlayerAttributes* KRT_PlayerSelection::Shown() {
  if (current < 0 || current >= static_cast<int32_t>(Players.size())) {
    engine::log::Error(fmt::format("KRT_PlayerSelection has no vehicle at index {} ({} defined)", current,
                                   Players.size()));
    return nullptr;
  }
  // Points into Players, so it must not be kept across a change to that vector's size.
  return &Players[static_cast<size_t>(current)];
}

void KRT_PlayerSelection::ShowPlayButton(bool playable) {
  if (engine::Button* play = Selection_UI.PlayBtn.get()) play->gameObject().SetActive(playable);
  engine::SetActive(Selection_UI.BuyButton, !playable);
}

void KRT_PlayerSelection::Update() {
  ShowLoadingProgress();
  // Repeats the range check of Shown() without its error log, which would otherwise be written
  // every frame for an empty list.
  if (current < 0 || current >= static_cast<int32_t>(Players.size())) return;
  const PlayerAttributes* vehicle = &Players[static_cast<size_t>(current)];
  // Works in one direction: a recorded purchase turns Play on, but a missing one never turns it
  // off. GetPlayerInfo looks only at the Locked flag, so this is what makes an earlier purchase
  // count for a vehicle still flagged as locked.
  if (vehicle_purchase::IsUnlocked(vehicle->Name)) ShowPlayButton(true);
  SetText(Selection_UI.InfoText, vehicle->currnecyRequired);
}

void KRT_PlayerSelection::GetPlayerInfo() {
  // All models go off first, so exactly the one at `current` can be on afterwards, whichever was
  // shown before.
  for (const engine::Ref<engine::GameObject>& car : Cars) engine::SetActive(car, false);
  if (current >= 0 && current < static_cast<int32_t>(Cars.size())) engine::SetActive(Cars[static_cast<size_t>(current)], true);
  const PlayerAttributes* vehicle = Shown();
  if (!vehicle) {
    ShowPlayButton(false);
    engine::SetActive(Selection_UI.PrevBtn, false);
    engine::SetActive(Selection_UI.NextBtn, false);
    return;
  }
  SetFill(Selection_UI.Speed_Bar, vehicle->Speed);
  SetFill(Selection_UI.Handling_Bar, vehicle->Handling);
  SetFill(Selection_UI.Acceleration_Bar, vehicle->Acceleration);
  ShowPlayButton(!vehicle->Locked);
  engine::SetActive(Selection_UI.PrevBtn, current > 0);
  // The size is cast to a signed type before subtracting and comparing. With three vehicles, Next
  // is hidden at index 2.
  engine::SetActive(Selection_UI.NextBtn, current < static_cast<int32_t>(Players.size()) - 1);
}

void KRT_PlayerSelection::Next() {
  // The hidden button keeps the index in range; a direct call past the end stays put.
  if (current + 1 >= static_cast<int32_t>(Players.size())) {
    engine::log::Warning("KRT_PlayerSelection: Next at the last vehicle ignored");
    return;
  }
  current += 1;
  GetPlayerInfo();
}

void KRT_PlayerSelection::Previous() {
  if (current <= 0) {
    engine::log::Warning("KRT_PlayerSelection: Previous at the first vehicle ignored");
    return;
  }
  current -= 1;
  GetPlayerInfo();
}

void KRT_PlayerSelection::Buy() {
  PlayerAttributes* vehicle = Shown();
  if (!vehicle) return;
  const int32_t price = vehicle->currnecyRequired;
  // Cash equal to the price is enough: 500 buys a vehicle priced 500 and leaves 0.
  if (currerncy < price) {
    if (engine::Text* text = Selection_UI.PurchaseText.get()) text->text = kNotEnoughCash;
    engine::SetActive(Selection_UI.PurchasePanel, true);
    return;
  }
  currerncy -= price;
  pref_keys::Cash.Set(currerncy);
  SetText(Selection_UI.CashText, currerncy);
  // Both marks are needed: GetPlayerInfo reads the flag when the player browses back to this
  // vehicle, and Update reads the record kept under its name.
  vehicle->Locked = false;
  vehicle_purchase::MarkUnlocked(vehicle->Name);
  ShowPlayButton(true);
  if (engine::Text* text = Selection_UI.PurchaseText.get()) text->text = kUnlockedMessage;
  engine::SetActive(Selection_UI.PurchasePanel, true);
}

void KRT_PlayerSelection::ShowLoadingProgress() {
  engine::Slider* bar = Selection_UI.FillBar.get();
  if (loadingSince_ < 0 || !bar) return;
  // Uses the same kPlayDelay as LevelStart, so bar and wait end together. One second into the four
  // gives 0.25, which a slider ranging from 0 to 100 shows as 25; the clamp holds it full if the
  // scene change comes late.
  const float share = std::clamp((engine::Time::time() - loadingSince_) / kPlayDelay, 0.0f, 1.0f);
  bar->set_value(bar->minValue + share * (bar->maxValue - bar->minValue));
}

void KRT_PlayerSelection::PlayLevel() {
  GameManager::Instance().CurrentPlayer = current;
  SelectVehicle();
  engine::SetActive(Selection_UI.LoadingScreen, true);
  // A time of zero or more switches on the bar in Update; it is taken just before the sequence
  // starts so both count from the same moment.
  loadingSince_ = engine::Time::time();
  StartSequence(LevelStart());
}

void KRT_PlayerSelection::SelectVehicle() { pref_keys::SelectedIndex.Set(current); }

void KRT_PlayerSelection::BackBtn() { menu_flow::LoadScene(PreviousScene); }

engine::Sequence KRT_PlayerSelection::LevelStart() {
  co_await engine::WaitForSeconds{kPlayDelay};
  menu_flow::LoadScene(NextScene);
}
