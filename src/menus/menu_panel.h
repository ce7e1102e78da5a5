#pragma once
// Lets a menu button open or close a panel (help, exit dialogue, purchase message) without a
// controller operation of its own.
#include "platform/behaviour.h"

class MenuPanel : public engine::Behaviour {
 public:
  void Open() { gameObject().SetActive(true); }
  void Close() { gameObject().SetActive(false); }
};
