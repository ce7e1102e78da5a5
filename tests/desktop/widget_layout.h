#pragma once
// Where the game lays out a UI object, and the colour of its picture, from a headless load of
// the same scene: what a window test compares its screenshot against.
#include <string>

#include "engine/render/ui_draw_list.h"
#include "platform/math.h"

namespace desktop_test {

struct Widget {
  engine::UiRect rect;
  engine::Color color;
};

// The object at `path` (shown or not) laid out on a screen of width x height.
Widget WidgetOf(const std::string& scene, const std::string& path, int width, int height);

}  // namespace desktop_test
