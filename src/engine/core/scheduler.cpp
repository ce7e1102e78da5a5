/*
 * Runs delayed calls and coroutine sequences on behalf of behaviours, holding owners by handle so
 * that a destroyed owner is noticed before its code runs. Invoke queues an entry that RunDueCalls
 * picks up later, while Start runs a sequence at once up to its first wait and ResumeSequences
 * carries it on. Code run from here may call back into the scheduler and grow or cancel its lists,
 * so entries are marked during a pass and erased at its end. The scheduler owns each coroutine
 * frame from Start on.
 */
#include "engine/core/scheduler.h"

#include <algorithm>
#include <spdlog/fmt/fmt.h>

#include "platform/log.h"
#include "platform/scene.h"

namespace engine {

namespace {
// The cast holds because Invoke and Start take their handles from Behaviour objects. Null is
// treated by the callers as an owner that is gone.
Behaviour* Owner(Handle handle) { return static_cast<Behaviour*>(detail::Resolve(handle)); }
}  // namespace

Scheduler::~Scheduler() { Clear(); }

// `due` is an absolute time on the clock later passed to RunDueCalls, not a delay. A negative
// period is raised to 0 and so makes a one-off call.
bool Scheduler::Invoke(Behaviour& owner, std::string_view operation, double due, float period) {
  const OperationInfo* info = owner.type().FindOperation(operation);
  if (!info) {
    log::Error(fmt::format("Invoke: {} on \"{}\" has no operation \"{}\"", owner.type().name,
                           owner.gameObject().name(), operation));
    return false;
  }
  calls_.push_back({owner.GetHandle(), info, due, std::max(period, 0.0f), nextOrder_++});
  return true;
}

// Marks matching calls instead of erasing them, since an operation may cancel calls while
// RunDueCalls is going through the list. An empty operation name matches every call of the owner.
void Scheduler::CancelInvoke(const Behaviour& owner, std::string_view operation) {
  for (Call& call : calls_) {
    if (call.owner == owner.GetHandle() && (operation.empty() || call.operation->name == operation)) {
      call.cancelled = true;
    }
  }
}

bool Scheduler::IsInvoking(const Behaviour& owner, std::string_view operation) const {
  return std::any_of(calls_.begin(), calls_.end(), [&](const Call& call) {
    return !call.cancelled && call.owner == owner.GetHandle() &&
           (operation.empty() || call.operation->name == operation);
  });
}

void Scheduler::RunDueCalls(double now) {
  // Calls added while this pass runs (even with no delay) wait for the next frame.
  const uint64_t lastOrder = nextOrder_;
  std::vector<size_t> due;
  for (size_t i = 0; i < calls_.size(); ++i) {
    if (!calls_[i].cancelled && calls_[i].order < lastOrder && calls_[i].due <= now + 1e-9) {
      due.push_back(i);
    }
  }
  // Equal due times fall back to the order of the Invoke calls, which keeps the result the same
  // from run to run.
  std::sort(due.begin(), due.end(), [this](size_t a, size_t b) {
    return calls_[a].due != calls_[b].due ? calls_[a].due < calls_[b].due
                                          : calls_[a].order < calls_[b].order;
  });
  // Order numbers stay unique and fixed, whereas positions and iterators in calls_ can change as
  // soon as an operation runs.
  std::vector<uint64_t> dueOrders;
  for (size_t i : due) dueOrders.push_back(calls_[i].order);
  for (uint64_t order : dueOrders) {
    // Look the call up again: earlier calls of this pass may have added or cancelled calls.
    auto it = std::find_if(calls_.begin(), calls_.end(),
                           [order](const Call& call) { return call.order == order; });
    if (it == calls_.end() || it->cancelled) continue;
    Behaviour* owner = Owner(it->owner);
    if (!owner || owner->IsPendingDestroy()) {
      it->cancelled = true;
      continue;
    }
    // Everything needed from the entry is read and updated before the call, because the operation
    // may add calls and move the vector's storage. Rescheduling first also lets the operation
    // cancel its own repetition.
    const OperationInfo* operation = it->operation;
    if (it->period > 0) {
      // Advances from the planned time, not from `now`, so lateness does not add up. With due 1.0,
      // period 0.5 and now 2.2 it runs once and becomes due at 1.5; the following passes catch up
      // one call at a time.
      it->due += it->period;
    } else {
      it->cancelled = true;
    }
    operation->call(owner->type().self(owner), 0);
  }
  std::erase_if(calls_, [](const Call& call) { return call.cancelled; });
}

// Takes the coroutine over from the Sequence, whose destructor then has nothing left to destroy.
// An empty sequence gives a default id and no entry.
SequenceId Scheduler::Start(Behaviour& owner, Sequence sequence) {
  Sequence::Handle coroutine = sequence.release();
  if (!coroutine) return {};
  const uint64_t id = nextSequenceId_++;
  sequences_.push_back({owner.GetHandle(), coroutine, id});
  RunStep(sequences_.size() - 1);
  return SequenceId{id};
}

void Scheduler::Halt(Running& running) {
  if (!running.coroutine) return;
  // A sequence that stops itself is still on the stack: end it once it suspends.
  if (running.coroutine == current_) {
    running.stopRequested = true;
    return;
  }
  // The empty handle marks the entry as finished; ResumeSequences erases it at the end of its
  // pass.
  running.coroutine.destroy();
  running.coroutine = {};
}

// Sequences can nest, as one may start another while running, so the outer current_ is kept and
// put back after the resume.
void Scheduler::RunStep(size_t index) {
  Sequence::Handle coroutine = sequences_[index].coroutine;
  Sequence::Handle outer = current_;
  current_ = coroutine;
  coroutine.resume();
  current_ = outer;
  // The vector may have grown while the sequence ran; find the entry again.
  for (Running& running : sequences_) {
    // Covers a sequence that ran to its end and one that Halt could only mark because it was
    // stopping itself. In both cases the frame is suspended by now and can be destroyed.
    if (running.coroutine == coroutine && (coroutine.done() || running.stopRequested)) {
      coroutine.destroy();
      running.coroutine = {};
    }
  }
}

void Scheduler::Stop(SequenceId id) {
  for (Running& running : sequences_) {
    if (running.id == id.value) Halt(running);
  }
}

void Scheduler::StopAll(const Behaviour& owner) {
  for (Running& running : sequences_) {
    if (running.owner == owner.GetHandle()) Halt(running);
  }
}

namespace {
// The 1e-9 tolerance keeps rounding in summed clocks from costing an extra frame. A NextFrame wait
// stored on frame 10 is over from frame 11 on, and a missing load counts as finished.
bool WaitOver(const WaitState& wait, double scaledNow, double realNow, long frame) {
  switch (wait.kind) {
    case WaitKind::None:
      return true;
    case WaitKind::ScaledSeconds:
      return scaledNow + 1e-9 >= wait.until;
    case WaitKind::RealSeconds:
      return realNow + 1e-9 >= wait.until;
    case WaitKind::NextFrame:
      return frame > static_cast<long>(wait.until);
    case WaitKind::AsyncLoad:
      return !wait.load || wait.load->isDone();
  }
  return true;
}
}  // namespace

void Scheduler::ResumeSequences(double scaledNow, double realNow, long frame) {
  const uint64_t lastId = nextSequenceId_;
  for (size_t i = 0; i < sequences_.size(); ++i) {
    // Index, not reference: a resumed sequence may start another one.
    if (!sequences_[i].coroutine || sequences_[i].id >= lastId) continue;
    Behaviour* owner = Owner(sequences_[i].owner);
    // A deactivated owner ends its sequences instead of pausing them; activating it again does not
    // bring them back.
    if (!owner || owner->IsPendingDestroy() || !owner->gameObject().activeInHierarchy()) {
      Halt(sequences_[i]);
      continue;
    }
    Sequence::Handle coroutine = sequences_[i].coroutine;
    if (!WaitOver(coroutine.promise().wait, scaledNow, realNow, frame)) continue;
    // The old wait is cleared before resuming, so the promise holds nothing but what the next
    // await stores.
    coroutine.promise().wait = {};
    RunStep(i);
  }
  std::erase_if(sequences_, [](const Running& running) { return !running.coroutine; });
}

void Scheduler::Forget(const Behaviour& owner) {
  CancelInvoke(owner);
  StopAll(owner);
}

void Scheduler::Clear() {
  for (Running& running : sequences_) {
    if (running.coroutine && running.coroutine != current_) running.coroutine.destroy();
  }
  sequences_.clear();
  calls_.clear();
}

}  // namespace engine
