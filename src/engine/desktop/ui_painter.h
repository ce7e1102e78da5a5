#pragma once
// Paints a UiDrawList through Dear ImGui's draw lists: rectangles and sprites at their layout
// rectangles, button tints by state, fill amounts, sliders and texts in the DejaVu font.
#include <string>

#include "engine/render/ui_draw_list.h"

struct ImFont;
struct ImDrawList;

namespace engine::desktop {

class TextureCache;

class UiPainter {
 public:
  explicit UiPainter(TextureCache& textures) : textures_(textures) {}

  // Loads the font into ImGui's atlas before its first frame. A missing font file is logged
  // once and ImGui's own font stands in.
  void LoadFont(const std::string& path);
  // `list` is laid out in drawable pixels; ImGui draws in window points, `pointsPerPixel` of
  // them to a pixel (below 1 on HiDPI screens).
  void Paint(const UiDrawList& list, ImDrawList& draw, float pointsPerPixel);

 private:
  TextureCache& textures_;
  ImFont* font_ = nullptr;
};

// How a button's state changes the colour of its picture.
Color TintFor(ButtonState state, const Color& color);

}  // namespace engine::desktop
