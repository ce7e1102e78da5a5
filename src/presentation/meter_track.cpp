/*
 * Enables or disables its own object's image on each late update, following the fill amount of
 * another image.
 */
#include "presentation/meter_track.h"

#include "platform/registry.h"

void MeterTrack::LateUpdate() {
  auto* track = gameObject().GetComponent<engine::Image>();
  if (!track) return;
  const engine::Image* fill = Fill.get();
  // A missing fill hides the track too; the null test must precede the read.
  track->set_enabled(fill && fill->fillAmount() > 0);
}

void RegisterMeterTrackType() {
  engine::RegisterComponent<MeterTrack>("MeterTrack").Field("Fill", &MeterTrack::Fill);
}
