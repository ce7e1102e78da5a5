/*
 * Gives the animator controller files that are absent, malformed or inconsistent, and checks that
 * a bad file costs one logged error and leaves a controller that does nothing. The rows of
 * kBadFiles pair a file's text with a fragment of the expected message, and the parameterized test
 * runs once per row. The remaining tests cover an object with no controller, a name that climbs
 * out of the animation folder, and a controller referenced from a scene. Files are written before
 * the runtime starts, and objects are created only after it.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

#include "animation_fixture.h"

namespace {

using animation_testing::AnimatorTest;
using engine::LogLevel;

struct BadFile {
  const char* label;
  const char* text;  // null: no file at all
  // Looked up as a substring of the logged line, so a row holds only the part of the message that
  // tells its fault from the others.
  const char* reason;
};
// Test output names the case, not its bytes.
inline void PrintTo(const BadFile& c, std::ostream* os) { *os << c.label; }

// Each row holds a single fault, so the reason found in the log cannot come from a different
// check. Labels must stay distinct once everything but letters and digits is dropped, because the
// suite builds its test names that way.
const BadFile kBadFiles[] = {
    {"missing", nullptr, "no file"},
    {"not json", "{\"layers\": [", "line"},
    {"not an object", "[1, 2]", "must hold an object"},
    {"no layers", R"({"parameters": []})", "\"layers\""},
    {"zero length",
     R"({"layers": [{"states": [{"name": "A", "length": 0}]}]})", "\"length\""},
    {"unknown target state",
     R"({"parameters": [{"name": "P", "type": "float"}],
         "layers": [{"states": [{"name": "A", "length": 1}],
                     "transitions": [{"from": "A", "to": "B",
                       "conditions": [{"parameter": "P", "mode": "equals", "threshold": 1}]}]}]})",
     "unknown state \"B\""},
    {"unknown parameter",
     R"({"layers": [{"states": [{"name": "A", "length": 1}, {"name": "B", "length": 1}],
                     "transitions": [{"from": "A", "to": "B",
                       "conditions": [{"parameter": "Q", "mode": "true"}]}]}]})",
     "unknown parameter \"Q\""},
    {"mode of the other kind",
     R"({"parameters": [{"name": "P", "type": "bool"}],
         "layers": [{"states": [{"name": "A", "length": 1}, {"name": "B", "length": 1}],
                     "transitions": [{"from": "A", "to": "B",
                       "conditions": [{"parameter": "P", "mode": "greater", "threshold": 1}]}]}]})",
     "does not fit"},
    {"transition that always fires",
     R"({"layers": [{"states": [{"name": "A", "length": 1}, {"name": "B", "length": 1}],
                     "transitions": [{"from": "A", "to": "B"}]}]})",
     "needs conditions"},
    {"duplicate state",
     R"({"layers": [{"states": [{"name": "A", "length": 1}, {"name": "A", "length": 2}]}]})",
     "defined twice"},
};

class ControllerFileTest : public AnimatorTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(ControllerFileTest, ReportsTheFileOnceAndPlaysAnEmptyController) {
  const BadFile& bad = GetParam();
  // A null text skips the write, so the name "broken" then refers to a file that does not exist.
  if (bad.text) WriteController("broken", bad.text);
  StartRuntime();

  // Two objects share the bad controller: the count of one shows that the failure is reported per
  // file and not per animator.
  engine::Animator& first = AnimatedObject("broken");
  engine::Animator& second = AnimatedObject("broken");
  ASSERT_EQ(log_.Count(LogLevel::Error), 1u);
  // The assertion above stops the test when nothing was logged, so front() has a line to return.
  const std::string line = log_.Lines().front().text;
  EXPECT_NE(line.find("\"broken\""), std::string::npos) << line;
  EXPECT_NE(line.find(bad.reason), std::string::npos) << line;
  EXPECT_NE(line.find("empty controller"), std::string::npos) << line;

  // The empty controller answers everything safely.
  for (engine::Animator* animator : {&first, &second}) {
    animator->Play("Drive Car");
    animator->ForceStateNormalizedTime(0.5f);
    animator->SetFloat("CarStatus", 1);
    // Zero here means the writes above were dropped: 0.5 was forced as the time and 1 was set as
    // the parameter.
    EXPECT_EQ(animator->normalizedTime(), 0);
    EXPECT_EQ(animator->GetFloat("CarStatus"), 0);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().name.empty());
    EXPECT_EQ(animator->layerCount(), 0);
  }
  // Updating the two animators over several frames must not report the file again.
  Frames(3);
  EXPECT_EQ(log_.Count(LogLevel::Error), 1u);
}

INSTANTIATE_TEST_SUITE_P(BadFiles, ControllerFileTest, ::testing::ValuesIn(kBadFiles),
                         [](const ::testing::TestParamInfo<BadFile>& info) {
                           std::string name;
                           for (const char* c = info.param.label; *c; ++c) {
                             // gtest rejects spaces in parameter names, so "not json" becomes
                             // "notjson". The cast is needed because isalnum is undefined for
                             // negative char values.
                             if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                           }
                           return name;
                         });

TEST_F(AnimatorTest, AnAnimatorWithoutControllerIsQuietlyEmpty) {
  StartRuntime();
  // An empty name means that no controller was asked for, which is not an error, unlike a name
  // whose file is missing.
  engine::Animator& animator = AnimatedObject("");
  Frames(2);
  EXPECT_EQ(animator.normalizedTime(), 0);
  EXPECT_EQ(log_.Count(LogLevel::Error), 0u);
}

TEST_F(AnimatorTest, AssetNamesCannotLeaveTheAnimationFolder) {
  // The target is a valid controller placed where "../secret" would lead from the animation
  // folder. If the name were followed, the animator would have layers, so a count of 0 shows that
  // the name itself was refused.
  temp_.Write("assets/secret.json", animation_testing::kDoorController);
  StartRuntime();
  engine::Animator& animator = AnimatedObject("../secret");
  EXPECT_EQ(animator.layerCount(), 0);
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "not a valid asset name"));
}

TEST_F(AnimatorTest, SceneObjectsReferenceTheirControllerByName) {
  WriteController("door", animation_testing::kDoorController);
  WriteProject({"Main"});
  WriteScene("Main", engine::Json::parse(R"([
    {"name": "door", "components": [{"type": "Animator", "controller": "door"}]}
  ])"));
  StartRuntime();
  ASSERT_TRUE(runtime().LoadSceneImmediately("Main"));
  auto* animator = engine::GameObject::Find("door")->GetComponent<engine::Animator>();
  ASSERT_NE(animator, nullptr);
  EXPECT_TRUE(animator->HasState("Closed"));
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Idle"));

  // A copy gets its own playback.
  animator->Play("Open");
  engine::GameObject* copy = engine::Instantiate(animator->gameObject());
  auto* copied = copy->GetComponent<engine::Animator>();
  // The copy keeps the reference to the controller but begins in "Idle", although the original had
  // just been told to play "Open".
  EXPECT_EQ(copied->controller.name, "door");
  EXPECT_TRUE(copied->GetCurrentAnimatorStateInfo().IsName("Idle"));
}

}  // namespace
