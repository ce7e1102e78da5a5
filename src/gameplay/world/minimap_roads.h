#pragma once
// The road layout on the minimap: the streets, junctions and lots of the environment shown
// now, laid out once as flat rectangles under this object (a child of the map, first among
// its children, so the item icons draw on top). The map is fitted so the whole road map fits
// its rectangle, north up, as the icons are placed.
//
// The layout is built when a road network is first found, and again only when the shown
// environment changes (the parking lot replacing the city); a frame otherwise costs one check.
#include "platform/behaviour.h"
#include "platform/math.h"
#include "platform/object.h"

namespace minimap {
class MinimapView;
}

namespace world {

class RoadNetwork;
struct RoadMap;

class MinimapRoads : public engine::Behaviour {
 public:
  engine::Color roadColor{0.55f, 0.57f, 0.6f, 1};
  engine::Color lotColor{0.36f, 0.38f, 0.42f, 1};
  float minWidth = 2;  // canvas units, so a narrow street stays visible on a small map

  void LateUpdate() override;

  // The pieces drawn now (roads, junctions, lots), for tests and reports.
  int pieces() const { return pieces_; }
  const RoadNetwork* builtFor() const { return builtFor_.get(); }

 private:
  void Build(RoadNetwork& network, minimap::MinimapView& view);
  void AddPiece(engine::Vec2 centre, engine::Vec2 size, const engine::Color& color);
  void Clear();

  engine::Ref<RoadNetwork> builtFor_;
  int pieces_ = 0;
  int framesToSearch_ = 0;  // frames until the next search for a network, while none is found
  bool warnedFollowing_ = false;
};

}  // namespace world
