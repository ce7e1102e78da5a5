/*
 * Forwards a behaviour's timers, sequences and enabled switch to the one Runtime and its
 * scheduler, with the behaviour itself as the owner of what is scheduled. Relative delays become
 * due times on the scaled clock here.
 */
#include "platform/behaviour.h"

#include "engine/core/runtime.h"

namespace engine {

void Behaviour::set_enabled(bool enabled) { Runtime::Get().SetEnabled(*this, enabled); }

bool Behaviour::isActiveAndEnabled() const {
  return enabled_ && gameObject().activeInHierarchy();
}

void Behaviour::Invoke(std::string_view operation, float delay) {
  Runtime& runtime = Runtime::Get();
  // At scaled time 10 a delay of 2 is due at 12. The period of 0 is what sets this apart from
  // InvokeRepeating.
  runtime.scheduler().Invoke(*this, operation, runtime.scaledTime() + delay, 0);
}

void Behaviour::InvokeRepeating(std::string_view operation, float firstDelay, float period) {
  Runtime& runtime = Runtime::Get();
  runtime.scheduler().Invoke(*this, operation, runtime.scaledTime() + firstDelay, period);
}

void Behaviour::CancelInvoke() { Runtime::Get().scheduler().CancelInvoke(*this); }

void Behaviour::CancelInvoke(std::string_view operation) {
  // An empty name cancels nothing; the overload without arguments cancels everything.
  if (!operation.empty()) Runtime::Get().scheduler().CancelInvoke(*this, operation);
}

bool Behaviour::IsInvoking(std::string_view operation) const {
  return Runtime::Get().scheduler().IsInvoking(*this, operation);
}

SequenceId Behaviour::StartSequence(Sequence sequence) {
  return Runtime::Get().scheduler().Start(*this, std::move(sequence));
}

void Behaviour::StopSequence(SequenceId id) { Runtime::Get().scheduler().Stop(id); }

void Behaviour::StopAllSequences() { Runtime::Get().scheduler().StopAll(*this); }

}  // namespace engine
