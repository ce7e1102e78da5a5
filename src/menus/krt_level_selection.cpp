/*
 * Fills four button panels at start, gives each button a level by its position, and locks it
 * against the panel's save counter. A click goes to PlayLevel (panels 1 and 3, the GamePlay scene)
 * or PlayLevel2 (panels 2 and 4, GamePlayNight). Both leave the level in GameManager, show the
 * loading screen and start a sequence that waits before loading the scene.
 */
#include "menus/krt_level_selection.h"

#include "ads/ad_requests.h"
#include "menus/menu_flow.h"
#include "menus/save_counters.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "state/first_start.h"
#include "state/game_manager.h"
#include "state/preference_keys.h"
#include "state/scenes.h"

namespace {
constexpr int kFirstRange = 1;
constexpr int kSecondRange = kFirstParkingLotLevel;

}  // namespace

void KRT_LevelSelection::Start() {
  ad_requests::ShowBannerTop();
  if (engine::Image* bar = FillBar.get()) bar->set_fillAmount(0);
  engine::Time::set_timeScale(1);
  engine::AudioListener::set_pause(false);
  engine::SetActive(LoadingScreen, false);
  // Comes before the LevelsInit calls, which read the save counters.
  InitializeGameIfNeeded();
  // For each panel the Cache call must precede its LevelsInit call: locking walks the button list
  // that caching fills.
  CacheButtons();
  LevelsInit();
  CacheButtons2();
  LevelsInit2();
  CacheButtons3();
  LevelsInit3();
  CacheButtons4();
  LevelsInit4();
}

void KRT_LevelSelection::Update() {
  if (menu_flow::BackKeyHeld()) BackBtn();
}

void KRT_LevelSelection::CachePanel(const engine::Ref<engine::GameObject>& panel, level_buttons::ButtonList& list,
                                    int firstLevel, void (KRT_LevelSelection::*start)(int)) {
  // Collect appends, so run this once per list; a second run would add the same buttons again and
  // shift the positions that levels are derived from.
  level_buttons::Collect(panel, list);
  // Sorting has to precede wiring, because the level comes from the position and not from the
  // name. Buttons named 1, 2 and 10 in a panel starting at 16 get levels 16, 17 and 18.
  level_buttons::SortByName(list);
  // The click handler outlives this call, so it holds a Ref and checks it on each click instead of
  // keeping a bare `this`.
  engine::Ref<KRT_LevelSelection> self = this;
  level_buttons::Wire(
      list, firstLevel,
      [self, start](int level) {
        if (KRT_LevelSelection* selection = self.get()) (selection->*start)(level);
      },
      ButtonClick);
}

void KRT_LevelSelection::CacheButtons() { CachePanel(LevelsPanel, LevelButtons, kFirstRange, &KRT_LevelSelection::PlayLevel); }
void KRT_LevelSelection::CacheButtons2() {
  CachePanel(LevelsPanel2, LevelButtons2, kFirstRange, &KRT_LevelSelection::PlayLevel2);
}
void KRT_LevelSelection::CacheButtons3() {
  CachePanel(LevelsPanel3, LevelButtons3, kSecondRange, &KRT_LevelSelection::PlayLevel);
}
void KRT_LevelSelection::CacheButtons4() {
  CachePanel(LevelsPanel4, LevelButtons4, kSecondRange, &KRT_LevelSelection::PlayLevel2);
}

void KRT_LevelSelection::LevelsInit() {
  level_buttons::Lock(LevelButtons, Locked, PlayableLevels, kFirstRange, [] { return save_counters::Read(&SaveData::Level); });
}
void KRT_LevelSelection::LevelsInit2() {
  level_buttons::Lock(LevelButtons2, Locked, PlayableLevels, kFirstRange,
                      [] { return save_counters::Read(&SaveData::Level2); });
}
void KRT_LevelSelection::LevelsInit3() {
  // Counters hold absolute level numbers, not positions in the panel. With Locked set, a Level3 of
  // 18 opens the first three buttons (16, 17, 18), and anything below 16 opens none.
  level_buttons::Lock(LevelButtons3, Locked, PlayableLevels, kSecondRange,
                      [] { return save_counters::Read(&SaveData::Level3); });
}
void KRT_LevelSelection::LevelsInit4() {
  level_buttons::Lock(LevelButtons4, Locked, PlayableLevels, kSecondRange,
                      [] { return save_counters::Read(&SaveData::Level4); });
}

void KRT_LevelSelection::PlayLevel(int level) {
  // The scene load carries no level number, so it is stored here before the sequence starts.
  GameManager::Instance().CurrentLevel = level;
  engine::SetActive(LoadingScreen, true);
  StartSequence(LevelStart("GamePlay"));
}

void KRT_LevelSelection::PlayLevel2(int level) {
  GameManager::Instance().CurrentLevel = level;
  engine::SetActive(LoadingScreen, true);
  StartSequence(LevelStart2("GamePlayNight"));
}

// The name is taken by value so that the coroutine keeps its own copy; a reference to the caller's
// temporary string would dangle once the wait suspends.
engine::Sequence KRT_LevelSelection::LevelStart(std::string scenename) {
  co_await engine::WaitForSeconds{kLevelStartDelay};
  engine::SceneManager::LoadScene(scenename);
}

engine::Sequence KRT_LevelSelection::LevelStart2(std::string scenename) {
  co_await engine::WaitForSeconds{kLevelStartDelay};
  engine::SceneManager::LoadScene(scenename);
}

void KRT_LevelSelection::BackBtn() { menu_flow::LoadScene(PreviousScene); }

void KRT_LevelSelection::DayNight(int mode) { pref_keys::DayNight.Set(mode); }

void KRT_LevelSelection::RemoveAds() { save_counters::RemoveAds(); }

void KRT_LevelSelection::Unlock_All_Levels() {
  SaveData* record = save_counters::Current("Unlock_All_Levels");
  // Without a current save record nothing changes. Otherwise only the counters are set; buttons
  // pick them up when the LevelsInit methods run.
  if (!record) return;
  record->Level = kUnlockAllFirstRange;
  record->Level2 = kUnlockAllFirstRange;
  record->Level3 = kUnlockAllSecondRange;
  record->Level4 = kUnlockAllSecondRange;
}
