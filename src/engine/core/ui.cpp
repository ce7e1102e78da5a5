/*
 * Runs the reactions of buttons, keeps image and slider values in range, and registers the UI
 * components with their field names. A button event copies its bindings and then resolves each one
 * by component and operation name on the target at the moment of the call. PressButton is the
 * logged way in: it reports why a button cannot be clicked and otherwise hands over to Click.
 */
#include "platform/ui.h"

#include <algorithm>

#include "platform/log.h"
#include "platform/registry.h"
#include <spdlog/fmt/fmt.h>

namespace engine {

void Image::set_fillAmount(float amount) { fillAmount_ = std::clamp(amount, 0.0f, 1.0f); }

void Slider::set_value(float value) {
  // std::clamp needs its low bound not to exceed the high one, so an inverted range leaves the
  // value as given. With a range of 0 to 10, 12 becomes 10.
  value_ = maxValue >= minValue ? std::clamp(value, minValue, maxValue) : value;
}

namespace {
void CallBinding(const ButtonBinding& binding, const std::string& buttonName) {
  GameObject* target = binding.target.get();
  if (!target) {
    log::Error(fmt::format("button \"{}\": its {}.{} binding has no target object", buttonName,
                           binding.component, binding.operation));
    return;
  }
  for (const auto& component : target->components()) {
    if (!component->type().IsOrDerivesFrom(binding.component)) continue;
    const OperationInfo* operation = component->type().FindOperation(binding.operation);
    // The first component of the type decides: if it lacks the operation, later ones are not tried
    // and the error below is logged.
    if (!operation) break;
    operation->call(component->type().self(component.get()), binding.argument);
    // Leaves at once, since the operation may have changed the component list this loop walks.
    return;
  }
  log::Error(fmt::format("button \"{}\": \"{}\" has no {}.{}", buttonName, target->name(),
                         binding.component, binding.operation));
}
}  // namespace

// Bindings run before the listeners added in code. True means that the click was accepted, even if
// a binding failed and was only logged.
bool Button::Click() {
  if (!interactable || !gameObject().activeInHierarchy() || IsPendingDestroy()) return false;
  // Copies: a listener may change the button's listeners or load another scene.
  const std::vector<ButtonBinding> bindings = onClick;
  const auto listeners = listeners_;
  const std::string buttonName = gameObject().name();
  for (const ButtonBinding& binding : bindings) CallBinding(binding, buttonName);
  for (const auto& listener : listeners) listener();
  return true;
}

bool Button::Press() {
  if (!interactable || !gameObject().activeInHierarchy() || IsPendingDestroy()) return false;
  const std::vector<ButtonBinding> bindings = onDown;
  // The name is copied too, so messages about later bindings do not depend on the button after an
  // earlier one has run.
  const std::string buttonName = gameObject().name();
  for (const ButtonBinding& binding : bindings) CallBinding(binding, buttonName);
  return true;
}

// Unlike Press, this checks neither interactable nor the active state, so a button disabled by its
// own onDown still delivers the matching onUp.
void Button::Release() {
  if (IsPendingDestroy()) return;
  const std::vector<ButtonBinding> bindings = onUp;
  const std::string buttonName = gameObject().name();
  for (const ButtonBinding& binding : bindings) CallBinding(binding, buttonName);
}

bool PressButton(Button& button, std::string_view label) {
  if (!button.gameObject().activeInHierarchy()) {
    log::Warning(fmt::format("click {}: the button is not shown; not clicked", label));
    return false;
  }
  if (!button.interactable) {
    log::Warning(fmt::format("click {}: the button is not interactable; not clicked", label));
    return false;
  }
  // Click repeats both checks and also turns down a button that is about to be destroyed, in that
  // case without a log line.
  return button.Click();
}

void RegisterUiTypes() {
  RegisterComponent<RectLayout>("RectLayout")
      .Field("anchor", &RectLayout::anchor)
      .Field("position", &RectLayout::position)
      .Field("size", &RectLayout::size);
  RegisterEnum<TextAlignment>("TextAlignment", {{"Left", 0}, {"Center", 1}, {"Right", 2}});
  RegisterComponent<Text>("Text")
      .Field("text", &Text::text)
      .Field("color", &Text::color)
      .Field("fontSize", &Text::fontSize)
      .Field("alignment", &Text::alignment);
  // fillAmount is bound to the member itself, so this path does not pass through set_fillAmount
  // and its clamp.
  RegisterComponent<Image>("Image")
      .Field("sprite", &Image::sprite)
      .Field("color", &Image::color)
      .Field("modal", &Image::modal)
      .Field("turnsWithObject", &Image::turnsWithObject)
      .Field("fillAmount", &Image::fillAmount_);
  RegisterComponent<Slider>("Slider")
      .Field("minValue", &Slider::minValue)
      .Field("maxValue", &Slider::maxValue)
      .Field("value", &Slider::value_);
  // The element type of the button's three event lists below.
  RegisterRecord<ButtonBinding>("ButtonBinding")
      .Field("target", &ButtonBinding::target)
      .Field("component", &ButtonBinding::component)
      .Field("operation", &ButtonBinding::operation)
      .Field("argument", &ButtonBinding::argument);
  RegisterComponent<Button>("Button")
      .Field("interactable", &Button::interactable)
      .Field("onClick", &Button::onClick)
      .Field("onDown", &Button::onDown)
      .Field("onUp", &Button::onUp);
}

}  // namespace engine
