#pragma once
// A ride zone's parking meter shown on the zone itself, for a player who watches the road and
// not the HUD: the bar grows with the meter while the player's car stands in this zone, and
// stays full once the zone is done. The bar is a child with a MeshRenderer, stretched along z
// from the zone's entry side. The zone's beacon, a pole in its middle, is not drawn while the
// car stands there: it stood through the car and across the follow camera's view of it.
#include "platform/behaviour.h"
#include "platform/math.h"

class ZoneMeterMarker : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> bar;  // the fill bar; its x and y scale are kept
  engine::Ref<engine::GameObject> beacon;  // optional; a child with a MeshRenderer
  float length = 9;                     // metres of a full meter
  engine::Color emptyColor{1, 0.75f, 0.1f, 1};
  engine::Color fullColor{0.2f, 0.9f, 0.3f, 1};

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
  void LateUpdate() override;

  float shown() const { return shown_; }  // the share of the meter the bar shows

 private:
  int carColliders_ = 0;  // a car may bring several colliders into the zone
  float shown_ = -1;
};

void RegisterZoneMeterMarkerType();
