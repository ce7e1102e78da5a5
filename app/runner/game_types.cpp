/*
 * Calls the registration function of each module, packs and game areas alike, so that one call
 * makes all their types known. Scenes depend on this having run before they load. A module added
 * later needs both its include and its call here; the sequence is fixed by the body.
 */
#include "runner/game_types.h"

#include "ads/register_ad_types.h"
#include "analytics/game_analytics_initializer.h"
#include "gameplay/register_gameplay_types.h"
#include "gameplay/world/road_network.h"
#include "menus/register_menu_types.h"
#include "menus/selection_controller.h"
#include "packs/minimap/minimap.h"
#include "packs/motor/third_person_character.h"
#include "packs/tween/tween.h"
#include "packs/vehicles/register_vehicle_types.h"
#include "state/register_state_types.h"
#include "store/register_store_types.h"

namespace runner {

void RegisterGameTypes() {
  // Each module registers its own types here as it lands.
  vehicles::RegisterVehicleTypes();
  RegisterAnalyticsTypes();
  RegisterAdTypes();
  RegisterStoreTypes();
  RegisterStateTypes();
  RegisterGameplayTypes();
  world::RegisterWorldTypes();
  RegisterSelectionControllerType();
  RegisterMenuTypes();
  packs::RegisterMinimapTypes();
  packs::RegisterMotorTypes();
  packs::RegisterTweenTypes();
}

}  // namespace runner
