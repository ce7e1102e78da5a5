/*
 * Runs the asset checks and reports what they find. RunValidate sets the folder, calls
 * ValidateAssets and turns its faults into lines and an exit code. ValidateAssets checks the build
 * list and templates in one engine, then loads the scenes one at a time, gathering playable levels
 * and level buttons on the way, and compares the two after the loop. One Faults object passes
 * through the steps, so faults come out in the order of the checks.
 */
#include <spdlog/fmt/fmt.h>
#include <algorithm>
#include <ostream>

#include "engine/backend/headless_backend.h"
#include "engine/engine.h"
#include "game/game_module.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "validate/checks.h"

namespace validate {

std::vector<Fault> ValidateAssets() {
  Faults faults;
  // The caller's setting is kept here and put back before returning.
  const bool console = engine::log::ConsoleOutput();
  engine::log::SetConsoleOutput(false);  // loader lines come back as faults
  const Media media = ReadMedia(faults);
  PlayableLevels playable;
  std::vector<LevelButton> buttons;
  {
    engine::Engine engine(std::make_unique<engine::HeadlessBackend>());
    game::RegisterTypes();
    CheckBuildList(engine.runtime(), faults);
    CheckTemplates(engine.runtime(), faults);
  }
  // Each scene in a runtime of its own, as when it is played: its paths resolve within it.
  for (const std::string& name : SceneNames()) {
    engine::Engine engine(std::make_unique<engine::HeadlessBackend>());
    game::RegisterTypes();
    LoadedScene scene = LoadScene(engine.runtime(), name, faults);
    const auto& list = engine.runtime().buildList();
    scene.inBuildList = std::find(list.begin(), list.end(), name) != list.end();
    CheckAssetNames(scene, media, faults);
    CheckLevelRecords(scene, faults, playable);
    CollectLevelButtons(scene, buttons);
  }
  // Has to wait for the loop to end: only then are both lists complete across scenes.
  CheckLevelButtons(buttons, playable, faults);
  CheckMaps(faults);
  engine::log::SetConsoleOutput(console);
  return faults.list();
}

int RunValidate(const std::string& assetsDir, std::ostream& out) {
  // An empty name keeps the assets folder the engine already has.
  if (!assetsDir.empty()) engine::Paths::SetAssetsDir(assetsDir);
  const std::vector<Fault> faults = ValidateAssets();
  for (const Fault& fault : faults) out << fmt::format("{}: {}: {}\n", fault.file, fault.path, fault.problem);
  out << (faults.empty() ? std::string("validate: no faults\n") : fmt::format("validate: {} faults\n", faults.size()));
  return faults.empty() ? 0 : 1;
}

}  // namespace validate
