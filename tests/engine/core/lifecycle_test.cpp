/*
 * Compares the exact order of behaviour hooks with hand-written lists while a test runtime is
 * stepped frame by frame. Recorders append "label.Hook" to one global list, which the fixture
 * empties before each test and which tests empty again between phases, so an expectation covers
 * only the calls since the last clear. Each test starts the runtime before it creates objects.
 * Awake and OnEnable run inside the call that adds or shows a component, while Start, Update and
 * the removal of destroyed objects need Frames to run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/transform.h"
#include "support/engine_fixture.h"

namespace {

std::vector<std::string> gCalls;

// The label is read when a hook runs. On an active object Awake and OnEnable run inside
// AddComponent, so a label assigned to its result comes too late for them and they are logged as
// "?.Awake" and "?.OnEnable".
struct Recorder : engine::Behaviour {
  std::string label = "?";
  void Awake() override { gCalls.push_back(label + ".Awake"); }
  void OnEnable() override { gCalls.push_back(label + ".OnEnable"); }
  void Start() override { gCalls.push_back(label + ".Start"); }
  void Update() override { gCalls.push_back(label + ".Update"); }
  void OnDisable() override { gCalls.push_back(label + ".OnDisable"); }
  void OnDestroy() override { gCalls.push_back(label + ".OnDestroy"); }
};
struct EarlyRecorder : Recorder {};
// Sets the label in the constructor because Awake and OnEnable are logged before AddComponent
// returns.
struct SpawnedRecorder : Recorder {
  SpawnedRecorder() { label = "spawned"; }
};
struct LateRecorder : Recorder {};

// Creates a copy of itself during its first Update.
struct Spawner : engine::Behaviour {
  void Update() override {
    if (spawned) return;
    spawned = true;
    engine::GameObject* child = engine::CreateGameObject("spawned");
    child->AddComponent<SpawnedRecorder>();
    // Logged last, so the spawned object's Awake and OnEnable can stand before it only if they ran
    // inside AddComponent.
    gCalls.push_back("spawner.Update");
  }
  bool spawned = false;
};

class LifecycleTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    gCalls.clear();
    engine::RegisterComponent<Recorder>("Recorder").Field("label", &Recorder::label);
    // Lower orders run first, and plain Recorder, registered without an order, falls between -10
    // and 10. Base lets the "label" key in a scene reach the field that only Recorder registers.
    engine::RegisterComponent<EarlyRecorder>("EarlyRecorder").Base<Recorder>().Order(-10);
    engine::RegisterComponent<LateRecorder>("LateRecorder").Base<Recorder>().Order(10);
    engine::RegisterComponent<Spawner>("Spawner");
  }
};

TEST_F(LifecycleTest, SceneStartRunsInExecutionOrderThenUpdatesEveryFrame) {
  WriteProject({"Main"});
  // The objects are listed in the reverse of the expected order, so running them in file order
  // would fail.
  WriteScene("Main", engine::Json::parse(R"([
    {"name": "late", "components": [{"type": "LateRecorder", "label": "late"}]},
    {"name": "plain", "components": [{"type": "Recorder", "label": "plain"}]},
    {"name": "early", "components": [{"type": "EarlyRecorder", "label": "early"}]}
  ])"));
  StartRuntime();
  ASSERT_TRUE(runtime().LoadSceneImmediately("Main"));
  // Each object gets its Awake and OnEnable as a pair before the next one wakes.
  const std::vector<std::string> created = {"early.Awake", "early.OnEnable", "plain.Awake",
                                            "plain.OnEnable", "late.Awake", "late.OnEnable"};
  EXPECT_EQ(gCalls, created);
  gCalls.clear();
  Frames(2);
  // All Starts come before the first Update, and the second frame adds Updates only: 3 + 3 + 3
  // entries.
  const std::vector<std::string> frames = {"early.Start", "plain.Start", "late.Start",
                                           "early.Update", "plain.Update", "late.Update",
                                           "early.Update", "plain.Update", "late.Update"};
  EXPECT_EQ(gCalls, frames);
}

TEST_F(LifecycleTest, ObjectsCreatedMidFrameStartInTheNextFrame) {
  StartRuntime();
  engine::CreateGameObject("spawner")->AddComponent<Spawner>();
  Frames(1);
  // Created and enabled at once, but no Start or Update in the frame that made it.
  EXPECT_EQ(gCalls, (std::vector<std::string>{"spawned.Awake", "spawned.OnEnable", "spawner.Update"}));
  gCalls.clear();
  Frames(1);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"spawned.Start", "spawned.Update"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesWhenFirstShownAndOnlyOverriddenHooksRun) {
  StartRuntime();
  engine::GameObject* parent = engine::CreateGameObject("parent");
  parent->SetActive(false);
  engine::GameObject* child = engine::CreateGameObject("child", &parent->transform());
  // Here the label is set in time for Awake, which the inactive parent holds back.
  child->AddComponent<Recorder>()->label = "child";
  Frames(1);
  EXPECT_TRUE(gCalls.empty());
  EXPECT_FALSE(child->activeInHierarchy());

  parent->SetActive(true);
  // SetActive runs the hooks itself: no frame passes between that call and this check.
  EXPECT_EQ(gCalls, (std::vector<std::string>{"child.Awake", "child.OnEnable"}));
  gCalls.clear();
  parent->SetActive(false);
  parent->SetActive(true);
  // Awake only once; enable and disable every time.
  EXPECT_EQ(gCalls, (std::vector<std::string>{"child.OnDisable", "child.OnEnable"}));
}

TEST_F(LifecycleTest, DisabledBehaviourStartsOnlyOnceEnabled) {
  StartRuntime();
  auto* recorder = engine::CreateGameObject("o")->AddComponent<Recorder>();
  recorder->label = "r";
  recorder->set_enabled(false);
  // Drops the Awake and OnEnable that AddComponent caused and the OnDisable from switching it off.
  gCalls.clear();
  Frames(2);
  EXPECT_TRUE(gCalls.empty());
  recorder->set_enabled(true);
  Frames(1);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"r.OnEnable", "r.Start", "r.Update"}));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtEndOfFrameAndHandlesReadNone) {
  StartRuntime();
  engine::GameObject* object = engine::CreateGameObject("doomed");
  engine::GameObject* child = engine::CreateGameObject("child", &object->transform());
  auto* recorder = object->AddComponent<Recorder>();
  recorder->label = "d";
  engine::Ref<engine::GameObject> objectRef = object;
  engine::Ref<engine::GameObject> childRef = child;
  engine::Ref<Recorder> recorderRef = recorder;
  // Lets Start and a first Update happen now, so that the list checked below holds only what
  // destruction causes.
  Frames(1);
  gCalls.clear();

  engine::Destroy(object);
  // Still there for the rest of the frame.
  EXPECT_TRUE(objectRef);
  EXPECT_TRUE(recorderRef);
  Frames(1);
  EXPECT_FALSE(objectRef);
  // The child was never passed to Destroy; it goes with its parent.
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(recorderRef);
  EXPECT_EQ(objectRef.get(), nullptr);
  // There is no "d.Update": an object destroyed between frames is not updated in the frame that
  // removes it.
  EXPECT_EQ(gCalls, (std::vector<std::string>{"d.OnDisable", "d.OnDestroy"}));
  EXPECT_EQ(engine::GameObject::Find("doomed"), nullptr);

  // A new object in the reused slot is not reachable through the old handle.
  engine::GameObject* fresh = engine::CreateGameObject("fresh");
  EXPECT_FALSE(objectRef);
  EXPECT_TRUE(engine::Ref<engine::GameObject>(fresh));
}

TEST_F(LifecycleTest, FindSeesActiveObjectsOnlyAndLookupsWalkTheHierarchy) {
  StartRuntime();
  engine::GameObject* root = engine::CreateGameObject("Root");
  engine::GameObject* a = engine::CreateGameObject("A", &root->transform());
  engine::GameObject* b = engine::CreateGameObject("B", &a->transform());
  b->set_tag("Target");
  b->AddComponent<Recorder>()->label = "b";
  EXPECT_EQ(engine::GameObject::Find("Root/A/B"), b);
  EXPECT_EQ(engine::GameObject::FindWithTag("Target"), b);
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(), b->GetComponent<Recorder>());
  EXPECT_NE(b->GetComponentInParent<engine::Transform>(), nullptr);
  EXPECT_EQ(&b->transform().root(), &root->transform());

  // B stays active itself, but an inactive ancestor is enough to hide it from the lookups below
  // unless they are passed true.
  a->SetActive(false);
  EXPECT_EQ(engine::GameObject::Find("B"), nullptr);
  EXPECT_EQ(engine::GameObject::FindWithTag("Target"), nullptr);
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(), nullptr);
  EXPECT_NE(root->GetComponentInChildren<Recorder>(true), nullptr);
  EXPECT_EQ(engine::FindObjectOfType<Recorder>(), nullptr);
  EXPECT_NE(engine::FindObjectOfType<Recorder>(true), nullptr);
}

}  // namespace

namespace {

// Slots of destroyed objects are reused; creation order must not follow the slots.
TEST_F(LifecycleTest, EqualOrdersRunInCreationOrderEvenInReusedSlots) {
  StartRuntime();
  std::vector<engine::GameObject*> filler;
  for (int i = 0; i < 4; ++i) filler.push_back(engine::CreateGameObject("filler"));
  Frames(1);
  for (engine::GameObject* object : filler) engine::Destroy(object);
  // Destroy only takes effect during a frame, so without this one the four slots would still be
  // occupied when the new objects are made.
  Frames(1);
  for (const char* label : {"first", "second", "third"}) {
    engine::CreateGameObject(label)->AddComponent<Recorder>()->label = label;
  }
  gCalls.clear();
  Frames(1);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"first.Start", "second.Start", "third.Start", "first.Update",
                                              "second.Update", "third.Update"}));
}

}  // namespace
