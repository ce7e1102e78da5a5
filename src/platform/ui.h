#pragma once
// UI widgets. Button clicks reach their listeners only while the button is active in the
// hierarchy and interactable.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets.h"
#include "platform/behaviour.h"
#include "platform/math.h"

namespace engine {

// Layout rectangle in canvas units, for the desktop front end: anchor is a 0..1 point of the
// parent rectangle, position the offset from it, size the width and height.
class RectLayout : public Component {
 public:
  Vec2 anchor{0.5f, 0.5f};
  Vec2 position{0, 0};
  Vec2 size{100, 30};
};

enum class TextAlignment { Left = 0, Center = 1, Right = 2 };

class Text : public Behaviour {
 public:
  std::string text;
  Color color = Color::White();
  int fontSize = 14;
  TextAlignment alignment = TextAlignment::Center;  // across the layout rectangle
};

class Image : public Behaviour {
 public:
  Sprite sprite;
  Color color = Color::White();
  // A dialogue's picture: while it shows, the pointer reaches only what is drawn over it (its
  // own controls, the ads); the screen around it is dimmed and presses nothing.
  bool modal = false;
  // A dial's needle: the picture turns about its centre with the object's rotation about Z.
  // Its square rectangle is wider than what it draws, so it never catches the pointer.
  bool turnsWithObject = false;
  float fillAmount() const { return fillAmount_; }
  void set_fillAmount(float amount);  // clamped to 0..1

 private:
  friend void RegisterUiTypes();
  float fillAmount_ = 1;
};

class Slider : public Behaviour {
 public:
  float minValue = 0;
  float maxValue = 1;
  float value() const { return value_; }
  void set_value(float value);  // clamped to the range

 private:
  friend void RegisterUiTypes();
  float value_ = 0;
};

// A click binding stored with the scene: call `operation` on the `component` behaviour of
// `target`, with `argument` when the operation takes one.
struct ButtonBinding {
  Ref<GameObject> target;
  std::string component;
  std::string operation;
  int argument = 0;
};

class Button : public Behaviour {
 public:
  bool interactable = true;
  std::vector<ButtonBinding> onClick;
  // Held controls (the touch mode's gas, brake and steering): called when a pointer goes down
  // on the button, and when that pointer lets go, wherever it is then.
  std::vector<ButtonBinding> onDown;
  std::vector<ButtonBinding> onUp;

  // Listeners added from code run after the scene's bindings.
  void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
  void RemoveAllListeners() { listeners_.clear(); }
  // Returns false (and calls nothing) when the button is hidden or not interactable.
  bool Click();
  // The press and release of a held control; Press does nothing on a hidden or
  // non-interactable button, Release always runs (a held control must let go).
  bool Press();
  void Release();

 private:
  std::vector<std::function<void()>> listeners_;
};

// Clicks `button` as a player or a script does: a hidden or non-interactable button is logged
// as a warning naming `label` and not clicked. True when it was clicked.
bool PressButton(Button& button, std::string_view label);

void RegisterUiTypes();

}  // namespace engine
