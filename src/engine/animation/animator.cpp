/*
 * Plays a controller's state machine: every layer has one current state and a time within it, and
 * parameters set by game code decide which transitions are taken. Public calls go through
 * EnsureLoaded first, which loads the controller's data on first use or after its name changes.
 * LateUpdate then advances time and tests transitions. Parameter values and layer playbacks run
 * parallel by index to the loaded data, so they have to be rebuilt together with it.
 */
#include <spdlog/fmt/fmt.h>

#include <cmath>

#include "engine/animation/controller_data.h"
#include "platform/animation.h"
#include "platform/log.h"
#include "platform/registry.h"
#include "platform/time.h"

namespace engine {

using animation::ConditionMode;
using animation::ControllerData;
using animation::ParameterKind;

namespace {
constexpr float kEqualTolerance = 1e-5f;

std::string Describe(const Animator& animator) {
  return fmt::format("Animator on \"{}\" ({})", animator.gameObject().name(),
                     animator.controller ? animator.controller.name : "no controller");
}
}  // namespace

// Const, yet it fills the cached members, so that getters can load on demand too. Switching
// controllers discards parameter values set earlier.
void Animator::EnsureLoaded() const {
  if (loaded_ && loadedName_ == controller.name) return;
  loaded_ = true;
  loadedName_ = controller.name;
  if (controller) {
    data_ = animation::LoadController(controller.name);
  } else {
    // Without a controller an empty data set stands in, so later code finds no parameters or
    // layers instead of a null pointer.
    data_ = std::make_shared<ControllerData>();
  }
  values_.assign(data_->parameters.size(), {});
  for (size_t i = 0; i < values_.size(); ++i) {
    values_[i].number = data_->parameters[i].defaultFloat;
    values_[i].flag = data_->parameters[i].defaultBool;
  }
  layers_.assign(data_->layers.size(), {});
  for (size_t i = 0; i < layers_.size(); ++i) layers_[i].state = data_->layers[i].defaultState;
}

// Clearing the flag forces a reload even under the same name, which puts parameters back to their
// defaults and layers to their default states.
void Animator::Rebind() {
  loaded_ = false;
  EnsureLoaded();
}

void Animator::WarnOnce(const std::string& message) const {
  // The message text is the key: insert reports true only the first time, so a wrong name used
  // every frame logs once per animator.
  if (warned_.insert(message).second) log::Warning(fmt::format("{}: {}", Describe(*this), message));
}

// Returns null for an unknown name or the wrong kind; setters then do nothing and getters give 0
// or false. The pointer leads into values_, so it must not be kept across a reload.
Animator::ParameterValue* Animator::FindValue(std::string_view parameter, bool wantBool) const {
  EnsureLoaded();
  const int index = data_->FindParameter(parameter);
  if (index < 0) {
    WarnOnce(fmt::format("parameter \"{}\" does not exist", parameter));
    return nullptr;
  }
  const bool isBool = data_->parameters[index].kind == ParameterKind::Bool;
  if (isBool != wantBool) {
    WarnOnce(fmt::format("parameter \"{}\" is a {}, not a {}", parameter,
                         isBool ? "bool" : "float", wantBool ? "bool" : "float"));
    return nullptr;
  }
  return &values_[index];
}

void Animator::SetFloat(std::string_view parameter, float value) {
  if (ParameterValue* slot = FindValue(parameter, false)) slot->number = value;
}

float Animator::GetFloat(std::string_view parameter) const {
  const ParameterValue* slot = FindValue(parameter, false);
  return slot ? slot->number : 0;
}

void Animator::SetBool(std::string_view parameter, bool value) {
  if (ParameterValue* slot = FindValue(parameter, true)) slot->flag = value;
}

bool Animator::GetBool(std::string_view parameter) const {
  const ParameterValue* slot = FindValue(parameter, true);
  return slot && slot->flag;
}

// Asks without a warning, unlike the getters, so it suits parameters that may be absent.
bool Animator::HasParameter(std::string_view parameter) const {
  EnsureLoaded();
  return data_->FindParameter(parameter) >= 0;
}

// A bad layer or state name leaves the current playback running. Naming the state already playing
// moves it to the given time.
void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
  EnsureLoaded();
  if (layer < 0 || layer >= static_cast<int>(layers_.size())) {
    WarnOnce(fmt::format("cannot play \"{}\": no layer {}", stateName, layer));
    return;
  }
  const int state = data_->layers[layer].FindState(stateName);
  if (state < 0) {
    WarnOnce(fmt::format("cannot play \"{}\": no such state on layer {}", stateName, layer));
    return;
  }
  layers_[layer].state = state;
  // A NaN would survive every later addition, so non-finite times start at 0.
  layers_[layer].normalizedTime = std::isfinite(normalizedTime) ? normalizedTime : 0;
}

