#include "engine/core/runtime.h"

#include <algorithm>
#include <cassert>

#include "engine/core/execution_order.h"
#include "platform/input.h"
#include "platform/prefs.h"

namespace engine {

namespace {
Runtime* gCurrent = nullptr;
}  // namespace

Runtime::Runtime(RuntimeOptions options) : options_(options) {
  assert(!gCurrent && "only one runtime at a time");
  gCurrent = this;
  ReadBuildList();
}

Runtime::~Runtime() {
  scheduler_.Clear();
  // Tear down without hooks: the process, or the test, is over.
  systems_.clear();
  behaviours_.clear();
  pendingStart_.clear();
  hookLists_.clear();
  objectOrder_.clear();
  owned_.clear();
  gCurrent = nullptr;
}

Runtime& Runtime::Get() {
  assert(gCurrent && "no engine runtime exists");
  return *gCurrent;
}

Runtime* Runtime::Current() { return gCurrent; }

// One frame, in this order:
//   1. time and input for the frame;
//   2. the scene start of behaviours created before this frame;
//   3. physics steps from the accumulator, each after the FixedUpdate hooks;
//   4. delayed and repeating calls that are due, then timed sequences whose waits are over;
//   5. Update, then LateUpdate;
//   6. end of frame: systems, destroys, preference flush, scene loads last.
// Hooks run over the behaviours that existed when the frame began.
void Runtime::RunFrame(float deltaTime) {
  ++frameCount_;
  unscaledDeltaTime_ = std::max(deltaTime, 0.0f);
  unscaledTime_ += unscaledDeltaTime_;
  deltaTime_ = unscaledDeltaTime_ * timeScale_;
  scaledTime_ += deltaTime_;
  Input::BeginFrame();
  if (hookListsDirty_) RebuildHookLists();

  RunStarts();
  RunFixedSteps();
  scheduler_.RunDueCalls(scaledTime_);
  scheduler_.ResumeSequences(scaledTime_, unscaledTime_, frameCount_);
  RunHook(kHookUpdate, &Behaviour::Update);
  RunHook(kHookLateUpdate, &Behaviour::LateUpdate);
  EndOfFrame();
}

void Runtime::set_timeScale(float scale) { timeScale_ = std::max(scale, 0.0f); }

void Runtime::RebuildHookLists() {
  hookLists_.clear();
  for (uint32_t hook : {kHookUpdate, kHookLateUpdate, kHookFixedUpdate}) {
    std::vector<Behaviour*> list;
    for (Behaviour* behaviour : behaviours_) {
      if (behaviour->type().hooks & hook) list.push_back(behaviour);
    }
    std::stable_sort(list.begin(), list.end(), RunsBefore);
    hookLists_.emplace_back(hook, std::move(list));
  }
  hookListsDirty_ = false;
}

const std::vector<Behaviour*>& Runtime::HookList(uint32_t hook) {
  for (const auto& [key, list] : hookLists_) {
    if (key == hook) return list;
  }
  static const std::vector<Behaviour*> kEmpty;
  return kEmpty;
}

void Runtime::RunStarts() {
  if (pendingStart_.empty()) return;
  std::vector<Behaviour*> due;
  std::vector<Behaviour*> waiting;
  for (Behaviour* behaviour : pendingStart_) {
    if (behaviour->IsPendingDestroy() || behaviour->started_) continue;
    if (behaviour->createdFrame_ < frameCount_ && behaviour->isActiveAndEnabled()) {
      due.push_back(behaviour);
    } else {
      waiting.push_back(behaviour);
    }
  }
  pendingStart_ = std::move(waiting);
  std::stable_sort(due.begin(), due.end(), RunsBefore);
  for (Behaviour* behaviour : due) {
    // An earlier Start may have hidden or destroyed this one.
    if (behaviour->IsPendingDestroy() || !behaviour->isActiveAndEnabled()) {
      pendingStart_.push_back(behaviour);
      continue;
    }
    behaviour->started_ = true;
    if (behaviour->type().hooks & kHookStart) behaviour->Start();
  }
}

void Runtime::RunFixedSteps() {
  accumulator_ += std::min<double>(deltaTime_, options_.maximumDeltaTime);
  const double step = options_.fixedDeltaTime;
  while (accumulator_ + 1e-9 >= step) {
    accumulator_ -= step;
    inFixedStep_ = true;
    RunHook(kHookFixedUpdate, &Behaviour::FixedUpdate);
    for (FrameSystem* system : systems_) system->Step(options_.fixedDeltaTime);
    inFixedStep_ = false;
  }
}

void Runtime::RunHook(uint32_t hook, void (Behaviour::*method)()) {
  for (Behaviour* behaviour : HookList(hook)) {
    if (behaviour->started_ && behaviour->enabled_ && !behaviour->IsPendingDestroy() &&
        behaviour->gameObject().activeInHierarchy()) {
      (behaviour->*method)();
    }
  }
}

void Runtime::EndOfFrame() {
  for (FrameSystem* system : systems_) system->EndOfFrame();
  FlushDestroyed();
  Prefs::Flush();
  AdvanceAsyncLoads();
  if (pendingLoad_) {
    std::unique_ptr<PendingLoad> load = std::move(pendingLoad_);
    ReplaceScene(load->name);
    if (load->async) {
      load->async->progress_ = 1;
      load->async->done_ = true;
    }
  }
}

void Runtime::RemoveSystem(FrameSystem* system) { std::erase(systems_, system); }

}  // namespace engine
