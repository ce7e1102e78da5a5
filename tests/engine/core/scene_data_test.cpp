// Scene and template files that are damaged in ways a fuzzer or a careless edit finds: each
// loads without a crash and is reported with its file and the path inside it.
#include <gtest/gtest.h>

#include <string>

#include "platform/behaviour.h"
#include "platform/scene.h"
#include "platform/transform.h"
#include "support/engine_fixture.h"

namespace {

// Its one float field gives the damaged files a typed value to get wrong.
struct Gauge : engine::Behaviour {
  float ratio = 0;
};

// Builds a chain of depth wrappers around one leaf, so depth + 1 objects in all. Nested(1) gives
// {"name": "N", "children": [{"name": "Leaf"}]}.
std::string Nested(int depth) {
  std::string text;
  for (int i = 0; i < depth; ++i) text += R"({"name": "N", "children": [)";
  text += R"({"name": "Leaf"})";
  for (int i = 0; i < depth; ++i) text += "]}";
  return text;
}

class SceneDataTest : public testing_support::EngineTest {
 protected:
  void SetUp() override { engine::RegisterComponent<Gauge>("Gauge").Field("ratio", &Gauge::ratio); }
};

TEST_F(SceneDataTest, DamagedDataIsReportedWithFileAndPathAndNeverCrashes) {
  struct Case {
    const char* name;
    std::string scene;     // the file's text
    std::string prefab;    // the text of template "Crate", when the case needs one
    std::string reported;  // part of the error line, after the file
  };
  // The numbers pick out different checks: 1e999 does not even fit a double, 1e39 fits a double
  // but not a float, and -1e308 is a valid double far outside the world. Nested(200) is about 400
  // brackets deep, which stays under the file limit of 512 and so reaches the object limit of 64;
  // Nested(10000) already fails the file limit.
  const Case cases[] = {
      {"NumberOverflow", R"({"objects": [{"name": "A", "position": [1e999, 0, 0]}]})", "", "number overflow"},
      {"NameNotAString", R"({"objects": [{"prefab": "Crate", "name": 5}]})", R"({"name": ["crate"]})",
       "\"name\" must be a string"},
      {"PositionOutsideTheWorld", R"({"objects": [{"name": "A", "position": [-1e308, 0, 0]}]})", "",
       "A: \"position\" must be [x, y, z] within"},
      {"HugeScale", R"({"objects": [{"name": "A", "scale": [1, 1e30, 1]}]})", "", "A: \"scale\" must be"},
      {"HugeQuaternion", R"({"objects": [{"name": "A", "rotation": [1e300, 0, 0, 0]}]})", "", "A: \"rotation\""},
      {"ZeroQuaternion", R"({"objects": [{"name": "A", "rotation": [0, 0, 0, 0]}]})", "", "must not be zero"},
      {"FloatFieldOverflow", R"({"objects": [{"name": "A", "components": [{"type": "Gauge", "ratio": 1e39}]}]})", "",
       "A: Gauge.ratio: expected number within float range"},
      {"DeepNesting", R"({"objects": [)" + Nested(200) + "]}", "", "nested deeper than 64"},
      {"DeeperThanTheFileFormat", R"({"objects": [)" + Nested(10000) + "]}", "", "nested deeper than 512 levels"},
      {"DeepFieldValue", R"({"objects": [{"name": "A", "components": [{"type": "Gauge", "ratio": [[[[1]]]]}]}]})", "",
       "A: Gauge.ratio: expected number within float range, got array [[...]]"},
      {"UnknownTopLevelKey", R"({"objects": [], "objcts": [{"name": "Lost"}]})", "",
       "unknown top-level key \"objcts\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The case name is also the scene's file name, so names must be unique. The text is written
    // raw because some of it cannot be parsed into a Json value first.
    temp_.Write(std::string("assets/scenes/") + c.name + ".json", c.scene);
    if (!c.prefab.empty()) temp_.Write("assets/prefabs/Crate.json", c.prefab);
  }
  WriteProject({"NumberOverflow"});
  StartRuntime();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log_.Clear();
    // Loading succeeds even for damaged data; the damage shows only in the log.
    ASSERT_TRUE(runtime().LoadSceneImmediately(c.name));
    const std::string file = std::string("scenes/") + c.name + ".json";
    bool found = false;
    for (const auto& line : log_.Lines()) {
      // One error line must hold both the file and the reason; finding them in two separate lines
      // does not count.
      found = found || (line.level == engine::LogLevel::Error && line.text.find(file) != std::string::npos &&
                        line.text.find(c.reported) != std::string::npos);
    }
    EXPECT_TRUE(found) << "no error naming " << file << " and " << c.reported;
  }
}

TEST_F(SceneDataTest, RefusedTransformsLeaveTheObjectAtItsDefaults) {
  WriteProject({"Far"});
  temp_.Write("assets/scenes/Far.json",
              R"({"objects": [{"name": "A", "position": [1e300, 2, 3]}, {"name": "B", "position": [1e5, -1e5, 2]}]})");
  StartRuntime();
  ASSERT_TRUE(runtime().LoadSceneImmediately("Far"));
  // A single bad coordinate refuses the whole position: the valid 2 and 3 are dropped too.
  EXPECT_EQ(engine::GameObject::Find("A")->transform().position(), engine::Vec3(0, 0, 0));
  EXPECT_EQ(engine::GameObject::Find("B")->transform().position(), engine::Vec3(1e5f, -1e5f, 2));
}

TEST_F(SceneDataTest, NestingUpToTheLimitLoadsWhole) {
  WriteProject({"Deep"});
  // 63 wrappers and the leaf make 64 nested objects, exactly the limit.
  temp_.Write("assets/scenes/Deep.json", R"({"objects": [)" + Nested(63) + "]}");
  StartRuntime();
  ASSERT_TRUE(runtime().LoadSceneImmediately("Deep"));
  EXPECT_NE(engine::GameObject::Find("Leaf"), nullptr);
  EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0u);
}

}  // namespace
