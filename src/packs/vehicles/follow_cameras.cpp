/*
 * Moves the camera after the frame's updates, either trailing a target from behind or easing onto
 * a view transform. Both cameras share FollowFromBehind; the vehicle camera also falls back to it
 * when the current view is -1, out of range or gone.
 */
#include "packs/vehicles/follow_cameras.h"

#include <algorithm>
#include <cmath>

#include "platform/input.h"
#include "platform/time.h"

namespace vehicles {

namespace {
void FollowFromBehind(engine::Transform& camera, const engine::Transform& target, float distance,
                      float height, float smoothing) {
  engine::Vec3 back = -target.forward();
  back.y = 0;
  // A target facing straight up or down has no flat direction, and normalizing a zero vector would
  // give no usable position.
  if (glm::length(back) < 1e-4f) back = {0, 0, -1};
  const engine::Vec3 wanted = target.position() + glm::normalize(back) * distance + engine::Vec3{0, height, 0};
  // Covers a share of the gap each frame: smoothing 6 at 0.02 s closes 12%. The cap at 1 prevents
  // overshoot on long frames.
  const float blend = smoothing <= 0 ? 1.0f : std::min(1.0f, smoothing * engine::Time::deltaTime());
  camera.set_position(camera.position() + (wanted - camera.position()) * blend);
  camera.LookAt(target.position() + engine::Vec3{0, 1, 0});
}
}  // namespace

void CharacterFollowCamera::LateUpdate() {
  if (target) FollowFromBehind(transform(), *target, distance, height, smoothing);
}

void VehicleFollowCamera::SetCameraViews(std::vector<engine::Ref<engine::Transform>> views) {
  cameraViews = std::move(views);
  // With preferredView 1, two views start in view 1, while a single view starts behind.
  currentView = preferredView < static_cast<int>(cameraViews.size()) ? std::max(preferredView, -1) : -1;
}

void VehicleFollowCamera::NextView() {
  const int count = static_cast<int>(cameraViews.size());
  // With two views the index runs -1, 0, 1, then back to -1.
  currentView = currentView + 1 >= count ? -1 : currentView + 1;
  viewEase_ = 0;
}

void VehicleFollowCamera::LateUpdate() {
  if (engine::Input::GetKeyDown(engine::KeyCode::C)) NextView();
  if (currentView >= 0 && currentView < static_cast<int>(cameraViews.size())) {
    if (engine::Transform* view = cameraViews[currentView].get()) {
      viewEase_ = std::min(1.0f, viewEase_ + engine::Time::deltaTime() / viewEaseSeconds);
      // Smoothstep: 0.1 s into the 0.4 s ease gives 0.25, hence t = 0.156. As t is a share of the
      // gap still left, the camera lands exactly on the view at t = 1 and then moves with it.
      const float t = viewEase_ * viewEase_ * (3 - 2 * viewEase_);
      engine::Transform& camera = transform();
      camera.SetPositionAndRotation(camera.position() + (view->position() - camera.position()) * t,
                                    engine::math::Slerp(camera.rotation(), view->rotation(), t));
      return;
    }
  }
  if (target) FollowFromBehind(transform(), *target, distance, height, smoothing);
}

}  // namespace vehicles
