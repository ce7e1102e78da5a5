// Frame cost for N objects with M behaviours each, and loading a scene of N objects against
// parsing its file.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "engine/backend/headless_backend.h"
#include "engine/core/runtime.h"
#include "engine/engine.h"
#include "platform/behaviour.h"
#include "platform/json.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/transform.h"
#include "support/paired_timer.h"

namespace {

// The work being measured: one small rotation per object in each Update.
struct Spinner : engine::Behaviour {
  float speed = 1;
  void Update() override { transform().RotateLocalY(speed); }
};
struct Idle : engine::Behaviour {};  // no hooks: must cost nothing per frame

// Sets up a minimal assets folder in the temp directory and points the engine at it. The names
// registered here must match the type strings WriteScene puts in its files.
struct BenchAssets {
  std::filesystem::path dir;
  BenchAssets() {
    engine::log::SetConsoleOutput(false);
    dir = std::filesystem::temp_directory_path() / "curbside-bench-assets";
    std::filesystem::create_directories(dir / "scenes");
    std::ofstream(dir / "project.json") << R"({"scenes": []})";
    std::ofstream(dir / "settings.json") << "{}";
    engine::Paths::SetAssetsDir(dir.string());
    engine::RegisterComponent<Spinner>("Spinner").Field("speed", &Spinner::speed);
    engine::RegisterComponent<Idle>("Idle");
  }
  // Returns the bare scene name, the form LoadSceneImmediately takes: 100 objects give "Bench100",
  // stored as scenes/Bench100.json. A later call with the same count overwrites that file.
  std::string WriteScene(int objects) const {
    engine::Json list = engine::Json::array();
    for (int i = 0; i < objects; ++i) {
      // Each entry makes two objects, a parent with Spinner and Idle and a child with a Text, so a
      // scene of 1000 holds 2000 objects in total.
      list.push_back({{"name", "Object" + std::to_string(i)},
                      {"position", {i, 0, 0}},
                      {"components", {{{"type", "Spinner"}, {"speed", 2}}, {{"type", "Idle"}}}},
                      {"children", {{{"name", "Child"}, {"components", {{{"type", "Text"}, {"text", "label"}}}}}}}});
    }
    const std::string name = "Bench" + std::to_string(objects);
    const std::string text = engine::Json{{"objects", list}}.dump();
    std::ofstream(dir / "scenes" / (name + ".json")) << text;
    return name;
  }
};

// The static is built on the first call, so the folder is written and the types are registered
// once, however many benchmarks ask for it.
BenchAssets& Assets() {
  static BenchAssets assets;
  return assets;
}

void BM_Frame(benchmark::State& state) {
  // Called for its set-up alone, before the engine is built and Spinner is used.
  Assets();
  const int objects = static_cast<int>(state.range(0));
  const int behaviours = static_cast<int>(state.range(1));
  engine::Engine headless(std::make_unique<engine::HeadlessBackend>());
  engine::Runtime& runtime = headless.runtime();
  for (int i = 0; i < objects; ++i) {
    engine::GameObject* object = engine::CreateGameObject("o");
    for (int b = 0; b < behaviours; ++b) object->AddComponent<Spinner>();
  }
  // One frame outside the timed loop, so that first-frame work on the new objects is not counted.
  runtime.RunFrame(1.0f / 60);
  for (auto _ : state) runtime.RunFrame(1.0f / 60);
  // An item is one behaviour update: 1000 objects with 4 behaviours count 4000 a frame, which
  // makes the rates of the different sizes comparable.
  state.SetItemsProcessed(state.iterations() * objects * behaviours);
}
BENCHMARK(BM_Frame)->Args({100, 1})->Args({1000, 1})->Args({1000, 4})->Args({10000, 1});

// Loading a scene of N objects against parsing its file, alternating.
void BM_LoadScene(benchmark::State& state) {
  const std::string name = Assets().WriteScene(static_cast<int>(state.range(0)));
  // The same file that the engine loads by name, so both sides read identical text.
  const std::string path = (Assets().dir / "scenes" / (name + ".json")).string();
  engine::Engine headless(std::make_unique<engine::HeadlessBackend>());
  engine::Runtime& runtime = headless.runtime();
  bench::PairedTimer timer(state);
  for (auto _ : state) {
    timer.Ours([&] { runtime.LoadSceneImmediately(name); });
    timer.Baseline([&] { benchmark::DoNotOptimize(engine::ReadJsonFile(path)); });
  }
  timer.Report(state);
}
BENCHMARK(BM_LoadScene)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
