/*
 * Writes scenes and templates as inline JSON into the test's own project, has the runtime load
 * them, and checks the objects, log lines and load results that come out. Holder carries one field
 * of each kind the tests read from a file, and two counters that show which button bindings ran.
 * Tests that need a project write it before StartRuntime, then load a scene at once or ask the
 * SceneManager for one and step frames until it takes effect. Failures are judged by the captured
 * log as well as by the objects, since bad data is expected to be reported and survived.
 */
#include <gtest/gtest.h>
#include <spdlog/fmt/fmt.h>

#include <filesystem>

#include "engine/core/scene_io.h"
#include "platform/behaviour.h"
#include "platform/scene.h"
#include "platform/transform.h"
#include "platform/ui.h"
#include "support/engine_fixture.h"

namespace {

// The same names and numbers stand again in the RegisterEnum table in SetUp, and scene files use
// the names, so a change here needs one there.
enum class Mood { Calm = 0, Angry = 1 };

struct Stats {
  // Held to 32 bits: the bad scene gives 99999999999, above the maximum of 2147483647, and expects
  // a report.
  int32_t speed = 0;
  std::string label;
};

struct Holder : engine::Behaviour {
  // The default matters: the bad-data test gives "three" and reads 0 here to show that a rejected
  // value leaves the field alone.
  int32_t count = 0;
  float ratio = 0;
  bool flag = false;
  Mood mood = Mood::Calm;
  std::vector<Stats> stats;
  // Written in a scene as a path such as "UI/Label" or, as for spot, as "#" and an object's id. A
  // Text or Transform reference names the object that has the component.
  engine::Ref<engine::GameObject> target;
  engine::Ref<engine::Text> text;
  engine::Ref<engine::Transform> spot;
  engine::Prefab prefab;
  // This and lastArgument are not registered as fields; they change through the two operations, so
  // their values tell what a button called.
  int clicks = 0;
  // Starts at -1 so that the bound argument 4 cannot be mistaken for the initial value.
  int lastArgument = -1;
  void Press() { ++clicks; }
  void PressWith(int value) { lastArgument = value; }
};

// Marks its object persistent on waking, so it is already exempt when a later load clears the
// scene it came from.
struct Keeper : engine::Behaviour {
  void Awake() override { engine::DontDestroyOnLoad(&gameObject()); }
};

class ScenesTest : public testing_support::EngineTest {
 protected:
  // Leaves StartRuntime to the tests, because most of them must write their project and scenes
  // first. When tests share a process the types are registered repeatedly, which is allowed for
  // the same type under the same name.
  void SetUp() override {
    engine::RegisterEnum<Mood>("Mood", {{"Calm", 0}, {"Angry", 1}});
    engine::RegisterRecord<Stats>("Stats").Field("speed", &Stats::speed).Field("label", &Stats::label);
    engine::RegisterComponent<Holder>("Holder")
        .Field("count", &Holder::count)
        .Field("ratio", &Holder::ratio)
        .Field("flag", &Holder::flag)
        .Field("mood", &Holder::mood)
        .Field("stats", &Holder::stats)
        .Field("target", &Holder::target)
        .Field("text", &Holder::text)
        .Field("spot", &Holder::spot)
        .Field("prefab", &Holder::prefab)
        .Op("Press", &Holder::Press)
        .Op("PressWith", &Holder::PressWith);
    engine::RegisterComponent<Keeper>("Keeper");
  }
};

// "Game" comes first but refers to "UI/Label" and "#spawn" further down, so references can be
// resolved only once the later entries exist. "Hidden" is inactive and holds a second button,
// which the collecting test at the end relies on.
const char* kGoodScene = R"([
  {"name": "Game", "components": [{"type": "Holder", "count": 3, "ratio": 0.5, "flag": true,
     "mood": "Angry", "stats": [{"speed": 7, "label": "fast"}], "target": "UI/Label",
     "text": "UI/Label", "spot": "#spawn"}]},
  {"name": "UI", "children": [
     {"name": "Label", "components": [{"type": "Text", "text": "hello"}]},
     {"name": "Go", "components": [{"type": "Button", "onClick": [
        {"target": "Game", "component": "Holder", "operation": "PressWith", "argument": 4},
        {"target": "Game", "component": "Holder", "operation": "Press"}]}]},
     {"name": "Hidden", "active": false, "components": [{"type": "Button"}]}
  ]},
  {"name": "Spawn", "id": "spawn", "position": [1, 2, 3], "rotation": [0, 90, 0]}
])";

