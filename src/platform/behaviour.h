#pragma once
// Behaviours: components with lifecycle hooks, delayed calls and timed sequences.
#include <string_view>

#include "platform/object.h"
#include "platform/sequence.h"

namespace engine {

class Collider;
class Collider2D;
struct Collision;

// Hook order for one object: Awake when its object is first active, OnEnable each time it
// becomes enabled and active, Start once before its first Update, then Update/LateUpdate
// every frame and FixedUpdate every physics step; OnDisable and OnDestroy on the way out.
// Only hooks a type overrides are called for it.
class Behaviour : public Component {
 public:
  bool enabled() const { return enabled_; }
  void set_enabled(bool enabled);
  bool isActiveAndEnabled() const;
  // Rank among all behaviours by creation; equal execution orders run by it.
  long creationOrder() const { return creationOrder_; }

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void FixedUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  // Contact events, delivered after the physics step.
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerStay(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  virtual void OnTriggerEnter2D(Collider2D&) {}
  virtual void OnTriggerExit2D(Collider2D&) {}

  // Runs a registered operation of this behaviour by name after `delay` scaled seconds.
  void Invoke(std::string_view operation, float delay);
  // Runs it after `firstDelay`, then every `period` scaled seconds until cancelled.
  void InvokeRepeating(std::string_view operation, float firstDelay, float period);
  void CancelInvoke();
  void CancelInvoke(std::string_view operation);
  bool IsInvoking(std::string_view operation) const;

  // Starts a sequence at once; it runs until its first wait.
  SequenceId StartSequence(Sequence sequence);
  void StopSequence(SequenceId id);
  void StopAllSequences();

 private:
  friend class Runtime;
  bool enabled_ = true;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
  long createdFrame_ = 0;
  long creationOrder_ = 0;  // ties within an execution order go by this
};

}  // namespace engine

// AddComponent<T> needs the registry; Behaviour is complete by here.
#include "platform/registry.h"
