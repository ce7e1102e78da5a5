#pragma once
// Delayed and repeating calls by operation name, and the timed sequences of behaviours.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/behaviour.h"
#include "platform/registry.h"
#include "platform/sequence.h"

namespace engine {

class Scheduler {
 public:
  ~Scheduler();

  // Returns false when the behaviour's type has no operation of that name.
  bool Invoke(Behaviour& owner, std::string_view operation, double due, float period);
  void CancelInvoke(const Behaviour& owner, std::string_view operation = {});
  bool IsInvoking(const Behaviour& owner, std::string_view operation) const;
  // Runs the calls due by `now` (scaled time), each at most once, in due order.
  void RunDueCalls(double now);

  SequenceId Start(Behaviour& owner, Sequence sequence);
  void Stop(SequenceId id);
  void StopAll(const Behaviour& owner);
  // Resumes the sequences whose waits are over; those started during this pass wait.
  void ResumeSequences(double scaledNow, double realNow, long frame);

  // Drops everything the behaviour owns: its calls and its sequences.
  void Forget(const Behaviour& owner);
  void Clear();

 private:
  struct Call {
    Handle owner;
    const OperationInfo* operation;
    double due;
    float period;  // 0 for a one-off call
    uint64_t order;
    bool cancelled = false;
  };
  struct Running {
    Handle owner;
    Sequence::Handle coroutine;
    uint64_t id;
    bool stopRequested = false;
  };

  void Halt(Running& running);
  void RunStep(size_t index);

  std::vector<Call> calls_;
  std::vector<Running> sequences_;
  uint64_t nextOrder_ = 1;
  uint64_t nextSequenceId_ = 1;
  Sequence::Handle current_;
};

}  // namespace engine