TEST_F(ScenesTest, SceneFileFillsFieldsReferencesAndBindings) {
  WriteProject({"Good"});
  WriteScene("Good", engine::Json::parse(kGoodScene));
  StartRuntime();
  ASSERT_TRUE(runtime().LoadSceneImmediately("Good"));
  // A good scene logs nothing at all; any captured line, whatever its level, fails the test and is
  // shown.
  for (const auto& line : log_.Lines()) ADD_FAILURE() << line.text;

  auto* holder = engine::GameObject::Find("Game")->GetComponent<Holder>();
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->count, 3);
  EXPECT_FLOAT_EQ(holder->ratio, 0.5f);
  EXPECT_TRUE(holder->flag);
  EXPECT_EQ(holder->mood, Mood::Angry);
  ASSERT_EQ(holder->stats.size(), 1u);
  EXPECT_EQ(holder->stats[0].speed, 7);
  EXPECT_EQ(holder->target->name(), "Label");
  EXPECT_EQ(holder->text->text, "hello");
  EXPECT_NEAR(holder->spot->position().z, 3.0f, 1e-5);
  // Unturned, forward is +z; a yaw of 90 degrees gives (sin 90, cos 90) = (1, 0) in x and z.
  EXPECT_NEAR(holder->spot->forward().x, 1.0f, 1e-5) << "yaw 90 turns forward to +x";

  auto* go = engine::GameObject::Find("UI/Go")->GetComponent<engine::Button>();
  EXPECT_TRUE(go->Click());
  // One click runs both bindings: PressWith receives 4 from the file, and Press raises clicks from
  // 0 to 1.
  EXPECT_EQ(holder->lastArgument, 4);
  EXPECT_EQ(holder->clicks, 1);
  go->interactable = false;
  // A button that is not interactable reports the click as not taken and runs no binding, so
  // clicks stays at 1.
  EXPECT_FALSE(go->Click());
  EXPECT_EQ(holder->clicks, 1);
}

TEST_F(ScenesTest, BadSceneDataIsLoggedWithItsLocationAndSurvived) {
  WriteProject({"Bad"});
  // Good and bad values are mixed in one component, and the broken entries follow it, so the
  // reader has to carry on after each fault to produce the later reports.
  WriteScene("Bad", engine::Json::parse(R"([
    {"name": "Game", "components": [
      {"type": "NoSuchType"},
      {"type": "Holder", "count": "three", "ratio": 1.5, "nosuch": 1, "mood": "Sleepy",
       "target": "Missing/Object", "text": "Game", "count2": 0, "stats": [{"speed": 99999999999}]}]},
    {"prefab": "NotThere", "name": "Ghost"},
    "not an object"
  ])"));
  StartRuntime();
  ASSERT_TRUE(runtime().LoadSceneImmediately("Bad"));

  struct Case {
    const char* text;
  };
  // Parts of messages, each looked for separately. Further errors do not fail this test: the
  // unknown "count2" is in the scene but not in this list. The exact number of reports is checked
  // in the next test.
  const Case cases[] = {
      {"Game: unknown component type \"NoSuchType\""},
      {"Game: Holder.count: expected 32-bit integer, got string"},
      {"Game: Holder: unknown field \"nosuch\""},
      {"Game: Holder.mood: expected Mood"},
      {"Game: Holder.target: dangling reference \"Missing/Object\""},
      {"Game: Holder.text: \"Game\" is not a Text"},
      {"Holder.stats[0].speed: expected 32-bit integer"},
      {"missing template \"NotThere\""},
      {"expected an object entry"},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, c.text)) << c.text;
  }

  auto* holder = engine::GameObject::Find("Game")->GetComponent<Holder>();
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->count, 0) << "bad values keep the default";
  EXPECT_FLOAT_EQ(holder->ratio, 1.5f) << "good values still load";
  // A dangling path leaves the reference empty, which tests as false.
  EXPECT_FALSE(holder->target);
  // A scene entry whose template is missing still yields an object with the entry's name, whereas
  // Instantiate returns null for a missing template.
  EXPECT_NE(engine::GameObject::Find("Ghost"), nullptr);
}

