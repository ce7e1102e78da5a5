/*
 * Flattens the object tree into screen rectangles and answers pointer hits from that same list.
 * Rectangles nest in canvas units with y up, and each is flipped to pixels only when an item is
 * made. An object's own items come before its children's, so list order is drawing order and hit
 * tests read it backwards. Hover and pressed looks need a second pass, since the topmost button is
 * known only when the list is complete.
 */
#include "engine/render/ui_draw_list.h"

#include <algorithm>

#include "engine/core/runtime.h"
#include "platform/transform.h"

namespace engine {

namespace {

// Canvas units, y up from the bottom-left corner of the screen.
struct CanvasRect {
  Vec2 min{0, 0};
  Vec2 size{0, 0};
};

// A 1920x1080 screen has scale 1.5 and a canvas of 1280x720; a 1000x1000 one has scale 0.78125 and
// a canvas of 1280x1280, so the canvas can be taller than the reference.
CanvasRect ScreenCanvas(Vec2 screenSize) {
  const float scale = UiScale(screenSize);
  return {{0, 0}, screenSize / scale};
}

CanvasRect Place(const CanvasRect& parent, const RectLayout* layout) {
  if (!layout) return parent;
  // The anchor is a fraction of the parent, and the position leads from there to the centre: in a
  // 1280x720 parent, anchor (1, 0), position (-100, 50) and size (160, 60) give centre (1180, 50)
  // and min (1100, 20).
  const Vec2 centre = parent.min + layout->anchor * parent.size + layout->position;
  return {centre - layout->size * 0.5f, layout->size};
}

UiRect ToScreen(const CanvasRect& rect, Vec2 screenSize) {
  const float scale = UiScale(screenSize);
  // The top edge in canvas units becomes y: min.y 20 and height 60 at scale 1.5 on a 1080-pixel
  // screen give 1080 - 80 * 1.5 = 960.
  return {rect.min.x * scale, screenSize.y - (rect.min.y + rect.size.y) * scale, rect.size.x * scale,
          rect.size.y * scale};
}

bool Shown(const Behaviour* behaviour) { return behaviour && behaviour->enabled(); }

class Builder {
 public:
  Builder(Vec2 screenSize, UiDrawList& out) : screen_(screenSize), out_(out) {}

  // An inactive or dying object drops its whole subtree. `enclosing` is the nearest enabled button
  // above, which owns whatever has no button of its own.
  void Walk(const GameObject& object, const CanvasRect& parent, Button* enclosing) {
    if (!object.activeInHierarchy() || object.IsPendingDestroy()) return;
    const CanvasRect rect = Place(parent, object.GetComponent<RectLayout>());
    const UiRect screen = ToScreen(rect, screen_);
    auto* button = object.GetComponent<Button>();
    // A disabled component counts as no button, so the enclosing one takes its place; one merely
    // not interactable keeps its items and gets the Disabled look.
    if (button && !button->enabled()) button = nullptr;
    Button* owner = button ? button : enclosing;
    const bool laidOut = object.GetComponent<RectLayout>() != nullptr;
    if (auto* image = object.GetComponent<Image>(); Shown(image)) {
      UiItem item;
      item.rect = screen;
      item.color = image->color;
      item.fill = image->fillAmount();
      item.sprite = image->sprite.name;
      item.owner = owner;
      // A picture with no layout of its own fills its parent; it covers, but only a button
      // or a picture placed on purpose catches the pointer (a turning needle does not).
      item.blocksPointer = (laidOut && !image->turnsWithObject) || button;
      item.modal = image->modal;
      if (image->turnsWithObject) item.angle = object.transform().eulerAngles().z;
      if (button) item.button = button->interactable ? ButtonState::Normal : ButtonState::Disabled;
      out_.items.push_back(std::move(item));
    } else if (button) {
      // A button with no picture still catches the pointer over its rectangle.
      UiItem item;
      item.rect = screen;
      item.color = Color::Clear();
      item.owner = owner;
      item.blocksPointer = true;
      item.button = button->interactable ? ButtonState::Normal : ButtonState::Disabled;
      out_.items.push_back(std::move(item));
    }
    if (auto* slider = object.GetComponent<Slider>(); Shown(slider)) {
      UiItem item;
      item.kind = UiItem::Kind::Slider;
      item.rect = screen;
      const float range = slider->maxValue - slider->minValue;
      // With limits 10 and 20, a value of 15 fills 0.5; an empty or reversed range fills nothing
      // instead of dividing by zero.
      item.fill = range > 0 ? (slider->value() - slider->minValue) / range : 0;
      item.owner = owner;
      item.blocksPointer = true;
      out_.items.push_back(std::move(item));
    }
    if (auto* text = object.GetComponent<Text>(); Shown(text) && !text->text.empty()) {
      UiItem item;
      item.kind = UiItem::Kind::Text;
      item.rect = screen;
      item.color = text->color;
      item.text = text->text;
      item.fontSize = static_cast<float>(std::max(text->fontSize, 1)) * out_.scale;
      item.alignment = text->alignment;
      item.owner = owner;
      out_.items.push_back(std::move(item));
    }
    // Children get the canvas rectangle, not the screen one, or they would be scaled and flipped
    // twice.
    for (const Transform* child : object.transform().children()) Walk(child->gameObject(), rect, owner);
  }

 private:
  Vec2 screen_;
  UiDrawList& out_;
};

}  // namespace

float UiScale(Vec2 screenSize) {
  // The reference height fills the screen's; a screen narrower than the reference's shape
  // scales by its width instead, so no control of the canvas falls off its sides.
  return std::min(std::max(screenSize.y, 1.0f) / kUiReferenceHeight, std::max(screenSize.x, 1.0f) / kUiReferenceWidth);
}

void BuildUiDrawList(const Runtime& runtime, Vec2 screenSize, const UiPointer& pointer, UiDrawList& out) {
  out.items.clear();
  // Set before the walk, because text items multiply their font size by it.
  out.scale = UiScale(screenSize);
  Builder builder(screenSize, out);
  for (GameObject* root : runtime.Roots()) builder.Walk(*root, ScreenCanvas(screenSize), nullptr);
  Button* hot = pointer.over ? ButtonAt(out, pointer.position) : nullptr;
  for (UiItem& item : out.items) {
    if (item.button != ButtonState::Normal || item.owner.get() != hot || !hot) continue;
    // A press that began elsewhere and slid onto this button shows only as hover.
    const bool pressing = pointer.held && pointer.pressed.get() == hot;
    item.button = pressing ? ButtonState::Pressed : ButtonState::Hover;
  }
}

Button* ButtonAt(const UiDrawList& list, Vec2 point) {
  for (auto it = list.items.rbegin(); it != list.items.rend(); ++it) {
    // Tested before blocksPointer: a point outside a modal picture ends the search, while items
    // later in the list have already had their chance.
    if (it->modal && !it->rect.Contains(point)) return nullptr;
    if (!it->blocksPointer || !it->rect.Contains(point)) continue;
    return it->owner.get();
  }
  return nullptr;
}

UiRect LayoutRect(const GameObject& object, Vec2 screenSize) {
  std::vector<const GameObject*> chain;
  // Collected from the object up to its root, then placed in reverse, since each rectangle needs
  // its parent's first. Activity is not looked at, so hidden objects are placed too.
  for (const Transform* t = &object.transform(); t; t = t->parent()) chain.push_back(&t->gameObject());
  CanvasRect rect = ScreenCanvas(screenSize);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) rect = Place(rect, (*it)->GetComponent<RectLayout>());
  return ToScreen(rect, screenSize);
}

}  // namespace engine
