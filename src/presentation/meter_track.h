#pragma once
// The dark track behind the parking meter's fill: drawn only while the meter holds something,
// so levels without a zone, and a zone not yet being filled, show no empty bar on screen.
#include "platform/behaviour.h"
#include "platform/ui.h"

class MeterTrack : public engine::Behaviour {
 public:
  engine::Ref<engine::Image> Fill;  // the meter's fill image

  void LateUpdate() override;
};

void RegisterMeterTrackType();
