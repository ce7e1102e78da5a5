#pragma once
// The runtime owns every scene object, runs the frame loop and the lifecycle hooks, and
// carries out scene loads. The engine object (engine/engine.h) makes it and plugs the systems
// in. Game code never sees it; it goes through src/platform/.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/scheduler.h"
#include "platform/object.h"
#include "platform/registry.h"
#include "platform/scene.h"

namespace engine {

struct RuntimeOptions {
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 1.0f / 3.0f;  // cap on one frame's physics catch-up
  int asyncLoadFrames = 9;               // frames an asynchronous load takes to reach 0.9
};

// Systems that run inside the frame (physics, audio) plug in here.
class FrameSystem {
 public:
  virtual ~FrameSystem() = default;
  // Steps the simulation by `step` seconds and delivers its events.
  virtual void Step(float /*step*/) {}
  virtual void EndOfFrame() {}
  // Called before an object or component is deleted, so systems drop what they hold of it.
  virtual void OnDestroying(Object& /*object*/) {}
};

class Runtime {
 public:
  explicit Runtime(RuntimeOptions options = {});
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // The runtime game code talks to; asserts that one exists.
  static Runtime& Get();
  static Runtime* Current();

  // The whole order of one frame, see runtime.cpp.
  void RunFrame(float deltaTime);

  // --- time
  double scaledTime() const { return scaledTime_; }
  double unscaledTime() const { return unscaledTime_; }
  // The fixed steps are already counted in scaled time, so a step is the fixed step itself.
  float deltaTime() const { return inFixedStep_ ? options_.fixedDeltaTime : deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  float timeScale() const { return timeScale_; }
  void set_timeScale(float scale);
  float fixedDeltaTime() const { return options_.fixedDeltaTime; }
  long frameCount() const { return frameCount_; }
  const RuntimeOptions& options() const { return options_; }

  // --- objects
  // New objects and components get their hooks only through Awaken (or AddComponent).
  GameObject* CreateObject(std::string name, Transform* parent);
  void SetActiveQuietly(GameObject& object, bool active);  // before the object is awake
  Component* CreateComponent(GameObject& object, const TypeInfo& type);
  Component* AddComponent(GameObject& object, const TypeInfo& type);
  void SetActive(GameObject& object, bool active);
  void SetEnabled(Behaviour& behaviour, bool enabled);
  void SetParent(Transform& child, Transform* parent);
  void Destroy(Object* object);
  void DontDestroyOnLoad(GameObject& object);
  GameObject* Instantiate(const GameObject& original, Transform* parent);
  // Roots of the active scene then kept roots, in creation order.
  std::vector<GameObject*> Roots() const;
  const std::vector<GameObject*>& AllObjects() const { return objectOrder_; }

  // Runs the created and enabled hooks for a batch of new objects, in execution order.
  void Awaken(const std::vector<GameObject*>& batch);

  // --- scenes
  void LoadScene(const std::string& name);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
  // Loads now, outside the frame loop: for the runner's first scene and for tests.
  bool LoadSceneImmediately(const std::string& name);
  const std::string& activeSceneName() const { return activeSceneName_; }
  int activeSceneId() const { return activeSceneId_; }
  int activeSceneBuildIndex() const;
  // Scene build list from assets/project.json.
  const std::vector<std::string>& buildList() const { return buildList_; }
  void set_buildList(std::vector<std::string> names) { buildList_ = std::move(names); }

  // Whether any behaviour (enabled or not) has the hook: the physics step skips the events of
  // a kind nobody can hear.
  bool AnyBehaviourHas(uint32_t hook) const;

  Scheduler& scheduler() { return scheduler_; }
  void AddSystem(FrameSystem* system) { systems_.push_back(system); }
  void RemoveSystem(FrameSystem* system);

 private:
  struct PendingLoad {
    std::string name;
    std::shared_ptr<AsyncOperation> async;
  };

  void RunStarts();
  void RunFixedSteps();
  void RunHook(uint32_t hook, void (Behaviour::*method)());
  void EndOfFrame();
  void RebuildHookLists();
  const std::vector<Behaviour*>& HookList(uint32_t hook);
  void ActivateTree(GameObject& object);
  void DeactivateTree(GameObject& object);
  void CallEnable(Behaviour& behaviour);
  void CallDisable(Behaviour& behaviour);
  void MarkDestroyed(GameObject& object);
  void DeleteObjects(const std::vector<GameObject*>& roots);
  // The component as a behaviour, or none, told by its registered type where it has one.
  static Behaviour* AsBehaviour(Component* component);
  void DeleteComponent(Component* component);
  void FlushDestroyed();
  void ReplaceScene(const std::string& name);
  void AdvanceAsyncLoads();
  // Ends background loads that will not activate: done, with a failure.
  void CancelAsyncLoads();
  bool ReadBuildList();

  RuntimeOptions options_;
  double scaledTime_ = 0;
  double unscaledTime_ = 0;
  float deltaTime_ = 0;
  float unscaledDeltaTime_ = 0;
  float timeScale_ = 1;
  double accumulator_ = 0;
  long frameCount_ = 0;
  bool inFixedStep_ = false;

  std::vector<std::unique_ptr<GameObject>> owned_;
  std::vector<GameObject*> objectOrder_;  // creation order
  std::vector<Behaviour*> behaviours_;    // creation order
  std::vector<Behaviour*> pendingStart_;
  bool hookListsDirty_ = true;
  std::vector<std::pair<uint32_t, std::vector<Behaviour*>>> hookLists_;
  std::vector<GameObject*> destroyedObjects_;
  std::vector<Component*> destroyedComponents_;
  long behaviourSequence_ = 0;
  std::array<int, 32> hookCounts_{};  // behaviours per hook bit
  void CountHooks(const Behaviour& behaviour, int delta);

  std::string activeSceneName_;
  int activeSceneId_ = 0;
  int nextSceneId_ = 1;
  std::vector<std::string> buildList_;
  std::unique_ptr<PendingLoad> pendingLoad_;
  std::vector<std::shared_ptr<AsyncOperation>> asyncLoads_;

  Scheduler scheduler_;
  std::vector<FrameSystem*> systems_;
};

}  // namespace engine
