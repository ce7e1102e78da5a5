// Script commands that drive a level's outcome through the game-state singleton, and the
// game's state report.
#include <algorithm>
#include <cstdint>
#include <spdlog/fmt/fmt.h>

#include "gameplay/krt_game_controller.h"
#include "menus/krt_player_selection.h"
#include "runner/command_table.h"
#include "runner/numbers.h"
#include "runner/session.h"
#include "state/game_manager.h"
#include "state/game_state_dump.h"

namespace runner {

bool TaskCommand(Session&, const Args&, std::string&) {
  GameManager::Instance().TaskComplete();
  return true;
}

bool LoseCommand(Session&, const Args& args, std::string& error) {
  long long reason = 0;
  if (!args.empty() && (!ParseInteger(args[0], reason) || reason < INT32_MIN || reason > INT32_MAX)) {
    error = fmt::format("expected a reason index, got \"{}\"", args[0]);
    return false;
  }
  GameManager::Instance().GameLoose(static_cast<int>(reason));
  return true;
}

namespace {
// The store cannot list its keys; the vehicle names come from the vehicle selection, when one
// is loaded, so its purchase keys show too.
std::vector<std::string> KnownVehicleNames() {
  std::vector<std::string> names;
  for (const KRT_PlayerSelection* selection : engine::FindObjectsOfType<KRT_PlayerSelection>(true)) {
    for (const PlayerAttributes& player : selection->Players) {
      if (std::find(names.begin(), names.end(), player.Name) == names.end()) names.push_back(player.Name);
    }
  }
  return names;
}
}  // namespace

std::string GameReport(Session&) {
  engine::Json report = DumpGameState(KnownVehicleNames());
  KRT_GameController* controller = KRT_GameController::instance.get();
  if (!controller) controller = KRT_GameController::Instance.get();
  if (controller) {
    report["KRT_GameController"] = {{"currentLevel", controller->currentLevel},
                                    {"LevelTime", controller->LevelTime},
                                    {"FinishCount", controller->FinishCount},
                                    {"ObjectivesLeft", controller->ObjectivesLeft},
                                    {"TimerPaused", controller->TimerPaused},
                                    {"time", controller->TimeText()}};
  }
  return report.dump(2);
}

}  // namespace runner