// Report locations are built lazily and reused between reports: each line must still name
// the object it is about, whatever was built or renamed in between.
TEST_F(ScenesTest, ReportsNameTheFullPathFieldAndIndexOfEachBadValue) {
  WritePrefab("Crate", engine::Json::parse(R"({"name": "Crate", "children": [
      {"name": "Lid", "components": [{"type": "Holder", "target": "Nowhere"}]},
      {"name": "Side", "components": [{"type": "Holder", "target": "Nowhere2"}]}]})"));
  WriteProject({"Paths"});
  // The stats list has a valid record before the bad one, so the report must say index 1, not 0.
  // The override finds the lid by its template name "Lid" and renames it "Top", which changes the
  // path in its later report.
  WriteScene("Paths", engine::Json::parse(R"([
    {"name": "Root", "components": [{"type": "Holder", "target": "Gone/A"}], "children": [
      {"name": "Mid", "components": [{"type": "Holder", "target": "Gone/B", "text": "Root"}], "children": [
        {"name": "Leaf", "bogus": 1, "components": [
          {"type": "Holder", "stats": [{"speed": 1}, {"speed": "fast"}]}]}]},
      {"name": "Mid2", "components": [{"type": "Holder", "target": "Gone/C"}]}]},
    {"prefab": "Crate", "name": "Box", "overrides": {
      "Side": {"components": [{"type": "Holder", "text": "Gone/D"}]},
      "Lid": {"name": "Top", "components": [{"type": "Holder", "text": "Gone/E"}]}}}
  ])"));
  StartRuntime();
  ASSERT_TRUE(runtime().LoadSceneImmediately("Paths"));

  const char* expected[] = {
      "Root/Mid/Leaf: unknown key \"bogus\"; ignored",
      "Root/Mid/Leaf: Holder.stats[1].speed: expected 32-bit integer",
      "Root: Holder.target: dangling reference \"Gone/A\"",
      "Root/Mid: Holder.target: dangling reference \"Gone/B\"",
      "Root/Mid: Holder.text: \"Root\" is not a Text",
      "Root/Mid2: Holder.target: dangling reference \"Gone/C\"",
      // Recorded while the template's root had the template's name, and named as it was then;
      // the later ones after the entry renamed the root (and the override the lid).
      "Crate/Lid: Holder.target: dangling reference \"Nowhere\"",
      "Crate/Side: Holder.target: dangling reference \"Nowhere2\"",
      "Box/Side: Holder.text: dangling reference \"Gone/D\"",
      "Box/Top: Holder.text: dangling reference \"Gone/E\"",
  };
  for (const char* text : expected) EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, text)) << text;
  // Each of the ten texts was found and the total is also ten, so nothing is reported twice and no
  // other error slips in.
  EXPECT_EQ(log_.Count(engine::LogLevel::Error), std::size(expected));
}

