// The world's costs: loading the largest gameplay scene (which builds the city from its map)
// against parsing its files, and headless play of the busiest city level with its traffic.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/backend/headless_backend.h"
#include "engine/engine.h"
#include "game/game_module.h"
#include "gameplay/krt_game_controller.h"
#include "gameplay/world/traffic_system.h"
#include "packs/vehicles/input_controller.h"
#include "platform/files.h"
#include "platform/json.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "state/game_manager.h"

namespace {

// The game's own assets for one benchmark; the folder set before comes back afterwards.
class GameAssets {
 public:
  GameAssets() : previous_(engine::Paths::AssetsDir()) {
    engine::log::SetConsoleOutput(false);
    engine::Paths::SetAssetsDir(CURBSIDE_ASSETS_DIR);
  }
  ~GameAssets() { engine::Paths::SetAssetsDir(previous_); }

 private:
  std::string previous_;
};

constexpr const char* kLargest = "GamePlayNight";
constexpr int kBusiestCityLevel = 15;

void BM_LoadLargestGameplayScene(benchmark::State& state) {
  GameAssets assets;
  engine::Engine headless(std::make_unique<engine::HeadlessBackend>());
  game::RegisterTypes();
  GameManager::Instance().CurrentLevel = kBusiestCityLevel;
  for (auto _ : state) headless.runtime().LoadSceneImmediately(kLargest);
  game::ResetForNewRun();
}
BENCHMARK(BM_LoadLargestGameplayScene)->Unit(benchmark::kMillisecond);

// The city alone: meshes, colliders and lanes from its map, as the scene start builds it.
void BM_BuildCity(benchmark::State& state) {
  GameAssets assets;
  engine::Engine headless(std::make_unique<engine::HeadlessBackend>());
  game::RegisterTypes();
  for (auto _ : state) {
    state.PauseTiming();
    headless.runtime().LoadSceneImmediately("Boot");
    engine::GameObject* city = engine::CreateGameObject("City");
    city->SetActive(false);
    city->AddComponent<world::RoadNetwork>()->map = "city";
    state.ResumeTiming();
    city->SetActive(true);
    city->GetComponent<world::RoadNetwork>()->Build();
  }
}
BENCHMARK(BM_BuildCity)->Unit(benchmark::kMillisecond);

// The files that load reads, each once: the scene, the city map it builds and the templates
// it copies.
void BM_ParseLargestGameplaySceneFiles(benchmark::State& state) {
  std::vector<std::string> texts;
  for (const char* file :
       {"/maps/city.json", "/prefabs/CarPlayer.json", "/prefabs/CarPlayer4Door.json", "/prefabs/Passenger.json"}) {
    if (auto text = engine::files::ReadAllText(std::string(CURBSIDE_ASSETS_DIR) + file)) texts.push_back(*text);
  }
  texts.push_back(*engine::files::ReadAllText(std::string(CURBSIDE_ASSETS_DIR) + "/scenes/" + kLargest + ".json"));
  for (auto _ : state) {
    for (const std::string& text : texts) benchmark::DoNotOptimize(engine::Json::parse(text));
  }
}
BENCHMARK(BM_ParseLargestGameplaySceneFiles)->Unit(benchmark::kMillisecond);

// Simulated seconds per wall second ("sim_x"), frames of 1/60 s.
void BM_PlayBusiestCityLevel(benchmark::State& state) {
  GameAssets assets;
  engine::Engine headless(std::make_unique<engine::HeadlessBackend>());
  game::RegisterTypes();
  GameManager::Instance().CurrentLevel = kBusiestCityLevel;
  engine::Runtime& runtime = headless.runtime();
  runtime.LoadSceneImmediately("GamePlay");
  runtime.RunFrame(1.0f / 60);
  // The character gets into the car, which begins the level; then the player drives.
  vehicles::InputController::instance->GetIn();
  for (int i = 0; i < 600 && KRT_GameController::instance->FinishCount == 0; ++i) runtime.RunFrame(1.0f / 60);
  const auto* traffic = engine::FindObjectOfType<world::TrafficSystem>();
  KRT_GameController::instance->TimerPaused = true;  // no time-out: the level keeps running
  for (auto _ : state) runtime.RunFrame(1.0f / 60);
  if (runtime.timeScale() != 1 || KRT_GameController::instance->FinishCount == 0) {
    state.SkipWithError("the level did not run to the end of the measurement");
  }
  state.counters["cars"] = traffic ? traffic->CarCount() : 0;
  state.counters["sim_x"] =
      benchmark::Counter(static_cast<double>(state.iterations()) / 60.0, benchmark::Counter::kIsRate);
  game::ResetForNewRun();
}
BENCHMARK(BM_PlayBusiestCityLevel)->Iterations(30000);  // 500 simulated seconds

}  // namespace
