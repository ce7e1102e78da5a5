/*
 * Implements the ownership and error handling of timed coroutines and the wait for an asynchronous
 * load. A Sequence destroys its coroutine frame unless the handle was moved or released elsewhere.
 * WaitForLoad leaves its condition in the promise, where the scheduler checks it each pass.
 */
#include "platform/sequence.h"

#include <exception>

#include "engine/core/runtime.h"
#include "platform/scene.h"
#include "platform/log.h"

namespace engine {

void Sequence::promise_type::unhandled_exception() {
  // An exception escaping a sequence is a programming error; report it and end the sequence.
  try {
    // Rethrows the exception in flight so that the handlers below can tell its type.
    throw;
  } catch (const std::exception& error) {
    log::Error(std::string("a timed sequence threw: ") + error.what());
  } catch (...) {
    log::Error("a timed sequence threw an unknown exception");
  }
}

Sequence& Sequence::operator=(Sequence&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = other.handle_;
    other.handle_ = {};
  }
  return *this;
}

Sequence::~Sequence() {
  if (handle_) handle_.destroy();
}

bool WaitForLoad::await_ready() const noexcept { return !load || load->isDone(); }

void WaitForLoad::await_suspend(Sequence::Handle h) const noexcept {
  // Reached only with a non-null load, since await_ready returns true for null. The shared pointer
  // keeps the operation alive while the sequence waits.
  h.promise().wait = {WaitKind::AsyncLoad, 0, load->shared_from_this()};
}

namespace detail {
double ScaledClock() { return Runtime::Get().scaledTime(); }
double RealClock() { return Runtime::Get().unscaledTime(); }
long FrameClock() { return Runtime::Get().frameCount(); }
}  // namespace detail

}  // namespace engine
