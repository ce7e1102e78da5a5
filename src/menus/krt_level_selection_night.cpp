/*
 * Prepares one panel of level buttons, then loads the chosen level's scene in the background.
 * PlayLevel records the level, shows the loading screen and starts LevelStart, which puts the load
 * operation in `async`; Update polls that member to move the fill bar.
 */
#include "menus/krt_level_selection_night.h"

#include "menus/menu_flow.h"
#include "menus/save_counters.h"
#include "platform/log.h"
#include "platform/time.h"
#include "state/first_start.h"
#include "state/game_manager.h"

namespace {
constexpr int kFirstLevel = 1;
// From this progress on the load only waits to be activated: show the bar full.
constexpr float kLoadedProgress = 0.9f;
}  // namespace

void KRT_LevelSelectionNight::Start() {
  if (engine::Image* bar = FillBar.get()) bar->set_fillAmount(0);
  engine::Time::set_timeScale(1);
  engine::AudioListener::set_pause(false);
  if (engine::GameObject* loading = LoadingScreen.get()) loading->SetActive(false);
  InitializeGameIfNeeded();
  // Caching first: LevelsInit locks the list that CacheButtons fills.
  CacheButtons();
  LevelsInit();
}

void KRT_LevelSelectionNight::Update() {
  if (menu_flow::BackKeyHeld()) BackBtn();
  // Empty until LevelStart has begun a load, so the bar stays at the 0 set in Start.
  if (!async) return;
  engine::Image* bar = FillBar.get();
  if (!bar) return;
  bar->set_fillAmount(async->progress());
  // A progress of 0.45 is shown as it is, while 0.9 or more is raised to a full bar.
  if (async->progress() >= kLoadedProgress) bar->set_fillAmount(1);
}

void KRT_LevelSelectionNight::CacheButtons() {
  level_buttons::Collect(LevelsPanel, LevelButtons);
  level_buttons::SortByName(LevelButtons);
  engine::Ref<KRT_LevelSelectionNight> self = this;
  level_buttons::Wire(
      LevelButtons, kFirstLevel,
      [self](int level) {
        if (KRT_LevelSelectionNight* selection = self.get()) selection->PlayLevel(level);
      },
      ButtonClick);
}

void KRT_LevelSelectionNight::LevelsInit() {
  // With Locked set, a counter of 3 opens levels 1 to 3; with it clear, PlayableLevels alone
  // decides.
  level_buttons::Lock(LevelButtons, Locked, PlayableLevels, kFirstLevel,
                      [] { return save_counters::Read(&SaveData::Level); });
}

void KRT_LevelSelectionNight::PlayLevel(int level) {
  GameManager::Instance().CurrentLevel = level;
  if (engine::GameObject* loading = LoadingScreen.get()) loading->SetActive(true);
  StartSequence(LevelStart());
}

engine::Sequence KRT_LevelSelectionNight::LevelStart() {
  const std::string_view name = SceneName(NextScene);
  // Checked before loading, so `async` is not touched when there is no scene to load.
  if (name.empty()) {
    engine::log::Error("KRT_LevelSelectionNight: NextScene names no scene; the level does not start");
    co_return;
  }
  // Kept in a member rather than a local because Update reads it every frame, and because the wait
  // below receives only a raw pointer, which this shared owner keeps valid.
  async = engine::SceneManager::LoadSceneAsync(name);
  co_await engine::WaitForLoad{async.get()};
}

void KRT_LevelSelectionNight::BackBtn() { menu_flow::LoadScene(PreviousScene); }

void KRT_LevelSelectionNight::RemoveAds() { save_counters::RemoveAds(); }

void KRT_LevelSelectionNight::Unlock_All_Levels() {
  if (SaveData* record = save_counters::Current("Unlock_All_Levels")) record->Level = kUnlockAll;
}
