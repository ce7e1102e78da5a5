#pragma once
// The UI of one frame as screen rectangles: the layout of every shown widget, scaled from the
// reference resolution by the screen's height, in drawing order, with each button's state.
// Independent of the graphics interface; the desktop paints it and hit-tests pointers on it.
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/ui.h"

namespace engine {

class Runtime;

inline constexpr float kUiReferenceWidth = 1280;
inline constexpr float kUiReferenceHeight = 720;

// Screen pixels, y down from the top-left corner.
struct UiRect {
  float x = 0, y = 0, width = 0, height = 0;
  bool Contains(Vec2 point) const {
    return point.x >= x && point.x < x + width && point.y >= y && point.y < y + height;
  }
};

enum class ButtonState { None, Normal, Hover, Pressed, Disabled };

struct UiItem {
  enum class Kind { Image, Text, Slider };
  Kind kind = Kind::Image;
  UiRect rect;
  Color color = Color::White();
  float fill = 1;             // images: the share drawn from the left; sliders: the value's share
  std::string sprite;         // images: a picture under assets/, empty for a plain rectangle
  std::string text;           // texts
  float fontSize = 14;        // texts, in pixels
  TextAlignment alignment = TextAlignment::Center;
  ButtonState button = ButtonState::None;  // images of buttons: how to tint them
  Ref<Button> owner;          // the button this item belongs to, if any
  bool blocksPointer = false;  // images catch the pointer, texts do not
  bool modal = false;          // images: catches the pointer over the whole screen
  float angle = 0;             // images: degrees anticlockwise on screen about the rectangle's centre
};

struct UiPointer {
  Vec2 position{-1, -1};
  bool over = false;   // inside the window
  bool held = false;   // primary button or touch down
  Ref<Button> pressed;  // the button the current press began on
};

struct UiDrawList {
  float scale = 1;  // pixels per reference unit
  std::vector<UiItem> items;
};

// Canvas units to pixels: the reference height fills the screen's height, or the reference
// width its width on a screen narrower than 16:9, so the whole reference canvas is on screen.
float UiScale(Vec2 screenSize);

// Lays out every shown widget of the scene for a screen of `screenSize` pixels.
void BuildUiDrawList(const Runtime& runtime, Vec2 screenSize, const UiPointer& pointer, UiDrawList& out);

// The button a pointer at `point` would press: the topmost item there that catches the
// pointer, when it belongs to a button. None over a panel, a text or empty space, nor anywhere
// under a modal picture.
Button* ButtonAt(const UiDrawList& list, Vec2 point);

// The screen rectangle of an object with a layout, as BuildUiDrawList places it.
UiRect LayoutRect(const GameObject& object, Vec2 screenSize);

}  // namespace engine
