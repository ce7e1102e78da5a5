/*
 * Sends level progress to the analytics SDK. Awake publishes the object as the shared instance,
 * Start initialises the SDK, and the three level methods go through Send, differing only in the
 * status they pass.
 */
#include "analytics/game_analytics_initializer.h"

#include <string>

#include "platform/registry.h"
#include "sdk/analytics/analytics_sdk.h"

engine::Ref<GameAnalyticsInitializer> GameAnalyticsInitializer::instance;

namespace {
// Level 3 of mode 1 is sent as "Mode1" and "level_3"; the mode goes first, although the level
// comes first in the parameters.
void Send(sdk::analytics::ProgressionStatus status, int level, int mode) {
  sdk::analytics::AddProgressionEvent(status, "Mode" + std::to_string(mode), "level_" + std::to_string(level));
}
}  // namespace

void GameAnalyticsInitializer::Awake() { instance = this; }

void GameAnalyticsInitializer::Start() { sdk::analytics::Initialize(); }

void GameAnalyticsInitializer::StartLevel(int CurrentLevel, int gamemode) {
  Send(sdk::analytics::ProgressionStatus::Start, CurrentLevel, gamemode);
}

void GameAnalyticsInitializer::CompleteLevel(int CurrentLevel, int gamemode) {
  Send(sdk::analytics::ProgressionStatus::Complete, CurrentLevel, gamemode);
}

void GameAnalyticsInitializer::FailLevel(int CurrentLevel, int gamemode) {
  Send(sdk::analytics::ProgressionStatus::Fail, CurrentLevel, gamemode);
}

void RegisterAnalyticsTypes() { engine::RegisterComponent<GameAnalyticsInitializer>("GameAnalyticsInitializer"); }
