#pragma once
// Types the current instruction into the phone panel's message, one character at a time,
// each time the panel is shown, then reveals the panel's accept control. The first showing
// takes the text from the level data, every later one from the on-screen instruction.
#include <string>

#include "platform/assets.h"
#include "platform/behaviour.h"
#include "platform/sequence.h"

class TextTyper : public engine::Behaviour {
 public:
  bool isdoneonce = false;
  float letterPause = 0.2f;      // game seconds after each character
  engine::AudioClip typeSound1;  // only whether both are assigned matters: a frame more per character
  engine::AudioClip typeSound2;
  std::string message;

  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Sequence TypeText();
};

void RegisterTextTyperType();
