#pragma once
// Steps the player through instruction panels: each acknowledged step hides its panel and,
// 3 seconds later, shows the next; after the last one a task of the level counts as done.
#include <cstdint>
#include <vector>

#include "platform/behaviour.h"
#include "platform/sequence.h"

class GameTutorial : public engine::Behaviour {
 public:
  static constexpr float kNextMessageSeconds = 3;

  std::vector<engine::Ref<engine::GameObject>> Instruction;
  engine::Ref<engine::GameObject> MsgPanel;
  bool nextMsg = false;
  int32_t x = 0;

  void Start() override;
  // Put away (its level over, or its task done some other way): the step showing goes too.
  void OnDisable() override;
  // Acknowledges step `count` (from 1); any other step, or a call between steps, does nothing.
  void ShowInstruction(int count);
  engine::Sequence NextMessage(int count);
};

void RegisterTutorialTypes();
