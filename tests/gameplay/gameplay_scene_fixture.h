#pragma once
// A "GamePlay" scene with the game's controller, UI and spawner and five small levels
// (tests/gameplay/fixtures/GamePlay.json), over the game's other assets, started at a chosen
// level with everything registered. The shipped levels change with the level design; the
// controller's behaviour does not.
#include "engine/core/scene_io.h"
#include "game/game_module.h"
#include "gameplay/krt_game_controller.h"
#include "gameplay/selection_controller.h"
#include "platform/audio.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "sdk/analytics/analytics_sdk.h"
#include "state/first_start.h"
#include "state/game_manager.h"
#include "state/save_data.h"
#include "support/engine_fixture.h"
#include "support/game_assets_overlay.h"

namespace testing_support {

class GameplaySceneTest : public EngineTest {
 protected:
  void SetUp() override {
    game::ResetForNewRun();
    OverlayGameAssets();
    StartRuntime(true);
    game::RegisterTypes();
  }
  void TearDown() override {
    game::ResetForNewRun();
  }

  // Loads the scene at `level` and runs its first frame (the scene start and the first tick).
  KRT_GameController& StartLevel(int level, int mode = 0) {
    engine::Prefs::SetInt("DayNight", mode);
    GameManager::Instance().CurrentLevel = level;
    EXPECT_TRUE(runtime().LoadSceneImmediately("GamePlay"));
    Frames(1);
    return *KRT_GameController::instance;
  }

  void OverlayGameAssets() { testing_support::OverlayGameAssets(assetsDir_); }

  // By path from the scene root, hidden objects too.
  static engine::GameObject* Find(const char* path) {
    return engine::scene_io::FindByPath(engine::Runtime::Get(), path, true);
  }
  static bool Shown(const engine::Ref<engine::GameObject>& object) { return object && object->activeInHierarchy(); }
  static std::string TimerText(KRT_GameController& c) { return c.Game_Elements.Timer_txt->text; }
};

}  // namespace testing_support
