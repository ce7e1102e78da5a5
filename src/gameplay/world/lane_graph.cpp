/*
 * Turns a road map into a directed graph that cars can follow, and finds routes through it. Build
 * first lays straight lane edges along the roads, then joins them with curved turn edges at the
 * nodes; an edge has either a road or a junction, with -1 for the other. Route snaps both ends to
 * lanes, searches edge by edge with Distances, walks the costs back from the goal and joins the
 * shapes into one line of points. Points and edges refer to each other by index, so their order
 * must not change once built.
 */
#include "gameplay/world/lane_graph.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>

namespace world {

namespace {

constexpr float kBlockedLane = 1.75f;  // an avoided point this near a lane's line is on it
// It is a surcharge and not a ban: a blocked lane is still used when there is no other way or the
// detour is over 1000 metres longer.
constexpr float kBlockedCost = 1000;   // metres a blocked lane counts extra

engine::Vec3 At(engine::Vec2 p) { return {p.x, 0, p.y}; }

// A turn as a quadratic curve through the junction, sampled so cars follow it smoothly.
std::vector<engine::Vec3> TurnShape(const engine::Vec3& from, const engine::Vec3& fromDir, const engine::Vec3& to,
                                    const engine::Vec3& toDir) {
  // The control point is where the two lane lines meet; parallel lines (straight on, or a
  // U-turn) use the midpoint.
  engine::Vec3 control = (from + to) * 0.5f;
  // For unit directions this is the sine of the angle between them up to sign, so lines within
  // about 6 degrees of parallel count as parallel and the division below stays well away from
  // zero.
  const float cross = fromDir.x * toDir.z - fromDir.z * toDir.x;
  if (std::abs(cross) > 0.1f) {
    const engine::Vec3 d = to - from;
    // Distance along the incoming line to the crossing. From (0,0,0) heading +z to (5,0,5) heading
    // +x, cross is -1 and the numerator -5, so t is 5 and the control point is the corner (0,0,5).
    const float t = (d.x * toDir.z - d.z * toDir.x) / cross;
    control = from + fromDir * t;
  } else if (glm::dot(fromDir, toDir) < 0) {
    // On a U-turn the plain midpoint would flatten the curve into a straight line across the road.
    // With lane ends 10 metres apart the control point moves 6 metres ahead and the curve bulges
    // 3.
    control = (from + to) * 0.5f + fromDir * (glm::length(to - from) * 0.6f);
  }
  std::vector<engine::Vec3> shape;
  constexpr int kSteps = 4;
  // Five samples, including both ends, so a turn starts and finishes exactly on the lane points it
  // joins.
  for (int i = 0; i <= kSteps; ++i) {
    const float t = static_cast<float>(i) / kSteps;
    shape.push_back(from * ((1 - t) * (1 - t)) + control * (2 * t * (1 - t)) + to * (t * t));
  }
  return shape;
}

float ShapeLength(const std::vector<engine::Vec3>& shape) {
  float length = 0;
  for (size_t i = 1; i < shape.size(); ++i) length += glm::length(shape[i] - shape[i - 1]);
  return length;
}

}  // namespace

int LaneGraph::AddPoint(const engine::Vec3& position) {
  points_.push_back({position, {}});
  return static_cast<int>(points_.size()) - 1;
}

int LaneGraph::AddEdge(int from, int to, int road, int junction, std::vector<engine::Vec3> shape) {
  // Braced initialisers run left to right, so the length is measured before the shape is moved
  // from.
  LaneEdge edge{from, to, ShapeLength(shape), road, junction, std::move(shape)};
  edges_.push_back(std::move(edge));
  const int index = static_cast<int>(edges_.size()) - 1;
  points_[from].out.push_back(index);
  // Turns carry road -1 and stay out of this list, which keeps NearestEdge and the blocking test
  // on lanes only.
  if (road >= 0) laneEdges_.push_back(index);
  return index;
}

LaneGraph LaneGraph::Build(const RoadMap& map) {
  LaneGraph graph;
  struct LaneEnd {
    int point;
    int road;
    engine::Vec3 direction;
  };
  // Per node: lanes arriving at it and lanes leaving it.
  std::vector<std::vector<LaneEnd>> arriving(map.nodes.size()), leaving(map.nodes.size());
  for (size_t r = 0; r < map.roads.size(); ++r) {
    const MapRoad& road = map.roads[r];
    // Each direction gets road.lanes lanes of its own, so a road with 2 has four in all.
    for (int direction = 0; direction < 2; ++direction) {
      const int fromNode = direction == 0 ? road.from : road.to;
      const int toNode = direction == 0 ? road.to : road.from;
      const engine::Vec3 a = At(map.nodes[fromNode].at);
      const engine::Vec3 b = At(map.nodes[toNode].at);
      const float length = glm::length(b - a);
      const float startInset = map.JunctionHalfSize(fromNode);
      const float endInset = map.JunctionHalfSize(toNode);
      // With insets of 4 metres at both ends, a road must be longer than 9 metres to get lanes.
      if (length <= startInset + endInset + 1) continue;  // no room for a lane
      const engine::Vec3 dir = (b - a) / length;
      // Points to the right of travel: heading +z gives +x. Lanes are counted outward from the
      // centre line, so a width of 3.5 puts them at 1.75 and 5.25.
      const engine::Vec3 right{dir.z, 0, -dir.x};
      for (int lane = 0; lane < road.lanes; ++lane) {
        const engine::Vec3 offset = right * ((lane + 0.5f) * road.laneWidth);
        const engine::Vec3 start = a + dir * startInset + offset;
        const engine::Vec3 end = b - dir * endInset + offset;
        const int p0 = graph.AddPoint(start);
        const int p1 = graph.AddPoint(end);
        graph.AddEdge(p0, p1, static_cast<int>(r), -1, {start, end});
        leaving[fromNode].push_back({p0, static_cast<int>(r), dir});
        arriving[toNode].push_back({p1, static_cast<int>(r), dir});
      }
    }
  }
  // Turns need a second pass, because a node's lanes are complete only after every road has been
  // laid.
  for (size_t n = 0; n < map.nodes.size(); ++n) {
    const bool deadEnd = map.RoadsAt(static_cast<int>(n)).size() == 1;
    for (const LaneEnd& in : arriving[n]) {
      for (const LaneEnd& out : leaving[n]) {
        // Turning back onto the same road is allowed only where the node has no other road. A
        // crossing of four roads with one lane each way thus gets 4 times 3, or 12 turns.
        if (out.road == in.road && !deadEnd) continue;
        const engine::Vec3 from = graph.points_[in.point].position;
        const engine::Vec3 to = graph.points_[out.point].position;
        graph.AddEdge(in.point, out.point, -1, static_cast<int>(n), TurnShape(from, in.direction, to, out.direction));
      }
    }
  }
  return graph;
}

// Distances are measured on the ground plane, ignoring height. The optional along receives the
// share of the edge's length, from 0 to 1: 15 metres into a 20 metre edge gives 0.75. The shape
// must not be empty.
engine::Vec3 LaneGraph::ClosestOnEdge(int edge, const engine::Vec3& position, float* along) const {
  const LaneEdge& e = edges_[edge];
  float best = std::numeric_limits<float>::max();
  engine::Vec3 closest = e.shape.front();
  float walked = 0, bestAlong = 0;
  for (size_t i = 1; i < e.shape.size(); ++i) {
    const engine::Vec3 a = e.shape[i - 1], b = e.shape[i];
    engine::Vec3 ab = b - a;
    ab.y = 0;
    const float len2 = glm::dot(ab, ab);
    engine::Vec3 rel = position - a;
    rel.y = 0;
    // Clamping keeps the result on the segment; one of zero length uses its start instead of
    // dividing by zero.
    const float t = len2 > 0 ? std::clamp(glm::dot(rel, ab) / len2, 0.0f, 1.0f) : 0.0f;
    const engine::Vec3 p = a + ab * t;
    engine::Vec3 d = position - p;
    d.y = 0;
    const float dist = glm::dot(d, d);
    const float segment = std::sqrt(len2);
    if (dist < best) {
      best = dist;
      closest = p;
      bestAlong = walked + segment * t;
    }
    walked += segment;
  }
  if (along) *along = e.length > 0 ? bestAlong / e.length : 0;
  return closest;
}

// Returns -1 when no lane is within maxDistance. A heading that is nearly zero on the ground plane
// is ignored.
int LaneGraph::NearestEdge(const engine::Vec3& position, float maxDistance, engine::Vec3 heading) const {
  heading.y = 0;
  const bool useHeading = glm::length(heading) > 1e-3f;
  if (useHeading) heading = glm::normalize(heading);
  int best = -1;
  float bestScore = std::numeric_limits<float>::max();
  for (int index : laneEdges_) {
    const LaneEdge& e = edges_[index];
    engine::Vec3 d = ClosestOnEdge(index, position) - position;
    d.y = 0;
    const float distance = glm::length(d);
    if (distance > maxDistance) continue;
    float score = distance;
    if (useHeading) {
      engine::Vec3 dir = e.shape.back() - e.shape.front();
      dir.y = 0;
      // The penalty ranks lanes but excludes none: a wrong-way lane 2 metres off scores 52 and
      // loses to a right-way lane at 10, yet is still returned if it is the only one in reach.
      if (glm::length(dir) > 1e-3f && glm::dot(glm::normalize(dir), heading) < 0) score += 50;  // wrong way
    }
    if (score < bestScore) {
      bestScore = score;
      best = index;
    }
  }
  return best;
}

std::vector<float> LaneGraph::Distances(int start, const std::vector<float>* extra) const {
  // Dijkstra over edges: the cost of reaching an edge's end.
  std::vector<float> cost(edges_.size(), std::numeric_limits<float>::infinity());
  using Item = std::pair<float, int>;
  std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
  // The start edge's own length is not counted; edges that cannot be reached keep infinity.
  cost[start] = 0;
  open.push({0, start});
  while (!open.empty()) {
    const auto [c, edge] = open.top();
    open.pop();
    // An edge is queued again whenever a cheaper way to it turns up, so older, dearer entries are
    // skipped here.
    if (c > cost[edge]) continue;
    for (int next : points_[edges_[edge].to].out) {
      const float nc = c + edges_[next].length + (extra ? (*extra)[next] : 0.0f);
      if (nc < cost[next]) {
        cost[next] = nc;
        open.push({nc, next});
      }
    }
  }
  return cost;
}

bool LaneGraph::Reaches(int from, int to) const {
  if (from < 0 || to < 0 || from >= static_cast<int>(edges_.size()) || to >= static_cast<int>(edges_.size()))
    return false;
  return std::isfinite(Distances(from)[to]);
}

// The heading steers only the choice of the start lane. Each early return leaves before found is
// set to true.
LaneRoute LaneGraph::Route(const engine::Vec3& from, const engine::Vec3& to, float snap, engine::Vec3 heading,
                           const std::vector<engine::Vec3>& avoid) const {
  LaneRoute route;
  const int start = NearestEdge(from, snap, heading);
  const int goal = NearestEdge(to, snap);
  if (start < 0 || goal < 0) return route;
  float startAlong = 0, goalAlong = 0;
  const engine::Vec3 entry = ClosestOnEdge(start, from, &startAlong);
  const engine::Vec3 exit = ClosestOnEdge(goal, to, &goalAlong);
  std::vector<int> chain;
  // With the goal ahead on the same lane no search is needed, and the avoided points are not
  // consulted.
  if (start == goal && goalAlong >= startAlong) {
    chain.push_back(start);
  } else {
    // A lane with something in the way costs as much as a long detour.
    std::vector<float> extra(edges_.size(), 0.0f);
    for (const engine::Vec3& point : avoid) {
      for (int lane : laneEdges_) {
        engine::Vec3 off = ClosestOnEdge(lane, point) - point;
        off.y = 0;
        // Assigned and not added, so several points on one lane still cost 1000 once.
        if (glm::length(off) < kBlockedLane) extra[lane] = kBlockedCost;
      }
    }
    // Walk back from the goal along the cheapest predecessors.
    const std::vector<float> cost = Distances(start, &extra);
    if (!std::isfinite(cost[goal])) return route;
    // Points list only their outgoing edges, so the walk back needs this reverse index.
    std::vector<std::vector<int>> incoming(points_.size());
    for (size_t e = 0; e < edges_.size(); ++e) incoming[edges_[e].to].push_back(static_cast<int>(e));
    int at = goal;
    chain.push_back(goal);
    while (at != start) {
      int previous = -1;
      for (int in : incoming[edges_[at].from]) {
        // A predecessor fits when its cost plus this edge's length and surcharge gives this edge's
        // cost: 100 + 50 + 0 matches 150. The tolerance grows with the cost, about 0.15 here, to
        // absorb float rounding.
        if (std::isfinite(cost[in]) && std::abs(cost[in] + edges_[at].length + extra[at] - cost[at]) < 1e-3f * (1 + cost[at]) &&
            (previous < 0 || cost[in] < cost[previous])) {
          previous = in;
        }
      }
      if (previous < 0 || chain.size() > edges_.size()) return route;  // cannot happen on a sound cost table
      chain.push_back(previous);
      at = previous;
    }
    std::reverse(chain.begin(), chain.end());
  }
  route.found = true;
  route.edges = chain;
  route.points.push_back(entry);
  for (size_t i = 0; i < chain.size(); ++i) {
    const LaneEdge& e = edges_[chain[i]];
    const bool first = i == 0, last = i + 1 == chain.size();
    const float begin = first ? startAlong : 0.0f;
    const float end = last ? goalAlong : 1.0f;
    float walked = 0;
    for (size_t s = 1; s < e.shape.size(); ++s) {
      walked += glm::length(e.shape[s] - e.shape[s - 1]);
      const float share = e.length > 0 ? walked / e.length : 1.0f;
      // Drops shape points behind the entry on the first edge and beyond the exit on the last.
      // Shares of 0 and 1 are left out too, so a turn adds its three inner samples and a two-point
      // lane adds none.
      if (share > begin + 1e-4f && share < end - 1e-4f) route.points.push_back(e.shape[s]);
    }
  }
  route.points.push_back(exit);
  // Measured on the finished points, so the surcharge for blocked lanes never shows up in the
  // route's length.
  for (size_t i = 1; i < route.points.size(); ++i) route.length += glm::length(route.points[i] - route.points[i - 1]);
  return route;
}

}  // namespace world