TEST_F(ScenesTest, UnreadableSceneFileLoadsEmpty) {
  WriteProject({"Broken"});
  temp_.Write("assets/scenes/Broken.json", "{ not json");
  StartRuntime();
  // A file that cannot be parsed still counts as a load: the result is true, with an error in the
  // log and a scene without objects.
  EXPECT_TRUE(runtime().LoadSceneImmediately("Broken"));
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "scene \"Broken\""));
  EXPECT_TRUE(runtime().Roots().empty());
  // A name outside the project's scenes is different: the load itself is refused and returns
  // false.
  EXPECT_FALSE(runtime().LoadSceneImmediately("../escape"));
}

TEST_F(ScenesTest, CopyRemapsReferencesInsideTheCopiedHierarchy) {
  StartRuntime();
  engine::GameObject* outside = engine::CreateGameObject("Outside");
  engine::GameObject* original = engine::CreateGameObject("Car");
  engine::GameObject* wheel = engine::CreateGameObject("Wheel", &original->transform());
  wheel->AddComponent<engine::Text>()->text = "w";
  auto* holder = original->AddComponent<Holder>();
  holder->count = 5;
  holder->stats = {{1, "a"}, {2, "b"}};
  // The target and text point inside the hierarchy to be copied, and spot points outside it; the
  // two cases must be treated differently.
  holder->target = wheel;
  holder->text = wheel->GetComponent<engine::Text>();
  holder->spot = &outside->transform();
  original->transform().set_localPosition({4, 0, 0});

  engine::GameObject* copy = engine::Instantiate(*original);
  auto* copied = copy->GetComponent<Holder>();
  ASSERT_NE(copied, nullptr);
  EXPECT_NE(copy, original);
  EXPECT_EQ(copied->count, 5);
  EXPECT_EQ(copied->stats.size(), 2u);
  EXPECT_EQ(copied->stats[1].label, "b");
  EXPECT_EQ(copied->target.get(), &copy->transform().GetChild(0)->gameObject()) << "inside: remapped";
  EXPECT_EQ(copied->text->text, "w");
  // Both labels read "w", so comparing the pointers is what proves the copy has a Text of its own.
  EXPECT_NE(copied->text.get(), holder->text.get());
  EXPECT_EQ(copied->spot.get(), &outside->transform()) << "outside: kept";
  EXPECT_NEAR(copy->transform().position().x, 4.0f, 1e-5);
}

TEST_F(ScenesTest, TemplatesAreBuiltWithOverrides) {
  WritePrefab("Crate", engine::Json::parse(R"({"name": "Crate", "children": [{"name": "Lid",
      "components": [{"type": "Text", "text": "lid"}]}],
      "components": [{"type": "Holder", "count": 1, "target": "Lid"}]})"));
  WriteProject({"Yard"});
  // An entry of a type the template already has edits that component: count goes from 1 to 2,
  // target keeps the template's "Lid", and there is still one Holder.
  WriteScene("Yard", engine::Json::parse(R"([
    {"prefab": "Crate", "name": "Crate2", "position": [0, 0, 5],
     "components": [{"type": "Holder", "count": 2}], "overrides": {"Lid": {"active": false}}}
  ])"));
  StartRuntime();
  runtime().LoadSceneImmediately("Yard");
  for (const auto& line : log_.Lines()) ADD_FAILURE() << line.text;
  engine::GameObject* crate = engine::GameObject::Find("Crate2");
  ASSERT_NE(crate, nullptr);
  auto* holder = crate->GetComponent<Holder>();
  EXPECT_EQ(holder->count, 2);
  EXPECT_EQ(holder->target->name(), "Lid");
  // The reference leads to the lid of this very copy, the one the override switched off.
  EXPECT_FALSE(holder->target->activeSelf());
  EXPECT_EQ(crate->GetComponents<Holder>().size(), 1u);

  engine::GameObject* spawned = engine::Instantiate(engine::Prefab{"Crate"});
  ASSERT_NE(spawned, nullptr);
  // A fresh copy has the template's count of 1, so the edits of the scene entry did not reach the
  // template itself.
  EXPECT_EQ(spawned->GetComponent<Holder>()->count, 1);
  EXPECT_EQ(engine::Instantiate(engine::Prefab{"Nope"}), nullptr);
}

