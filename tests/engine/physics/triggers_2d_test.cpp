/*
 * Lets an edge collider touch 2D trigger boxes and checks the exact order of enter and exit
 * events. The detector's callbacks append to one shared list, which tests compare whole, so a
 * missing, repeated or swapped event fails. Overlaps must be noticed after a physics step and also
 * in frames where time stands still.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/physics2d.h"
#include "platform/time.h"
#include "platform/transform.h"
#include "support/engine_fixture.h"

namespace {

// Outlives each fixture, so SetUp has to empty it.
std::vector<std::string> gHeard;

struct Detector : engine::Behaviour {
  void OnTriggerEnter2D(engine::Collider2D& other) override { gHeard.push_back("enter:" + other.gameObject().tag()); }
  void OnTriggerExit2D(engine::Collider2D& other) override { gHeard.push_back("exit:" + other.gameObject().tag()); }
};

// A needle pointing up from the centre over a ring of boxes, like the reward spinner.
class Trigger2DTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    gHeard.clear();
    StartRuntime();
    needle = engine::CreateGameObject("Needle");
    needle->AddComponent<Detector>();
    detector = needle->AddComponent<engine::EdgeCollider2D>();
    // Reaches from the centre to y = 100, so it crosses a box at y = 80, which spans 60 to 100.
    detector->points = {{0, 0}, {0, 100}};
  }
  void AddBox(const std::string& tag, engine::Vec3 position) {
    engine::GameObject* box = engine::CreateGameObject(tag);
    box->set_tag(tag);
    box->transform().set_position(position);
    auto* collider = box->AddComponent<engine::BoxCollider2D>();
    collider->size = {40, 40};
    collider->isTrigger = true;
  }
  void Steps(int n) { Frames(n, 0.02f); }

  engine::GameObject* needle = nullptr;
  engine::EdgeCollider2D* detector = nullptr;
};

TEST_F(Trigger2DTest, ReenabledDetectorOverTwoBoxesReportsBothInOrder) {
  // Box1 spans x from -40 to 0 and Box2 from 0 to 40, so the needle at x = 0 touches both; Box3
  // lies below its foot.
  AddBox("Box1", {-20, 80, 0});  // the needle runs along their shared border
  AddBox("Box2", {20, 80, 0});
  AddBox("Box3", {0, -80, 0});
  detector->set_enabled(false);
  Steps(2);
  EXPECT_TRUE(gHeard.empty());
  detector->set_enabled(true);
  Steps(3);
  EXPECT_EQ(gHeard, (std::vector<std::string>{"enter:Box1", "enter:Box2"}));
  detector->set_enabled(false);
  Steps(1);
  EXPECT_EQ(gHeard, (std::vector<std::string>{"enter:Box1", "enter:Box2", "exit:Box1", "exit:Box2"}));
}

TEST_F(Trigger2DTest, TurningTheNeedleMovesItFromBoxToBox) {
  AddBox("Box1", {0, 80, 0});
  AddBox("Box3", {0, -80, 0});
  Steps(1);
  // Half a turn points the needle at y = -100. Both changes fall in one step, and the exit must
  // come before the enter.
  needle->transform().set_eulerAngles({0, 0, 180});
  Steps(1);
  EXPECT_EQ(gHeard, (std::vector<std::string>{"enter:Box1", "exit:Box1", "enter:Box3"}));
}

TEST_F(Trigger2DTest, OverlapsAreTrackedWhileTimeStandsStill) {
  AddBox("Box1", {0, 80, 0});
  AddBox("Box3", {0, -80, 0});
  engine::Time::set_timeScale(0);
  // At scale 0 no fixed step is due, so the frame itself has to find the overlap.
  Frames(1);
  EXPECT_EQ(gHeard, (std::vector<std::string>{"enter:Box1"})) << "a frame without a physics step";
  needle->transform().set_eulerAngles({0, 0, 180});
  Frames(1);
  EXPECT_EQ(gHeard, (std::vector<std::string>{"enter:Box1", "exit:Box1", "enter:Box3"}));
  engine::Time::set_timeScale(1);
  Steps(3);
  EXPECT_EQ(gHeard.size(), 3u) << "steps and frames do not report twice";
}

}  // namespace
