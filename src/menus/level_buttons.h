#pragma once
// The level-button work both level selections share: collecting a panel's buttons in name
// order, wiring them to their level, and opening or closing them against a counter.
#include <functional>
#include <vector>

#include "platform/audio.h"
#include "platform/object.h"
#include "platform/ui.h"

namespace level_buttons {

using ButtonList = std::vector<engine::Ref<engine::Button>>;

// Appends the buttons on shown objects at or below `panel`, depth first; entries already in
// `list` stay. A hidden or missing panel adds nothing.
void Collect(const engine::Ref<engine::GameObject>& panel, ButtonList& list);

// Stable ascending sort by the whole number each button's object is named with. A name that
// is no whole number is reported and sorts after every numbered button.
void SortByName(ButtonList& list);

// Every click of the button at position p calls `start` with p + firstLevel, then plays `click`.
void Wire(const ButtonList& list, int firstLevel, const std::function<void(int)>& start,
          const engine::Ref<engine::AudioSource>& click);

// Open: interactable, lock marker (first child) hidden. Closed: the reverse.
void SetOpen(engine::Button& button, bool open);

// With `locked` false every position below `playableLevels` opens; with it true every button
// closes first, then those whose level (p + firstLevel) is at most `counter()` open.
// `counter` is read again for every button.
void Lock(const ButtonList& list, bool locked, int playableLevels, int firstLevel,
          const std::function<int()>& counter);

}  // namespace level_buttons