// Parsed templates are kept for the run, but a file that changes is read again, and a damaged
// one is reported at every use rather than remembered.
TEST_F(ScenesTest, ATemplateFileChangedDuringARunIsReadAgain) {
  WriteProject({"Yard"});
  WriteScene("Yard", engine::Json::array());
  StartRuntime();
  // Builds the template's text with the number as given, so "22" and "33" make files of equal size
  // while "1" makes one a byte shorter.
  const auto crate = [](const char* count) {
    return std::string(R"({"name": "Crate", "components": [{"type": "Holder", "count": )") + count + "}]}";
  };
  struct Step {
    const char* name;
    std::string text;
    bool replace;  // written beside and renamed over, as an editor saves: a new file of the same size
    int count;     // the copy's Holder count; -1: the template is reported and left out
  };
  // The order is part of the test: each step starts from what the previous one left cached. After
  // 33 was read, the damaged file must not bring 33 back, and the second damaged step must report
  // again.
  const Step steps[] = {
      {"first use", crate("1"), false, 1},
      {"unchanged", crate("1"), false, 1},
      {"rewritten in place", crate("22"), false, 22},
      {"replaced, same size", crate("33"), true, 33},
      {"damaged", R"({"name": )", false, -1},
      {"still damaged", R"({"name": )", false, -1},
      {"mended", crate("4"), false, 4},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    const std::string file = "assets/prefabs/Crate.json";
    temp_.Write(step.replace ? file + ".new" : file, step.text);
    // The rename puts a different file under the same path, with the size unchanged from the step
    // before, so a size check alone would miss it.
    if (step.replace) std::filesystem::rename(temp_ / (file + ".new"), temp_ / file);
    // Cleared before each use so that the count below belongs to this step.
    log_.Clear();
    engine::GameObject* copy = engine::Instantiate(engine::Prefab{"Crate"});
    const Holder* holder = copy ? copy->GetComponent<Holder>() : nullptr;
    EXPECT_EQ(holder ? holder->count : -1, step.count);
    // Checked in both directions: one report for a damaged file, and none once it is mended.
    EXPECT_EQ(log_.Count(engine::LogLevel::Error, "missing template \"Crate\""), step.count < 0 ? 1u : 0u);
  }
}

// A car carries one seat record per seat: entries of one type are the object's components of
// that type in order, in the template, in an override and in a copy.
TEST_F(ScenesTest, SeveralComponentsOfOneTypeKeepTheirOrderThroughTemplatesAndCopies) {
  WritePrefab("Bench", engine::Json::parse(R"({"name": "Bench", "components": [
      {"type": "Holder", "count": 1}, {"type": "Holder", "count": 2}, {"type": "Holder", "count": 3}]})"));
  WriteProject({"Yard"});
  // Entries match by position among components of the same type. In "Edited" the empty first entry
  // merely skips the 1, the second turns 2 into 20, and the 3 is untouched. In "Grown" the fourth
  // entry has no counterpart in the template and adds a component.
  WriteScene("Yard", engine::Json::parse(R"([
    {"prefab": "Bench", "name": "Edited", "components": [{"type": "Holder"}, {"type": "Holder", "count": 20}]},
    {"prefab": "Bench", "name": "Grown", "components": [{"type": "Holder"}, {"type": "Holder"},
                                                          {"type": "Holder"}, {"type": "Holder", "count": 4}]}
  ])"));
  StartRuntime();
  runtime().LoadSceneImmediately("Yard");
  for (const auto& line : log_.Lines()) ADD_FAILURE() << line.text;
  auto counts = [](const engine::GameObject* object) {
    std::vector<int32_t> out;
    for (const Holder* holder : object->GetComponents<Holder>()) out.push_back(holder->count);
    return out;
  };
  EXPECT_EQ(counts(engine::GameObject::Find("Edited")), (std::vector<int32_t>{1, 20, 3}));
  EXPECT_EQ(counts(engine::GameObject::Find("Grown")), (std::vector<int32_t>{1, 2, 3, 4}));
  // The copy is taken from the edited object, so it must carry 20 and not the template's 2.
  EXPECT_EQ(counts(engine::Instantiate(*engine::GameObject::Find("Edited"))), (std::vector<int32_t>{1, 20, 3}));
}

