#pragma once
// On a panel during whose display an MREC ad takes the top banner's place.
#include "platform/behaviour.h"

class MrecControl : public engine::Behaviour {
 public:
  void OnEnable() override;
  void OnDisable() override;
};
