/*
 * Turns a panel into an ordered list of level buttons and works on that list by position. Collect
 * and SortByName fix the order, and Wire and Lock then both derive a level from position plus
 * first level, so sorting has to come before either of them.
 */
#include "menus/level_buttons.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <spdlog/fmt/fmt.h>
#include <string>
#include <utility>

#include "platform/log.h"
#include "platform/transform.h"

namespace level_buttons {
namespace {

// The whole text must be a number that fits: "12" gives 12, while "12a", " 12" and an empty name
// give nothing.
std::optional<long long> WholeNumber(const std::string& text) {
  long long value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

}  // namespace

void Collect(const engine::Ref<engine::GameObject>& panel, ButtonList& list) {
  engine::GameObject* root = panel.get();
  if (!root) return;
  for (engine::Button* button : root->GetComponentsInChildren<engine::Button>()) list.emplace_back(button);
}

// Sorting by value keeps 2 ahead of 10, which a comparison of the names as text would reverse.
void SortByName(ButtonList& list) {
  // Keyed (unnumbered, number): buttons without a number go after every numbered one.
  using Key = std::pair<bool, long long>;
  std::vector<std::pair<Key, engine::Ref<engine::Button>>> keyed;
  keyed.reserve(list.size());
  for (const engine::Ref<engine::Button>& entry : list) {
    engine::Button* button = entry.get();
    if (!button) {
      engine::log::Error("A level button list holds a missing button; it is placed last");
      keyed.emplace_back(Key{true, 0}, entry);
      continue;
    }
    const std::optional<long long> number = WholeNumber(button->gameObject().name());
    if (!number) {
      engine::log::Error(fmt::format("Level button \"{}\" is not named with a whole number; it is placed last",
                                     button->gameObject().name()));
    }
    keyed.emplace_back(number ? Key{false, *number} : Key{true, 0}, entry);
  }
  // Only the keys are compared, so buttons with equal numbers, and those without one, keep the
  // order they came in.
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  list.clear();
  for (auto& [key, button] : keyed) list.push_back(std::move(button));
}

void Wire(const ButtonList& list, int firstLevel, const std::function<void(int)>& start,
          const engine::Ref<engine::AudioSource>& click) {
  for (size_t p = 0; p < list.size(); ++p) {
    engine::Button* button = list[p].get();
    if (!button) continue;
    const int level = static_cast<int>(p) + firstLevel;
    // The listener keeps its own copy of `start` and `level`, because it runs long after this loop
    // has ended.
    button->AddListener([start, level] { start(level); });
    button->AddListener([click] {
      if (engine::AudioSource* source = click.get()) source->Play();
    });
  }
}

void SetOpen(engine::Button& button, bool open) {
  button.interactable = open;
  const auto& children = button.transform().children();
  if (!children.empty()) children.front()->gameObject().SetActive(!open);
}

void Lock(const ButtonList& list, bool locked, int playableLevels, int firstLevel,
          const std::function<int()>& counter) {
  // Without the lock the counter is not consulted, and only the position limits what opens.
  if (!locked) {
    for (size_t p = 0; p < list.size(); ++p) {
      if (engine::Button* button = list[p].get()) SetOpen(*button, static_cast<int>(p) < playableLevels);
    }
    return;
  }
  for (const engine::Ref<engine::Button>& entry : list) {
    if (engine::Button* button = entry.get()) SetOpen(*button, false);
  }
  for (size_t p = 0; p < list.size(); ++p) {
    engine::Button* button = list[p].get();
    const int position = static_cast<int>(p);
    // With first level 16 and a counter of 18, positions 0 to 2 open, which are levels 16 to 18.
    // `playableLevels` limits the position, not the level number.
    if (button && position + firstLevel <= counter() && position < playableLevels) SetOpen(*button, true);
  }
}

}  // namespace level_buttons
