/*
 * Makes the world components known to the engine under string names, each with its listed fields
 * and, for three of them, an order in which lower numbers come first. The strings are separate
 * from the C++ names, so renaming a member does not rename its field.
 */
#include "gameplay/world/level_site.h"
#include "gameplay/world/minimap_roads.h"
#include "gameplay/world/road_network.h"
#include "gameplay/world/traffic_system.h"
#include "platform/registry.h"

namespace world {

void RegisterWorldTypes() {
  engine::RegisterComponent<RoadNetwork>("RoadNetwork")
      .Field("map", &RoadNetwork::map)
      .Field("night", &RoadNetwork::night)
      .Order(-300);  // the world exists before anything looks for the road
  engine::RegisterComponent<TrafficSystem>("TrafficSystem")
      .Field("network", &TrafficSystem::network)
      .Field("carTemplate", &TrafficSystem::carTemplate)
      .Field("density", &TrafficSystem::density)
      .Field("seed", &TrafficSystem::seed)
      .Field("cruiseSpeed", &TrafficSystem::cruiseSpeed)
      .Field("headlights", &TrafficSystem::headlights)
      .Field("clearance", &TrafficSystem::clearance)
      .Order(-20);  // plans routes before the cars' drivers read them
  // Falls between the road network at -300 and traffic at -20, so the network is there first.
  engine::RegisterComponent<LevelSite>("LevelSite")
      .Field("character", &LevelSite::character)
      .Field("offset", &LevelSite::offset)
      .Order(-200);
  engine::RegisterComponent<MinimapRoads>("MinimapRoads")
      .Field("roadColor", &MinimapRoads::roadColor)
      .Field("lotColor", &MinimapRoads::lotColor)
      .Field("minWidth", &MinimapRoads::minWidth);
}

}  // namespace world
