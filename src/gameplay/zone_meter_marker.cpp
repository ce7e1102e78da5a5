/*
 * Counts the vehicle colliders inside the zone's trigger and, late in each frame, turns the shared
 * HUD fill into the length and colour of this zone's own bar. The trigger callbacks touch only the
 * counter; LateUpdate reads it to decide whether the HUD value belongs to this zone.
 */
#include "gameplay/zone_meter_marker.h"

#include <algorithm>

#include "gameplay/game_objects.h"
#include "gameplay/parking.h"
#include "platform/physics.h"
#include "platform/registry.h"
#include "platform/rendering.h"
#include "platform/ui.h"

void ZoneMeterMarker::OnTriggerEnter(engine::Collider& other) {
  if (other.CompareTag("Vehicle")) ++carColliders_;
}

void ZoneMeterMarker::OnTriggerExit(engine::Collider& other) {
  // The floor of zero matters: an exit whose enter was never counted would leave -1, and the next
  // car would then raise the count only to 0 and seem absent.
  if (other.CompareTag("Vehicle")) carColliders_ = std::max(carColliders_ - 1, 0);
}

void ZoneMeterMarker::LateUpdate() {
  // The meter is one HUD image that every zone fills; only the zone holding the car owns it.
  float value = 0;
  const auto* zone = GetComponent<Parking>();
  const GameObjects* registry = GameObjects::Instance.get();
  if (zone && zone->once) {
    value = 1;
  } else if (carColliders_ > 0 && registry && registry->ParkingFill) {
    value = std::clamp(registry->ParkingFill->fillAmount(), 0.0f, 1.0f);
  }
  if (engine::GameObject* pole = beacon.get()) {
    // Done before the early return below, so the beacon still follows the car when the bar is
    // missing or its value has not changed.
    if (auto* renderer = pole->GetComponent<engine::MeshRenderer>()) renderer->set_enabled(carColliders_ == 0);
  }
  engine::GameObject* object = bar.get();
  // shown_ starts at -1, outside the 0 to 1 range, so the first frame with a bar is drawn even at
  // value 0.
  if (!object || value == shown_) return;
  shown_ = value;
  engine::Transform& t = object->transform();
  const float span = std::max(length, 0.0f);
  const engine::Vec3 scale = t.localScale();
  const engine::Vec3 position = t.localPosition();
  t.set_localScale({scale.x, scale.y, std::max(value * span, 0.01f)});
  // Moving the centre keeps the entry end fixed. With length 9 and value 0.5, a unit mesh centred
  // on its origin is 4.5 long at z -2.25, so it runs from -4.5 to 0.
  t.set_localPosition({position.x, position.y, -span / 2 + value * span / 2});
  if (auto* renderer = object->GetComponent<engine::MeshRenderer>()) {
    renderer->set_enabled(value > 0);
    const auto mix = [value](float a, float b) { return a + (b - a) * value; };
    renderer->material.color = {mix(emptyColor.r, fullColor.r), mix(emptyColor.g, fullColor.g),
                                mix(emptyColor.b, fullColor.b), mix(emptyColor.a, fullColor.a)};
    renderer->material.emissive = {renderer->material.color.r * 0.35f, renderer->material.color.g * 0.35f,
                                   renderer->material.color.b * 0.35f, 1};
  }
}

void RegisterZoneMeterMarkerType() {
  engine::RegisterComponent<ZoneMeterMarker>("ZoneMeterMarker")
      .Field("bar", &ZoneMeterMarker::bar)
      .Field("beacon", &ZoneMeterMarker::beacon)
      .Field("length", &ZoneMeterMarker::length)
      .Field("emptyColor", &ZoneMeterMarker::emptyColor)
      .Field("fullColor", &ZoneMeterMarker::fullColor);
}
