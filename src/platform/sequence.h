#pragma once
// Timed sequences: coroutines owned by a behaviour, resumed by the frame loop between frames.
//
//   engine::Sequence KRT_Example::Countdown(int from) {   // parameters by value
//     co_await engine::WaitForSeconds{1.0f};              // one co_await per statement
//     ...
//   }
//   StartSequence(Countdown(3));
//
// A sequence ends with its owner (destroyed, or its object hidden) and can be stopped.
// Write sequences as member functions or free functions, never as capturing lambdas.
#include <coroutine>
#include <cstdint>
#include <memory>

namespace engine {

class AsyncOperation;

enum class WaitKind { None, ScaledSeconds, RealSeconds, NextFrame, AsyncLoad };

struct WaitState {
  WaitKind kind = WaitKind::None;
  double until = 0;  // in the clock of the wait kind
  std::shared_ptr<AsyncOperation> load;
};

class Sequence {
 public:
  struct promise_type {
    WaitState wait;
    Sequence get_return_object() {
      return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Sequence() = default;
  explicit Sequence(Handle handle) : handle_(handle) {}
  Sequence(Sequence&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
  Sequence& operator=(Sequence&& other) noexcept;
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  ~Sequence();

  Handle release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }

 private:
  Handle handle_;
};

namespace detail {
double ScaledClock();
double RealClock();
long FrameClock();
}  // namespace detail

struct WaitForSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept {
    h.promise().wait = {WaitKind::ScaledSeconds, detail::ScaledClock() + seconds, nullptr};
  }
  void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept {
    h.promise().wait = {WaitKind::RealSeconds, detail::RealClock() + seconds, nullptr};
  }
  void await_resume() const noexcept {}
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept {
    h.promise().wait = {WaitKind::NextFrame, static_cast<double>(detail::FrameClock()), nullptr};
  }
  void await_resume() const noexcept {}
};

// Resumes once the load has finished and its scene has replaced the old one; since the
// owner usually belongs to the old scene, the sequence normally ends instead.
// The awaiter holds a plain pointer: g++ 12 may destroy a co_await operand's temporaries
// twice, so nothing in it may own anything. Keep the load's handle in a variable:
//   async = SceneManager::LoadSceneAsync(name);
//   co_await WaitForLoad{async.get()};
struct WaitForLoad {
  AsyncOperation* load;
  bool await_ready() const noexcept;
  void await_suspend(Sequence::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// Identifies a running sequence so it can be stopped; stale ids are ignored.
struct SequenceId {
  uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
};

}  // namespace engine
