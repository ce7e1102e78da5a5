// Loading the largest shipped scene (build, wake and enable every object, through the game's
// own types) against reading and parsing its file and the templates it names, alternating in
// one loop.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <set>

#include "engine/backend/headless_backend.h"
#include "engine/engine.h"
#include "game/game_module.h"
#include "platform/json.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "support/paired_timer.h"

namespace {

// Picks by size in bytes, not by number of objects. Other extensions are skipped, the first of two
// equal sizes is kept, and the path is empty when no scene file is found.
std::filesystem::path LargestScene(const std::filesystem::path& assets) {
  std::filesystem::path largest;
  std::uintmax_t size = 0;
  for (const auto& entry : std::filesystem::directory_iterator(assets / "scenes")) {
    if (entry.path().extension() == ".json" && entry.file_size() > size) {
      size = entry.file_size();
      largest = entry.path();
    }
  }
  return largest;
}

// Walks the whole JSON tree and gathers each string under a "prefab" key, at whatever depth. The
// set keeps a template used many times to one entry. Templates named inside other templates are
// not followed, as only the scene's own JSON is walked.
void CollectPrefabs(const engine::Json& value, std::set<std::string>& names) {
  if (value.is_object()) {
    if (value.contains("prefab") && value["prefab"].is_string()) names.insert(value["prefab"].get<std::string>());
    for (const auto& item : value.items()) CollectPrefabs(item.value(), names);
  } else if (value.is_array()) {
    for (const engine::Json& item : value) CollectPrefabs(item, names);
  }
}

void BM_LoadLargestScene(benchmark::State& state) {
  engine::log::SetConsoleOutput(false);
  const std::filesystem::path assets = CURBSIDE_ASSETS_DIR;
  // Data and config folders point here, apart from the player's own.
  const auto scratch = std::filesystem::temp_directory_path() / "curbside-bench-scene-load";
  std::filesystem::create_directories(scratch);
  engine::Paths::SetAssetsDir(assets.string());
  engine::Paths::SetDataDir(scratch.string());
  engine::Paths::SetConfigDir(scratch.string());
  const std::filesystem::path scene = LargestScene(assets);
  std::set<std::string> prefabs;
  CollectPrefabs(*engine::ReadJsonFile(scene.string()), prefabs);
  // The list is built before timing starts, so the baseline pays only for reading and parsing
  // these files.
  std::vector<std::string> files{scene.string()};
  for (const std::string& name : prefabs) files.push_back((assets / "prefabs" / (name + ".json")).string());

  engine::Engine headless(std::make_unique<engine::HeadlessBackend>());
  game::RegisterTypes();
  game::ResetForNewRun();
  // The scene name is the file name without its extension: "GamePlay.json" loads as "GamePlay".
  const std::string name = scene.stem().string();
  bench::PairedTimer timer(state);
  for (auto _ : state) {
    timer.Ours([&] { headless.runtime().LoadSceneImmediately(name); });
    timer.Baseline([&] {
      for (const std::string& file : files) benchmark::DoNotOptimize(engine::ReadJsonFile(file));
    });
  }
  timer.Report(state);
  // The scene is chosen by size, so the label tells which one the figures belong to.
  state.SetLabel(name);
}
BENCHMARK(BM_LoadLargestScene)->Unit(benchmark::kMillisecond);

}  // namespace
