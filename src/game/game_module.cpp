/*
 * Ties the game's modules to the engine at the two ends of a run. One function passes through the
 * packs and game areas in dependency order, so that each module registers its own types; the other
 * clears the state kept outside scenes, which loading a scene would not reset.
 */
#include "game/game_module.h"

#include "ads/register_ad_types.h"
#include "analytics/game_analytics_initializer.h"
#include "gameplay/register_gameplay_types.h"
#include "gameplay/world/road_network.h"
#include "menus/register_menu_types.h"
#include "packs/minimap/minimap.h"
#include "packs/motor/third_person_character.h"
#include "packs/tween/tween.h"
#include "packs/vehicles/register_vehicle_types.h"
#include "presentation/game_tutorial.h"
#include "presentation/meter_track.h"
#include "presentation/rotators.h"
#include "presentation/text_typer.h"
#include "sdk/analytics/analytics_sdk.h"
#include "state/game_manager.h"
#include "state/krt_save_load.h"
#include "state/register_state_types.h"
#include "state/save_data.h"
#include "store/krt_cross_promotion.h"
#include "store/register_store_types.h"

namespace game {

// The order of calls carries meaning: a module whose fields name another's types goes below it, so
// place a new call after what it uses and before what uses it.
void RegisterTypes() {
  // Packs first: game types name theirs in fields. State before gameplay, gameplay (with the
  // level records and the Scenes values) before the menus that name them.
  vehicles::RegisterVehicleTypes();
  packs::RegisterMinimapTypes();
  packs::RegisterMotorTypes();
  packs::RegisterTweenTypes();
  RegisterAnalyticsTypes();
  RegisterAdTypes();
  RegisterStoreTypes();
  RegisterStateTypes();
  RegisterGameplayTypes();
  world::RegisterWorldTypes();
  RegisterTextTyperType();
  RegisterMenuTypes();
  RegisterTutorialTypes();
  RegisterRotatorTypes();
  RegisterMeterTrackType();
}

void ResetForNewRun() {
  GameManager::ResetForNewRun();
  SaveData::Instance.reset();
  KRT_SaveLoad::ResetForNewRun();
  KRT_CrossPromotion::ResetForNewRun();
  sdk::analytics::ResetForNewRun();
}

}  // namespace game
