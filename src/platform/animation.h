#pragma once
// Animation controllers: state machines kept as assets (assets/animation/NAME.json) and played
// by an Animator on a scene object. A controller has float and bool parameters and one or
// more layers; each layer has states (a clip length in seconds and a loop flag) and
// transitions that fire on parameter conditions.
//
// Normalized time counts play-throughs of the current state: 0 when it starts, 1 at the end
// of one play-through, and it keeps growing after that (a looping clip starts over, a
// non-looping clip holds its last pose). Time advances with the scaled frame time, after
// the behaviours' Update, so parameters set in Update take effect in the same frame.
//
// A missing or broken controller file is reported once with its name and gives an empty
// controller: no states, no parameters, normalized time 0.
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets.h"
#include "platform/behaviour.h"

namespace engine {

struct AnimatorControllerTag {};
using AnimatorControllerAsset = AssetRef<AnimatorControllerTag>;
template <>
struct AssetKind<AnimatorControllerTag> {
  static constexpr const char* name = "animation controller";
};

struct AnimatorStateInfo {
  std::string name;          // empty when the layer has no state
  float normalizedTime = 0;  // see above
  float length = 0;          // seconds of one play-through
  bool loop = false;
  bool IsName(std::string_view stateName) const { return name == stateName; }
};

namespace animation {
struct ControllerData;
}  // namespace animation

class Animator final : public Behaviour {
 public:
  AnimatorControllerAsset controller;
  float speed = 1;  // playback rate of every layer

  // Unknown names or a parameter of the other kind log a warning once per name and change
  // nothing; reading one gives false or 0.
  void SetFloat(std::string_view parameter, float value);
  float GetFloat(std::string_view parameter) const;
  void SetBool(std::string_view parameter, bool value);
  bool GetBool(std::string_view parameter) const;
  bool HasParameter(std::string_view parameter) const;

  // Switches `layer` to the state at once, at the given normalized time. An unknown state or
  // layer logs a warning once per name and keeps the layer as it is.
  void Play(std::string_view stateName, int layer = 0, float normalizedTime = 0);
  // Sets the normalized time of the current state of layer 0.
  void ForceStateNormalizedTime(float normalizedTime);
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
  float normalizedTime() const { return GetCurrentAnimatorStateInfo(0).normalizedTime; }
  int layerCount() const;
  bool HasState(std::string_view stateName, int layer = 0) const;

  // Loads `controller` now instead of on first use; a scene or template never needs this,
  // code that swaps the asset at run time does.
  void Rebind();

  void Awake() override;
  void LateUpdate() override;

  // Advances every layer by `seconds` (already scaled), then takes the transitions that hold.
  void Advance(float seconds);

 private:
  struct LayerPlayback {
    int state = -1;  // index into the layer's states, -1 for none
    float normalizedTime = 0;
  };
  struct ParameterValue {
    float number = 0;
    bool flag = false;
  };

  // Loaded lazily so that reads work before Awake (a copy made in code, a disabled object).
  void EnsureLoaded() const;
  ParameterValue* FindValue(std::string_view parameter, bool wantBool) const;
  void WarnOnce(const std::string& message) const;

  mutable std::shared_ptr<const animation::ControllerData> data_;
  mutable std::string loadedName_;
  mutable bool loaded_ = false;
  mutable std::vector<LayerPlayback> layers_;
  mutable std::vector<ParameterValue> values_;
  mutable std::set<std::string> warned_;
};

// Registers Animator.
void RegisterAnimationTypes();

}  // namespace engine
