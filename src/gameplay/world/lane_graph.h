#pragma once
// The lanes of a road map as a directed graph. Every road gives one lane per direction and
// lane count, offset to the right of its centre line; at a junction every incoming lane
// links to the lanes leaving by the other roads (and back the way it came at a dead end).
// Traffic drives it; routing (the autopilot) and the validator query it.
#include <vector>

#include "gameplay/world/road_map.h"
#include "platform/math.h"

namespace world {

struct LanePoint {
  engine::Vec3 position{0, 0, 0};
  std::vector<int> out;  // edges leaving this point
};

struct LaneEdge {
  int from = -1;  // lane points
  int to = -1;
  float length = 0;
  int road = -1;                    // the road a lane runs along; -1 for a turn
  int junction = -1;                // the node a turn crosses; -1 for a lane
  std::vector<engine::Vec3> shape;  // from the start point to the end point, both included
};

struct LaneRoute {
  bool found = false;
  std::vector<engine::Vec3> points;  // from near the start to the target's lane position
  std::vector<int> edges;
  float length = 0;
};

class LaneGraph {
 public:
  static LaneGraph Build(const RoadMap& map);

  const std::vector<LanePoint>& points() const { return points_; }
  const std::vector<LaneEdge>& edges() const { return edges_; }
  // Edges of lanes (not turns).
  const std::vector<int>& laneEdges() const { return laneEdges_; }

  // The lane edge nearest to a position, optionally preferring lanes that run along
  // `heading` (a ground-plane direction; zero for any); -1 when none is within maxDistance.
  int NearestEdge(const engine::Vec3& position, float maxDistance, engine::Vec3 heading = {0, 0, 0}) const;
  // The point on an edge's shape nearest to a position, and the share of its length there.
  engine::Vec3 ClosestOnEdge(int edge, const engine::Vec3& position, float* along = nullptr) const;

  // Shortest drive along the lanes from a position to a target, both snapped to their nearest
  // lanes within `snap` metres. Not found when either is off the lanes or no way leads there.
  // Lanes with one of the `avoid` points on them are taken only when there is no other way.
  LaneRoute Route(const engine::Vec3& from, const engine::Vec3& to, float snap = 15,
                  engine::Vec3 heading = {0, 0, 0}, const std::vector<engine::Vec3>& avoid = {}) const;
  // True when some drive leads from edge `from` onto edge `to`.
  bool Reaches(int from, int to) const;

 private:
  int AddPoint(const engine::Vec3& position);
  int AddEdge(int from, int to, int road, int junction, std::vector<engine::Vec3> shape);
  // Cost of reaching each edge's end from edge `start`, each edge costing its length plus its
  // `extra` (when given).
  std::vector<float> Distances(int start, const std::vector<float>* extra = nullptr) const;

  std::vector<LanePoint> points_;
  std::vector<LaneEdge> edges_;
  std::vector<int> laneEdges_;
};

}  // namespace world
