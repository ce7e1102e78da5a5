// The scene and template loader, with every game type registered and the shipped templates
// at hand: any bytes as a scene file load, or are reported, without a crash.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/backend/headless_backend.h"
#include "engine/engine.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "game/game_module.h"

namespace {
// Never destroyed: the engine's own tables may be gone by the time static objects are.
engine::Runtime& Setup() {
  static engine::Runtime* runtime = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "curbside-fuzz-scene-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    const std::filesystem::path shipped = CURBSIDE_ASSETS_DIR;
    std::filesystem::copy(shipped / "prefabs", std::filesystem::path(pattern) / "prefabs",
                          std::filesystem::copy_options::recursive);
    std::filesystem::create_directories(std::filesystem::path(pattern) / "scenes");
    std::ofstream(pattern + "/project.json") << R"({"scenes": ["Fuzz"]})";
    engine::log::SetConsoleOutput(false);
    engine::Paths::SetAssetsDir(pattern);
    engine::Paths::SetDataDir(pattern + "/data");
    engine::Paths::SetConfigDir(pattern + "/config");
    auto* made = new engine::Engine(std::make_unique<engine::HeadlessBackend>());
    game::RegisterTypes();
    return &made->runtime();
  }();
  return *runtime;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  engine::Runtime& runtime = Setup();
  std::ofstream(engine::Paths::AssetsDir() + "/scenes/Fuzz.json", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), size);
  runtime.LoadSceneImmediately("Fuzz");
  return 0;
}
