/*
 * Gives each test an engine on a headless backend whose data and config live in a temporary
 * folder. The constructor redirects the paths and resets shared state, StartRuntime picks the
 * assets folder and builds the engine, and Frames and Seconds then advance it by hand. Frames
 * needs a started engine.
 */
#include "support/engine_fixture.h"

#include <cstdlib>
#include <fstream>

namespace testing_support {

EngineTest::EngineTest() {
  engine::log::SetConsoleOutput(false);
  engine::Paths::SetDataDir(temp_.str() + "/data");
  engine::Paths::SetConfigDir(temp_.str() + "/config");
  assetsDir_ = temp_.str() + "/assets";
  engine::Application::ResetForTests();
  engine::Input::ResetForTests();
  engine::Random::Seed(1);
  // Comes after the path changes, so preferences are read from the temporary folder.
  engine::Prefs::Reload();
}

EngineTest::~EngineTest() {
  // The engine goes first, while the paths still point at the test's folders.
  engine_.reset();
  engine::Paths::ResetForTests();
  engine::Prefs::Reload();
  engine::Settings::Reload();
  engine::log::SetConsoleOutput(true);
}

engine::Runtime& EngineTest::StartRuntime(bool useTestAssets, engine::RuntimeOptions options) {
  useTestAssets_ = useTestAssets;
  options_ = options;
  if (useTestAssets) {
    // Fills in an empty scene list only if the test wrote no project of its own.
    if (!std::filesystem::exists(assetsDir_ + "/project.json")) WriteProject({});
    // The game's settings, unless the test wrote its own.
    if (!std::filesystem::exists(assetsDir_ + "/settings.json")) {
      std::filesystem::copy_file(std::string(CURBSIDE_ASSETS_DIR) + "/settings.json",
                                 assetsDir_ + "/settings.json");
    }
    engine::Paths::SetAssetsDir(assetsDir_);
  } else {
    engine::Paths::SetAssetsDir("");
  }
  engine::Settings::Reload();
  engine_ = std::make_unique<engine::Engine>(std::make_unique<engine::HeadlessBackend>(), options);
  return engine_->runtime();
}

void EngineTest::WriteProject(std::initializer_list<std::string> scenes) const {
  engine::Json list = engine::Json::array();
  for (const std::string& scene : scenes) list.push_back(scene);
  temp_.Write("assets/project.json", engine::Json{{"scenes", list}}.dump());
}

void EngineTest::WriteScene(const std::string& name, const engine::Json& objects) const {
  temp_.Write("assets/scenes/" + name + ".json", engine::Json{{"objects", objects}}.dump(2));
}

void EngineTest::WritePrefab(const std::string& name, const engine::Json& entry) const {
  temp_.Write("assets/prefabs/" + name + ".json", entry.dump(2));
}

void EngineTest::Frames(int count, float deltaTime) {
  for (int i = 0; i < count; ++i) engine_->runtime().RunFrame(deltaTime);
}

void EngineTest::Seconds(float seconds, float deltaTime) {
  // Adding 0.5 rounds to the nearest frame, so a quotient of 89.99 for 1.5 s still gives 90.
  const int count = static_cast<int>(seconds / deltaTime + 0.5f);
  Frames(count, deltaTime);
}

void EngineTest::Restart() {
  engine_.reset();
  engine::Prefs::Reload();
  StartRuntime(useTestAssets_, options_);
}

}  // namespace testing_support
