#pragma once
// Tweens: turn an object to end Euler angles over a duration, in scaled time (a time scale of
// 0 holds them) unless a tween asks for real time, as UI on a paused screen does. A tween advances from the frame after it was started, sets the exact end
// rotation on its last update and then calls its completion once. A tween whose object is
// destroyed ends without calling back.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/behaviour.h"
#include "platform/math.h"
#include "platform/transform.h"

namespace tween {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InOutSine };
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// Fast: the shortest way between the start and end rotations. FastBeyond360: each Euler
// angle runs from its start value to its end value as written, whole turns included.
enum class RotateMode { Fast, FastBeyond360 };
enum class Space { World, Local };

using TweenId = uint64_t;  // 0 is never issued

struct Rotation {
  engine::Vec3 endEuler{0, 0, 0};
  float duration = 1;  // seconds; 0 or less ends at the first update
  Ease ease = kDefaultEase;
  RotateMode mode = RotateMode::Fast;
  Space space = Space::World;
  // Applied at once when given; otherwise the tween starts from the current rotation.
  std::optional<engine::Vec3> startEuler;
  // Runs on unscaled time, so a time scale of 0 does not hold it.
  bool unscaledTime = false;
  std::function<void()> onComplete;
  // When set, the completion is skipped once this behaviour is gone (it usually captures it).
  engine::Ref<engine::Behaviour> owner;
};

TweenId Rotate(engine::Transform& target, Rotation rotation);
TweenId RotateTo(engine::Transform& target, engine::Vec3 endEuler, float duration,
                 Ease ease = kDefaultEase, std::function<void()> onComplete = {});
TweenId RotateFromTo(engine::Transform& target, engine::Vec3 startEuler, engine::Vec3 endEuler,
                     float duration, Ease ease = kDefaultEase,
                     std::function<void()> onComplete = {});

// Ends a tween; with complete, it jumps to its end rotation and calls back first.
void Kill(TweenId id, bool complete = false);
bool IsActive(TweenId id);

// Eased progress for a linear progress t in 0..1.
float Evaluate(Ease ease, float t);

// Runs the tweens; created on demand and kept across scene loads.
class TweenRunner final : public engine::Behaviour {
 public:
  void Update() override;

 private:
  friend TweenId Rotate(engine::Transform&, Rotation);
  friend void Kill(TweenId, bool);
  friend bool IsActive(TweenId);

  struct Tween {
    TweenId id = 0;
    engine::Ref<engine::Transform> target;
    Rotation request;
    engine::Quat from{1, 0, 0, 0};
    engine::Vec3 fromEuler{0, 0, 0};
    float elapsed = 0;
    long startFrame = 0;
  };
  static void Apply(Tween& tween, float progress);
  static void Complete(Tween& tween);
  std::vector<Tween> tweens_;
};

}  // namespace tween

namespace packs {
void RegisterTweenTypes();
}  // namespace packs