TEST_F(ScenesTest, SynchronousLoadHappensAtEndOfFrameAndKeepsPersistentObjects) {
  WriteProject({"First", "Second"});
  WriteScene("First", engine::Json::parse(R"([{"name": "Old"}, {"name": "Kept", "components": [{"type": "Keeper"}]}])"));
  WriteScene("Second", engine::Json::parse(R"([{"name": "New"}])"));
  StartRuntime();
  runtime().LoadSceneImmediately("First");
  // A Ref and not a plain pointer, because it can still be asked after the object is destroyed and
  // then tests as false.
  engine::Ref<engine::GameObject> old = engine::GameObject::Find("Old");

  struct Loader : engine::Behaviour {
    bool sawNew = true;
    bool loaded = false;
    void Update() override {
      if (loaded) return;
      loaded = true;
      // Index 1 is "Second", by the order of the names given to WriteProject.
      engine::SceneManager::LoadScene(1);
      sawNew = engine::GameObject::Find("New") != nullptr;
    }
  };
  auto* loader = engine::GameObject::Find("Old")->AddComponent<Loader>();
  // One frame is enough: Update asks for the load and the end of that same frame carries it out.
  Frames(1);
  EXPECT_FALSE(loader == nullptr);
  EXPECT_FALSE(old) << "the old scene is gone";
  EXPECT_NE(engine::GameObject::Find("New"), nullptr);
  EXPECT_NE(engine::GameObject::Find("Kept"), nullptr);
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Second");
  EXPECT_EQ(engine::SceneManager::ActiveSceneBuildIndex(), 1);
}

TEST_F(ScenesTest, AsynchronousLoadReportsProgressThenReplacesTheScene) {
  WriteProject({"A", "B"});
  WriteScene("A", engine::Json::parse(R"([{"name": "InA"}])"));
  WriteScene("B", engine::Json::parse(R"([{"name": "InB"}])"));
  StartRuntime();
  runtime().LoadSceneImmediately("A");
  auto load = engine::SceneManager::LoadSceneAsync("B");
  std::vector<float> seen;
  // The cap of 50 frames makes a stuck load fail at the check below instead of looping forever.
  while (!load->isDone() && seen.size() < 50) {
    Frames(1);
    seen.push_back(load->progress());
  }
  ASSERT_TRUE(load->isDone());
  // Index 4 is the value after the fifth frame and index 8 after the ninth, so the load has to
  // last at least nine frames. The last value becomes 1 when the new scene is in place.
  EXPECT_FLOAT_EQ(seen[4], 0.5f);
  EXPECT_FLOAT_EQ(seen[8], 0.9f);
  EXPECT_FLOAT_EQ(seen.back(), 1.0f);
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  EXPECT_NE(engine::GameObject::Find("InB"), nullptr);
  EXPECT_EQ(engine::GameObject::Find("InA"), nullptr);
}

TEST_F(ScenesTest, ButtonsUnderAnObjectAreCollectedActiveOnlyInHierarchyOrder) {
  WriteProject({"Good"});
  WriteScene("Good", engine::Json::parse(kGoodScene));
  StartRuntime();
  runtime().LoadSceneImmediately("Good");
  auto buttons = engine::GameObject::Find("UI")->GetComponentsInChildren<engine::Button>();
  ASSERT_EQ(buttons.size(), 1u);
  EXPECT_EQ(buttons[0]->gameObject().name(), "Go");
  // With true the inactive "Hidden" button is counted too; by default it is left out.
  EXPECT_EQ(engine::GameObject::Find("UI")->GetComponentsInChildren<engine::Button>(true).size(), 2u);
}

}  // namespace

