#pragma once
// The autopilot steers and measures on the ground plane: headings in degrees, distances with
// the height left out.
#include "platform/math.h"

namespace autopilot {

inline constexpr float kRadToDeg = 57.29577951308232f;

inline engine::Vec3 Flat(engine::Vec3 v) {
  v.y = 0;
  return v;
}

}  // namespace autopilot
