/*
 * Drives the runtime by frames or by seconds and checks when named calls, coroutine sequences and
 * fixed steps happen. The components here only count or append to a trace, so a test advances time
 * and then compares totals with what the delays, waits and step lengths predict. Named calls and
 * scaled waits follow the time scale, real waits do not, and all of them end with their owner. The
 * later tests make sequences wait for scene loads and measure fixed steps at several time scales.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/behaviour.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "support/engine_fixture.h"

namespace {

struct Ticker : engine::Behaviour {
  int ticks = 0;
  int pings = 0;
  int argument = -1;
  std::vector<std::string> trace;
  void Tick() { ++ticks; }
  void Ping() { ++pings; }
  void WithArgument(int value) { argument = value; }

  // Each entry is pushed only after the wait before it has ended, so the trace shows which wait
  // the sequence is still in.
  engine::Sequence Waits(float scaled, float real) {
    trace.push_back("begin");
    co_await engine::WaitForSeconds{scaled};
    trace.push_back("scaled");
    co_await engine::WaitForSecondsRealtime{real};
    trace.push_back("real");
  }
  // The entry is pushed before the wait, so a sequence that has lived through n frames has n + 1
  // entries.
  engine::Sequence EveryFrame(int count) {
    for (int i = 0; i < count; ++i) {
      trace.push_back("frame");
      co_await engine::NextFrame{};
    }
  }
};

class SchedulingTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    // Invoke looks operations up by these strings; a name not registered is logged as an error and
    // nothing runs.
    engine::RegisterComponent<Ticker>("Ticker")
        .Op("Tick", &Ticker::Tick)
        .Op("Ping", &Ticker::Ping)
        .Op("WithArgument", &Ticker::WithArgument);
    StartRuntime();
    ticker = engine::CreateGameObject("ticker")->AddComponent<Ticker>();
  }
  Ticker* ticker = nullptr;
};

TEST_F(SchedulingTest, DelayedAndRepeatingCallsRunByNameUntilCancelled) {
  ticker->Invoke("Ping", 0.5f);
  ticker->InvokeRepeating("Tick", 0.0f, 1.0f);
  Frames(1);
  EXPECT_EQ(ticker->ticks, 1) << "a first delay of 0 runs in the first frame";
  EXPECT_EQ(ticker->pings, 0);
  Seconds(1.0f);
  EXPECT_EQ(ticker->pings, 1);
  EXPECT_EQ(ticker->ticks, 2);
  Seconds(2.0f);
  // Ticks fall due at 0, 1, 2 and 3 s, and the clock is just past 3 s here, hence 4.
  EXPECT_EQ(ticker->ticks, 4);
  EXPECT_EQ(ticker->pings, 1) << "a delayed call runs once";
  EXPECT_TRUE(ticker->IsInvoking("Tick"));
  ticker->CancelInvoke();
  Seconds(3.0f);
  EXPECT_EQ(ticker->ticks, 4);
  EXPECT_FALSE(ticker->IsInvoking("Tick"));
}

TEST_F(SchedulingTest, UnknownOperationIsLoggedAndIgnored) {
  ticker->Invoke("NoSuchThing", 0);
  Frames(2);
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "no operation \"NoSuchThing\""));
}

TEST_F(SchedulingTest, TimeScaleZeroFreezesScaledWaitsButNotRealOnes) {
  ticker->InvokeRepeating("Tick", 1.0f, 1.0f);
  ticker->StartSequence(ticker->Waits(1.0f, 1.0f));
  Seconds(1.05f);
  EXPECT_EQ(ticker->trace, (std::vector<std::string>{"begin", "scaled"}));
  EXPECT_EQ(ticker->ticks, 1);

  engine::Time::set_timeScale(0);
  // Real time goes on while the scale is 0: the 1 s real wait began when the scaled one ended, so
  // 1.1 s more is enough to finish it.
  Seconds(1.1f);
  // The real wait finishes; scaled time and the repeating call stand still.
  EXPECT_EQ(ticker->trace, (std::vector<std::string>{"begin", "scaled", "real"}));
  EXPECT_EQ(ticker->ticks, 1);
  EXPECT_FLOAT_EQ(engine::Time::deltaTime(), 0.0f);

  engine::Time::set_timeScale(1);
  Seconds(1.0f);
  // Scaled time stood at about 1.05 s during the freeze and is now about 2.05 s, so only the tick
  // due at 2 s has been added.
  EXPECT_EQ(ticker->ticks, 2);
}

TEST_F(SchedulingTest, SequenceEndsWhenItsObjectIsHiddenOrItIsStopped) {
  engine::SequenceId id = ticker->StartSequence(ticker->EveryFrame(100));
  EXPECT_TRUE(id);
  Frames(2);
  EXPECT_EQ(ticker->trace.size(), 3u);  // the first step runs at once
  ticker->gameObject().SetActive(false);
  // No frame runs between hiding and showing, so hiding itself must end the sequence, and showing
  // must not revive it.
  ticker->gameObject().SetActive(true);
  Frames(3);
  EXPECT_EQ(ticker->trace.size(), 3u) << "hiding the object ended the sequence";

  engine::SequenceId second = ticker->StartSequence(ticker->EveryFrame(100));
  Frames(1);
  ticker->StopSequence(second);
  Frames(3);
  // The second sequence added one entry at its start and one in the single frame before the stop:
  // 3 + 2 = 5.
  EXPECT_EQ(ticker->trace.size(), 5u);
}

TEST_F(SchedulingTest, DestroyedOwnerEndsItsCallsAndSequences) {
  ticker->InvokeRepeating("Tick", 0.0f, 0.1f);
  ticker->StartSequence(ticker->EveryFrame(100));
  Frames(1);
  // Copied now because the ticker is gone once the frames below have run.
  const int ticks = ticker->ticks;
  engine::Destroy(&ticker->gameObject());
  Frames(5);  // must not touch the deleted behaviour
  EXPECT_GE(ticks, 1);
}

TEST_F(SchedulingTest, FixedStepsComeFromAnAccumulatorWithACap) {
  struct Stepper : engine::Behaviour {
    int steps = 0;
    void FixedUpdate() override { ++steps; }
  };
  auto* stepper = engine::CreateGameObject("stepper")->AddComponent<Stepper>();
  Frames(1, 0.0f);  // Start
  // With a fixed step of 0.02 s, 0.05 s gives two steps and leaves 0.01 s; the next 0.01 s
  // completes a third.
  Frames(1, 0.05f);
  EXPECT_EQ(stepper->steps, 2);
  Frames(1, 0.01f);
  EXPECT_EQ(stepper->steps, 3) << "the remainder carried over";
  stepper->steps = 0;
  Frames(1, 5.0f);  // a long stall does not spiral
  // Uncapped, 5 s would be 250 steps of 0.02 s.
  EXPECT_LE(stepper->steps, 17);
}

}  // namespace

namespace {

struct LoadWaiter : engine::Behaviour {
  // The awaiter gets only a raw pointer, so the component keeps the operation alive, and the test
  // can still ask it for isDone afterwards.
  std::shared_ptr<engine::AsyncOperation> async;
  bool resumed = false;
  engine::Sequence WaitFor(std::string scene) {
    async = engine::SceneManager::LoadSceneAsync(scene);
    co_await engine::WaitForLoad{async.get()};
    resumed = true;
  }
  engine::Sequence WaitForNothing() {
    // A null operation does not suspend, so resumed is already true when StartSequence returns.
    co_await engine::WaitForLoad{nullptr};
    resumed = true;
  }
};

class LoadWaitTest : public testing_support::EngineTest {};

// Run under the sanitizers: the awaiter must neither leak nor release the load twice.
TEST_F(LoadWaitTest, SequenceWaitsForAnAsynchronousLoadAndEndsWithItsScene) {
  WriteProject({"A", "B"});
  WriteScene("A", engine::Json::parse(R"([{"name": "InA"}])"));
  WriteScene("B", engine::Json::parse(R"([{"name": "InB"}])"));
  StartRuntime();
  runtime().LoadSceneImmediately("A");
  // A kept waiter sees the load finish; one in the old scene ends with it.
  engine::GameObject* kept = engine::CreateGameObject("Kept");
  engine::DontDestroyOnLoad(kept);
  auto* waiter = kept->AddComponent<LoadWaiter>();
  waiter->StartSequence(waiter->WaitFor("B"));
  auto* doomed = engine::GameObject::Find("InA")->AddComponent<LoadWaiter>();
  doomed->StartSequence(doomed->WaitForNothing());
  EXPECT_TRUE(doomed->resumed) << "no load: no wait";
  Frames(5);
  EXPECT_FALSE(waiter->resumed);
  Frames(10);
  EXPECT_TRUE(waiter->async->isDone());
  EXPECT_TRUE(waiter->resumed);
  EXPECT_NE(engine::GameObject::Find("InB"), nullptr);
}

}  // namespace

namespace {

struct FixedMover : engine::Behaviour {
  double travelled = 0;  // at one unit per second
  void FixedUpdate() override { travelled += engine::Time::deltaTime(); }
};

// Fixed steps are counted in scaled time; each step must then be the fixed step, or motion
// in fixed updates is scaled twice.
TEST_F(SchedulingTest, FixedStepsFollowScaledTimeOnce) {
  engine::RegisterComponent<FixedMover>("FixedMover");
  auto* mover = ticker->gameObject().AddComponent<FixedMover>();
  for (float scale : {1.0f, 0.5f, 2.0f}) {
    SCOPED_TRACE(scale);
    engine::Time::set_timeScale(scale);
    mover->travelled = 0;
    Seconds(2.0f);
    // At scale 0.5, two real seconds must give 1 unit; a step scaled a second time would give 0.5.
    // Scale 1 cannot tell the two apart, which is why the other scales are tried.
    EXPECT_NEAR(mover->travelled, 2.0 * scale, 0.05);
  }
}

}  // namespace
