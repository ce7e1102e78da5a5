#pragma once
// Frame time. Scaled time stands still while the time scale is 0; unscaled time never does.

namespace engine {

class Time {
 public:
  static float time();                // scaled seconds since start
  static float deltaTime();           // scaled; the fixed step inside physics steps
  static float unscaledTime();
  static float unscaledDeltaTime();
  static float realtimeSinceStartup() { return unscaledTime(); }
  static float timeScale();
  static void set_timeScale(float scale);
  static float fixedDeltaTime();      // 0.02 s
  static long frameCount();
};

}  // namespace engine