void Animator::ForceStateNormalizedTime(float normalizedTime) {
  EnsureLoaded();
  if (layers_.empty()) return;
  layers_[0].normalizedTime = std::isfinite(normalizedTime) ? normalizedTime : 0;
}

// A bad layer, or one with no current state, yields a default-constructed info.
AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  EnsureLoaded();
  AnimatorStateInfo info;
  if (layer < 0 || layer >= static_cast<int>(layers_.size())) return info;
  const LayerPlayback& playback = layers_[layer];
  if (playback.state < 0) return info;
  const animation::State& state = data_->layers[layer].states[playback.state];
  info.name = state.name;
  info.normalizedTime = playback.normalizedTime;
  info.length = state.length;
  info.loop = state.loop;
  return info;
}

int Animator::layerCount() const {
  EnsureLoaded();
  return static_cast<int>(layers_.size());
}

bool Animator::HasState(std::string_view stateName, int layer) const {
  EnsureLoaded();
  if (layer < 0 || layer >= static_cast<int>(layers_.size())) return false;
  return data_->layers[layer].FindState(stateName) >= 0;
}

void Animator::Awake() { EnsureLoaded(); }

void Animator::LateUpdate() { Advance(Time::deltaTime() * speed); }

void Animator::Advance(float seconds) {
  EnsureLoaded();
  for (size_t l = 0; l < layers_.size(); ++l) {
    LayerPlayback& playback = layers_[l];
    const animation::Layer& layer = data_->layers[l];
    if (playback.state < 0) continue;
    // Time counts in state lengths and is not wrapped: 0.5 s in a 2 s state adds 0.25, and 2.25
    // means a quarter into the third pass.
    playback.normalizedTime += seconds / layer.states[playback.state].length;

    // One transition per layer and frame, the first that holds, in file order.
    for (const animation::Transition& transition : layer.transitions) {
      // Without this, an any-state transition whose conditions stay true would restart its target
      // every frame.
      if (transition.to == playback.state) continue;
      // A negative from matches any current state.
      if (transition.from >= 0 && transition.from != playback.state) continue;
      if (transition.hasExitTime && playback.normalizedTime < transition.exitTime) continue;
      // Starts true, so a transition without conditions depends on its exit time alone, if it has
      // one.
      bool holds = true;
      for (const animation::Condition& condition : transition.conditions) {
        const ParameterValue& value = values_[condition.parameter];
        switch (condition.mode) {
          case ConditionMode::Greater: holds = value.number > condition.threshold; break;
          case ConditionMode::Less: holds = value.number < condition.threshold; break;
          case ConditionMode::Equals:
            holds = std::fabs(value.number - condition.threshold) <= kEqualTolerance;
            break;
          case ConditionMode::NotEqual:
            holds = std::fabs(value.number - condition.threshold) > kEqualTolerance;
            break;
          case ConditionMode::IsTrue: holds = value.flag; break;
          case ConditionMode::IsFalse: holds = !value.flag; break;
        }
        // All conditions must hold; the first that fails settles it.
        if (!holds) break;
      }
      if (!holds) continue;
      playback.state = transition.to;
      // The new state starts from 0, and time run past the exit point is not carried over.
      playback.normalizedTime = 0;
      break;
    }
  }
}

void RegisterAnimationTypes() {
  RegisterComponent<Animator>("Animator")
      .Field("controller", &Animator::controller)
      .Field("speed", &Animator::speed);
}

}  // namespace engine
