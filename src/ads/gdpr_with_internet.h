#pragma once
// The network notice: stays up across scene loads until the device has been online once.
#include "platform/behaviour.h"

class GdprWithInternet : public engine::Behaviour {
 public:
  static constexpr const char* kOnceInternetKey = "onceInternet";

  void Awake() override;
  void Update() override;

  bool isInternet();
  void CalledAGainToInilization();

 private:
  bool reportedOffline_ = false;  // the current spell without a network has been logged
};