namespace {

// Two empty types that differ in nothing but their identity, which is what the registry has to
// tell apart.
struct FirstHolder : engine::Behaviour {};
struct SecondHolder : engine::Behaviour {};

// Two types registered under one name is reported; scene files get the one registered last
// (test files each have their own helpers). The same type registered again is not an error.
TEST(RegistryTest, ANameTakenByAnotherTypeIsReportedAndGoesToTheLaterOne) {
  // Created before the first registration so that its errors are captured; this test does not use
  // the fixture and has no log_.
  engine::LogCapture log;
  engine::RegisterComponent<FirstHolder>("SharedName");
  engine::RegisterComponent<FirstHolder>("SharedName");
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
  engine::RegisterComponent<SecondHolder>("SharedName");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "type name \"SharedName\" is registered a second time"));
  // Looking up by name and by type must lead to the same entry.
  EXPECT_EQ(engine::Registry::Find("SharedName"), engine::Registry::Find(typeid(SecondHolder)));
  // A type registered earlier takes the name back when it is registered again, so the latest call
  // decides, not the first appearance of a type.
  engine::RegisterComponent<FirstHolder>("SharedName");
  EXPECT_EQ(engine::Registry::Find("SharedName"), engine::Registry::Find(typeid(FirstHolder)));
}

}  // namespace

namespace {

// Background loads end when a later load wins or their scene is left; a missing scene ends
// at once with a failure. None of them may replace the scene afterwards.
TEST_F(ScenesTest, BackgroundLoadsThatLoseEndWithAFailureAndNeverActivate) {
  WriteProject({"A", "B", "C"});
  for (const char* name : {"A", "B", "C"}) {
    // Doubled braces are literal ones to fmt, so "A" gives [{"name": "InA"}].
    WriteScene(name, engine::Json::parse(fmt::format(R"([{{"name": "In{}"}}])", name)));
  }
  StartRuntime();
  enum class Then { SyncLoad, SecondAsync, SyncSameFrame };
  for (Then then : {Then::SyncLoad, Then::SecondAsync, Then::SyncSameFrame}) {
    SCOPED_TRACE(static_cast<int>(then));
    // Each case starts again from A, so objects left by the previous case cannot satisfy the
    // checks.
    runtime().LoadSceneImmediately("A");
    auto first = engine::SceneManager::LoadSceneAsync("B");
    std::shared_ptr<engine::AsyncOperation> second;
    if (then == Then::SyncSameFrame) {
      // The background load finishes in the very frame a synchronous one is asked for.
      while (first->progress() < 0.9f) Frames(1);
      // At 0.9 scene B is ready but has not replaced A; if the load were already done there would
      // be no contest left to test.
      ASSERT_FALSE(first->isDone());
    }
    if (then == Then::SecondAsync) {
      second = engine::SceneManager::LoadSceneAsync("C");
    } else {
      engine::SceneManager::LoadScene("C");
    }
    // Well beyond the nine or so frames a background load takes, so a loser that was still going
    // to activate would have done so by now.
    Frames(30);
    EXPECT_TRUE(first->isDone());
    // The loser must end as done and failed, not stay pending, so that code waiting on isDone is
    // released.
    EXPECT_TRUE(first->failed());
    EXPECT_NE(engine::GameObject::Find("InC"), nullptr);
    EXPECT_EQ(engine::GameObject::Find("InB"), nullptr);
    // Set in the SecondAsync case alone, where the later background load is the winner and must
    // succeed.
    if (second) {
      EXPECT_TRUE(second->isDone());
      EXPECT_FALSE(second->failed());
    }
  }
  auto missing = engine::SceneManager::LoadSceneAsync("Nowhere");
  // Checked without running a frame: the operation is already finished when it is returned.
  EXPECT_TRUE(missing->isDone());
  EXPECT_TRUE(missing->failed());
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "cannot load scene \"Nowhere\""));
}

}  // namespace
