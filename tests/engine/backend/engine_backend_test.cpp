// The engine object drives its backend: what the headless feed queues reaches the platform
// facades at the next poll, in order, and frames take the backend's time.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/backend/desktop_backend.h"
#include "engine/backend/headless_backend.h"
#include "engine/engine.h"
#include "platform/app.h"
#include "platform/input.h"

namespace engine {
namespace {

// Application and Input keep static state, so they are reset on both sides of a test. The engine
// owns the backend, and headless is only a borrowed pointer that is valid as long as the engine
// lives.
class EngineBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Application::ResetForTests();
    Input::ResetForTests();
    // Each frame takes 0.25 seconds, so two frames bring the unscaled time to exactly 0.5.
    auto backend = std::make_unique<HeadlessBackend>(0.25f);
    // Must be read before the move below, which leaves the local pointer null.
    headless = backend.get();
    engine = std::make_unique<Engine>(std::move(backend));
  }
  void TearDown() override {
    engine.reset();
    Application::ResetForTests();
    Input::ResetForTests();
  }

  HeadlessBackend* headless = nullptr;
  std::unique_ptr<Engine> engine;
};

TEST_F(EngineBackendTest, FramesTakeTheBackendsTimeAndReachTheCurrentEngine) {
  EXPECT_EQ(Engine::Current(), engine.get());
  EXPECT_EQ(Runtime::Current(), &engine->runtime());
  engine->RunFrame();
  engine->RunFrame();
  EXPECT_DOUBLE_EQ(engine->runtime().unscaledTime(), 0.5);
  EXPECT_EQ(engine->runtime().frameCount(), 2);
  // Destroying the engine must also clear both Current pointers, or later code would reach a dead
  // object.
  engine.reset();
  EXPECT_EQ(Engine::Current(), nullptr);
  EXPECT_EQ(Runtime::Current(), nullptr);
}

TEST_F(EngineBackendTest, KeysQueuedBetweenFramesAreSampledByTheNextFrame) {
  headless->QueueKey(KeyCode::Space, true);
  headless->QueueKey(KeyCode::Space, false);  // a tap that ends before the frame
  // Queued keys wait in the feed and change nothing until a frame polls them.
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
  engine->RunFrame();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
  // The release was polled together with the press, yet the key counts as held for this one frame,
  // so a quick tap is not lost. The next frame sees it up.
  EXPECT_TRUE(Input::GetKey(KeyCode::Space));
  engine->RunFrame();
  EXPECT_FALSE(Input::GetKey(KeyCode::Space));
}

TEST_F(EngineBackendTest, ReachabilityIsDeliveredOnlyWhenTheFeedSetsIt) {
  // Set directly and not through the feed: a poll with nothing queued must leave this value alone
  // instead of overwriting it with a default.
  Application::SetInternetReachability(NetworkReachability::ReachableViaCarrierDataNetwork);
  engine->PollEvents();
  EXPECT_EQ(Application::InternetReachability(), NetworkReachability::ReachableViaCarrierDataNetwork);
  headless->SetReachability(NetworkReachability::NotReachable);
  // The feed has the new value, but it takes effect only at the next poll.
  EXPECT_EQ(Application::InternetReachability(), NetworkReachability::ReachableViaCarrierDataNetwork);
  engine->PollEvents();
  EXPECT_EQ(Application::InternetReachability(), NetworkReachability::NotReachable);
}

TEST_F(EngineBackendTest, PointerControllerFocusAndQuitReachTheirListenersInOrder) {
  std::vector<std::string> seen;
  engine->set_pointerListener([&](const PointerEvent& e) { seen.push_back("pointer " + std::to_string(e.id)); });
  engine->set_controllerListener([&](const ControllerEvent& e) { seen.push_back("pad " + std::to_string(e.device)); });
  engine->set_focusListener([&](bool focused) { seen.push_back(focused ? "focus" : "blur"); });
  headless->QueuePointer(PointerEvent{2, PointerPhase::Down, {10, 20}});
  headless->QueueFocus(false);
  ControllerEvent pad;
  pad.device = 7;
  headless->QueueController(pad);
  headless->QueueQuit();
  EXPECT_TRUE(seen.empty());
  engine->PollEvents();
  // The order is that of queueing. Quit has no listener here and shows up through Application
  // instead, so three entries stand for four queued events.
  EXPECT_EQ(seen, (std::vector<std::string>{"pointer 2", "blur", "pad 7"}));
  EXPECT_FALSE(engine->focused());
  EXPECT_TRUE(Application::QuitRequested());
  engine->PollEvents();
  // A second poll adds nothing, because the first one emptied the queue.
  EXPECT_EQ(seen.size(), 3u);  // delivered once
}

// A build without the desktop libraries still says what is missing.
TEST(DesktopBackendTest, TheStubOfABuildWithoutTheDesktopLibrariesRefusesToOpen) {
  DesktopBackend desktop;
  std::string error;
  EXPECT_FALSE(desktop.Open(error));
  EXPECT_NE(error.find("no window in this build"), std::string::npos) << error;
  EXPECT_NE(error.find("SDL2"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine
