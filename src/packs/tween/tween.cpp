/*
 * Runs rotation tweens through one runner object that is created when the first tween needs it.
 * Starting a tween applies a given start angle, captures the rotation and queues a record, which
 * the runner's update advances, applies and removes. Callers hold just an id from a rising
 * counter, so ending or querying a tween searches the runner's list for it. Finished tweens leave
 * the list before their completions run.
 */
#include "packs/tween/tween.h"

#include <cmath>
#include <numbers>
#include <utility>

#include "platform/object.h"
#include "platform/registry.h"
#include "platform/time.h"

namespace tween {

namespace {
TweenId gNextId = 1;

TweenRunner& TheRunner() {
  if (TweenRunner* runner = engine::FindObjectOfType<TweenRunner>(true)) return *runner;
  engine::GameObject* object = engine::CreateGameObject("[Tween Runner]");
  engine::DontDestroyOnLoad(object);
  return *object->AddComponent<TweenRunner>();
}

// Unlike TheRunner, this creates nothing, so killing or querying a tween does not bring a runner
// into being.
TweenRunner* ExistingRunner() { return engine::FindObjectOfType<TweenRunner>(true); }

engine::Quat CurrentRotation(const engine::Transform& target, Space space) {
  return space == Space::Local ? target.localRotation() : target.rotation();
}

void SetRotation(engine::Transform& target, Space space, const engine::Quat& rotation) {
  if (space == Space::Local) {
    target.set_localRotation(rotation);
  } else {
    target.set_rotation(rotation);
  }
}
}  // namespace

// The curves all run from 0 at t = 0 to 1 at t = 1, so the ease changes the pace and not the end
// points.
float Evaluate(Ease ease, float t) {
  t = engine::math::Clamp01(t);
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return t * (2 - t);
    // The two halves meet at 0.5 and mirror each other: 0.25 gives 0.125 and 0.75 gives 0.875.
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case Ease::InOutSine: return 0.5f * (1 - std::cos(std::numbers::pi_v<float> * t));
  }
  return t;
}

TweenId Rotate(engine::Transform& target, Rotation rotation) {
  // An infinite duration would hold progress at 0 for good, so non-finite values become 0 and end
  // at the first advance.
  if (!std::isfinite(rotation.duration)) rotation.duration = 0;
  // Must come before the rotation is captured below, so that the tween starts from the given
  // angles.
  if (rotation.startEuler) {
    const engine::Quat start = engine::math::FromEuler(*rotation.startEuler);
    SetRotation(target, rotation.space, start);
  }
  TweenRunner::Tween tween;
  tween.id = gNextId++;
  tween.target = &target;
  tween.from = CurrentRotation(target, rotation.space);
  // Given start angles are kept as written, because reading them back from a rotation loses whole
  // turns: 720 would return as 0.
  tween.fromEuler = rotation.startEuler ? *rotation.startEuler
                                        : (rotation.space == Space::Local ? target.localEulerAngles()
                                                                          : target.eulerAngles());
  tween.startFrame = engine::Time::frameCount();
  tween.request = std::move(rotation);
  const TweenId id = tween.id;
  TheRunner().tweens_.push_back(std::move(tween));
  return id;
}

TweenId RotateTo(engine::Transform& target, engine::Vec3 endEuler, float duration, Ease ease,
                 std::function<void()> onComplete) {
  Rotation rotation;
  rotation.endEuler = endEuler;
  rotation.duration = duration;
  rotation.ease = ease;
  rotation.onComplete = std::move(onComplete);
  return Rotate(target, std::move(rotation));
}

TweenId RotateFromTo(engine::Transform& target, engine::Vec3 startEuler, engine::Vec3 endEuler,
                     float duration, Ease ease, std::function<void()> onComplete) {
  Rotation rotation;
  rotation.startEuler = startEuler;
  rotation.endEuler = endEuler;
  rotation.duration = duration;
  rotation.ease = ease;
  rotation.onComplete = std::move(onComplete);
  return Rotate(target, std::move(rotation));
}

void TweenRunner::Apply(Tween& tween, float progress) {
  engine::Transform* target = tween.target.get();
  if (!target) return;
  const float eased = Evaluate(tween.request.ease, progress);
  engine::Quat rotation;
  if (progress >= 1) {
    rotation = engine::math::FromEuler(tween.request.endEuler);
  } else if (tween.request.mode == RotateMode::Fast) {
    rotation = engine::math::Slerp(tween.from, engine::math::FromEuler(tween.request.endEuler), eased);
  } else {
    // Blends the angles rather than the rotations. From 0 to 720 at 0.25 this gives 180, whereas
    // Slerp would see equal ends and not turn.
    const engine::Vec3 euler = tween.fromEuler + (tween.request.endEuler - tween.fromEuler) * eased;
    rotation = engine::math::FromEuler(euler);
  }
  SetRotation(*target, tween.request.space, rotation);
}

void TweenRunner::Complete(Tween& tween) {
  // A handle that was set but no longer resolves means the owner is gone. A default handle means
  // none was given, and the completion still runs.
  const bool ownerGone = tween.request.owner.handle() != engine::Handle{} && !tween.request.owner;
  if (tween.request.onComplete && !ownerGone) tween.request.onComplete();
}

void TweenRunner::Update() {
  const float scaledStep = engine::Time::deltaTime();
  const float realStep = engine::Time::unscaledDeltaTime();
  const long frame = engine::Time::frameCount();
  // Completions may start or kill tweens, so finish the walk before calling any of them.
  std::vector<Tween> finished;
  for (size_t i = 0; i < tweens_.size();) {
    Tween& tween = tweens_[i];
    // The index stays put after an erase, because the next tween has moved into this slot.
    if (!tween.target) {
      tweens_.erase(tweens_.begin() + static_cast<long>(i));
      continue;
    }
    // A tween started earlier in this frame waits, as this frame's step covers time from before it
    // began.
    if (tween.startFrame == frame) {
      ++i;
      continue;
    }
    tween.elapsed += tween.request.unscaledTime ? realStep : scaledStep;
    // With a duration of 2, an elapsed 0.5 gives 0.25. The test for 0 or less also avoids the
    // division.
    const float progress = tween.request.duration > 0 ? tween.elapsed / tween.request.duration : 1.0f;
    Apply(tween, progress);
    if (progress >= 1) {
      finished.push_back(std::move(tween));
      tweens_.erase(tweens_.begin() + static_cast<long>(i));
      continue;
    }
    ++i;
  }
  for (Tween& tween : finished) Complete(tween);
}

void Kill(TweenId id, bool complete) {
  TweenRunner* runner = ExistingRunner();
  if (!runner) return;
  auto& tweens = runner->tweens_;
  for (auto it = tweens.begin(); it != tweens.end(); ++it) {
    if (it->id != id) continue;
    // Moved out and erased before the completion runs, since a completion that starts or kills
    // tweens would change the list being walked.
    TweenRunner::Tween tween = std::move(*it);
    tweens.erase(it);
    if (complete && tween.target) {
      TweenRunner::Apply(tween, 1);
      TweenRunner::Complete(tween);
    }
    return;
  }
}

// Already false inside the tween's own completion, as its record has left the list by then.
bool IsActive(TweenId id) {
  TweenRunner* runner = ExistingRunner();
  if (!runner) return false;
  for (const auto& tween : runner->tweens_) {
    if (tween.id == id && tween.target) return true;
  }
  return false;
}

}  // namespace tween

namespace packs {
void RegisterTweenTypes() { engine::RegisterComponent<tween::TweenRunner>("TweenRunner"); }
}  // namespace packs
