/*
 * Projects world positions onto a flat map and keeps an icon at each item's projected spot. An
 * item builds its icon under a view when it starts, then LateUpdate moves it to wherever the
 * view's ToMap puts the item. The item's other callbacks reach the icon through a reference that
 * may be empty, so they check it first.
 */
#include "packs/minimap/minimap.h"

#include <spdlog/fmt/fmt.h>

#include <cmath>

#include "platform/log.h"
#include "platform/registry.h"
#include "platform/transform.h"
#include "platform/ui.h"

namespace minimap {

engine::Vec2 MinimapView::ToMap(const engine::Vec3& world) const {
  engine::Vec3 centre{0, 0, 0};
  float yaw = 0;
  if (engine::Transform* followed = target.get()) {
    centre = followed->position();
    if (rotateWithTarget) yaw = followed->eulerAngles().y;
  }
  // Ground plane: x to the right, z up the map.
  engine::Vec2 offset{world.x - centre.x, world.z - centre.z};
  // Turns offsets against the target's yaw: at yaw 90, (10, 0) becomes (0, 10), straight up the
  // map.
  if (yaw != 0) {
    const float radians = glm::radians(yaw);
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    offset = {offset.x * c - offset.y * s, offset.x * s + offset.y * c};
  }
  // A worldRadius of 0 or less gives scale 0, which puts every icon at the centre instead of
  // dividing by zero.
  const float scale = worldRadius > 0 ? mapRadius / worldRadius : 0;
  engine::Vec2 onMap = offset * scale;
  // Each axis is clamped separately, so (150, 50) with mapRadius 100 becomes (100, 50) and its
  // direction changes.
  if (squareEdge) return glm::clamp(onMap, engine::Vec2{-mapRadius, -mapRadius}, engine::Vec2{mapRadius, mapRadius});
  const float length = glm::length(onMap);
  // Shortening the whole vector keeps its direction: (120, 160) with mapRadius 100 becomes (60,
  // 80).
  if (length > mapRadius && length > 0) onMap *= mapRadius / length;
  return onMap;
}

void MinimapItem::CreateIcon() {
  if (!view) view = engine::FindObjectOfType<MinimapView>(true);
  if (!view) {
    engine::log::Warning(fmt::format("MinimapItem on \"{}\": no minimap in the scene; no icon",
                                     gameObject().name()));
    return;
  }
  engine::GameObject* object =
      engine::CreateGameObject(gameObject().name() + " Icon", &view->transform());
  auto* layout = object->AddComponent<engine::RectLayout>();
  layout->size = {size, size};
  auto* image = object->AddComponent<engine::Image>();
  image->sprite = icon;
  image->color = color;
  iconObject_ = object;
  // Positions the new icon at once; iconObject_ must already be set, or this call returns early.
  LateUpdate();
}

void MinimapItem::Start() {
  CreateIcon();
}

void MinimapItem::OnEnable() {
  if (engine::GameObject* shown = iconObject_.get()) shown->SetActive(true);
}

void MinimapItem::OnDisable() {
  if (engine::GameObject* shown = iconObject_.get()) shown->SetActive(false);
}

void MinimapItem::LateUpdate() {
  engine::GameObject* shown = iconObject_.get();
  if (!shown || !view) return;
  if (auto* layout = shown->GetComponent<engine::RectLayout>()) {
    layout->position = view->ToMap(transform().position());
  }
}

void MinimapItem::OnDestroy() {
  // The icon's parent is the view, not this item, so it is destroyed explicitly.
  if (engine::GameObject* shown = iconObject_.get()) engine::Destroy(shown);
}

}  // namespace minimap

namespace packs {
void RegisterMinimapTypes() {
  engine::RegisterComponent<minimap::MinimapView>("MinimapView")
      .Field("target", &minimap::MinimapView::target)
      .Field("worldRadius", &minimap::MinimapView::worldRadius)
      .Field("mapRadius", &minimap::MinimapView::mapRadius)
      .Field("rotateWithTarget", &minimap::MinimapView::rotateWithTarget)
      .Field("squareEdge", &minimap::MinimapView::squareEdge);
  engine::RegisterComponent<minimap::MinimapItem>("MinimapItem")
      .Field("icon", &minimap::MinimapItem::icon)
      .Field("color", &minimap::MinimapItem::color)
      .Field("size", &minimap::MinimapItem::size)
      .Field("view", &minimap::MinimapItem::view);
}
}  // namespace packs
