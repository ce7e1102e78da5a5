/*
 * Walks a level through its Instruction panels, with nextMsg marking that a step is on show and x
 * holding that step's number, counted from 1. Start opens the first step. ShowInstruction closes
 * the current one and starts NextMessage, which after the pause either opens the next step or
 * reports the task to GameManager.
 */
#include "presentation/game_tutorial.h"

#include <spdlog/fmt/fmt.h>

#include "gameplay/krt_game_controller.h"
#include "platform/log.h"
#include "platform/registry.h"
#include "platform/time.h"
#include "platform/transform.h"
#include "state/game_manager.h"

namespace {
std::string PathOf(const engine::GameObject& object) {
  std::string path = object.name();
  // Puts each ancestor's name in front while climbing, so the path reads from the root down, as in
  // "Level/Canvas/Tips".
  for (const engine::Transform* up = object.transform().parent(); up; up = up->parent()) {
    path = up->gameObject().name() + "/" + path;
  }
  return path;
}
}  // namespace

void GameTutorial::Start() {
  // Without panels the level would wait for a task that can never be done.
  if (Instruction.empty()) {
    engine::log::Error(fmt::format("GameTutorial on \"{}\" has no Instruction panels; the tutorial does not run",
                                   PathOf(gameObject())));
    return;
  }
  engine::SetActive(MsgPanel, true);
  engine::SetActive(Instruction[0], true);
  nextMsg = true;
  // With the default x of 0 this makes step 1 current, matching Instruction[0].
  x += 1;
}

void GameTutorial::OnDisable() {
  // Between steps the panels are already hidden, so there is nothing to put away.
  if (!nextMsg) return;
  nextMsg = false;
  engine::SetActive(MsgPanel, false);
  // x is also a registered field, so its range is checked before it serves as an index.
  if (x >= 1 && x <= static_cast<int>(Instruction.size())) {
    engine::SetActive(Instruction[static_cast<size_t>(x - 1)], false);
  }
}

void GameTutorial::ShowInstruction(int count) {
  // With three panels and x at 2, only count 2 passes; a second tap on the same step finds nextMsg
  // false.
  if (!nextMsg || count != x || count < 1 || count > static_cast<int>(Instruction.size())) return;
  // Under the pause panel a tip waits: setting the time scale below would run the level on.
  const KRT_GameController* controller = KRT_GameController::instance.get();
  if (controller && controller->Paused()) return;
  x = count + 1;
  engine::Time::set_timeScale(1);  // the wait below runs in scaled time
  engine::SetActive(MsgPanel, false);
  engine::SetActive(Instruction[static_cast<size_t>(count - 1)], false);
  nextMsg = false;
  StartSequence(NextMessage(count));
}

engine::Sequence GameTutorial::NextMessage(int count) {
  co_await engine::WaitForSeconds{kNextMessageSeconds};
  // The finished step's number is also the index of the next panel: count 1 opens Instruction[1],
  // while count 3 of 3 ends the tutorial.
  if (count == static_cast<int>(Instruction.size())) {
    GameManager::Instance().TaskComplete();
    co_return;
  }
  engine::SetActive(MsgPanel, true);
  engine::SetActive(Instruction[static_cast<size_t>(count)], true);
  nextMsg = true;
}

void RegisterTutorialTypes() {
  engine::RegisterComponent<GameTutorial>("GameTutorial")
      .Field("Instruction", &GameTutorial::Instruction)
      .Field("MsgPanel", &GameTutorial::MsgPanel)
      .Field("nextMsg", &GameTutorial::nextMsg)
      .Field("x", &GameTutorial::x)
      .Op("ShowInstruction", &GameTutorial::ShowInstruction);
}
