#pragma once
// Minimap: a view on the screen and the items that put an icon on it. Each item creates its
// icon object under the view when it starts and keeps it; the game may show or hide that
// icon on its own. Hiding or showing the item hides or shows its icon; destroying the item
// destroys the icon.
#include "platform/assets.h"
#include "platform/behaviour.h"
#include "platform/math.h"
#include "platform/object.h"

namespace minimap {

class MinimapView final : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> target;  // the map is centred on it; none centres on the origin
  float worldRadius = 100;                // world units from the centre to the map's edge
  float mapRadius = 100;                  // canvas units from the centre to the edge
  bool rotateWithTarget = false;          // turn the map so the target faces up
  bool squareEdge = false;                // a square map: far points held inside its square, not its circle

  // Canvas offset from the map's centre for a world point, held inside the map's edge.
  engine::Vec2 ToMap(const engine::Vec3& world) const;
};

class MinimapItem final : public engine::Behaviour {
 public:
  engine::Sprite icon;
  engine::Color color = engine::Color::White();
  float size = 16;  // canvas units
  // The map to draw on; none takes the first one in the scene when the item starts.
  engine::Ref<MinimapView> view;

  // The icon made on the map, or none before the item started or without a map.
  engine::GameObject* iconObject() const { return iconObject_.get(); }

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void CreateIcon();
  engine::Ref<engine::GameObject> iconObject_;
};

}  // namespace minimap

namespace packs {
void RegisterMinimapTypes();
}  // namespace packs
