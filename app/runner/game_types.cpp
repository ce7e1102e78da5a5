#include "runner/game_types.h"

#include "ads/register_ad_types.h"
#include "analytics/game_analytics_initializer.h"
#include "packs/vehicles/register_vehicle_types.h"

namespace runner {

void RegisterGameTypes() {
  // Each module registers its own types here as it lands.
  vehicles::RegisterVehicleTypes();
  RegisterAnalyticsTypes();
  RegisterAdTypes();
}

}  // namespace runner
