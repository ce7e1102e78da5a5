#pragma once
// The order in which behaviours run within one hook.
#include "platform/behaviour.h"
#include "platform/registry.h"

namespace engine {

// Lower execution order first; equal orders in creation order.
inline bool RunsBefore(const Behaviour* a, const Behaviour* b) {
  const int orderA = a->type().executionOrder;
  const int orderB = b->type().executionOrder;
  return orderA != orderB ? orderA < orderB : a->creationOrder() < b->creationOrder();
}

}  // namespace engine
