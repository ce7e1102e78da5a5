/*
 * Turns the UI's draw list into ImGui draw calls in list order, so later items cover earlier ones.
 * Paint first converts an item's rectangle and font size from drawable pixels to window points,
 * then draws it as an image, slider or text. Pictures come from the shared texture cache, and
 * TintFor adjusts their colour to the button's state.
 */
#include "engine/desktop/ui_painter.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <imgui.h>
#include <spdlog/fmt/fmt.h>

#include "engine/desktop/texture_cache.h"
#include "platform/log.h"

namespace engine::desktop {

namespace {

constexpr float kFontBakeSize = 48;  // large enough that scaled-down text stays crisp

ImU32 ToImColor(const Color& c) {
  return ImGui::ColorConvertFloat4ToU32(ImVec4(std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f),
                                               std::clamp(c.b, 0.0f, 1.0f), std::clamp(c.a, 0.0f, 1.0f)));
}

Color Scale(const Color& c, float factor) { return {c.r * factor, c.g * factor, c.b * factor, c.a}; }

// A turned picture (a dial's needle): its four corners turned about its centre, drawn whole.
void PaintTurned(const UiItem& item, const Color& color, ImDrawList& draw, TextureCache& textures) {
  const float radians = item.angle * 3.14159265f / 180.0f;
  const float c = std::cos(radians);
  const float s = std::sin(radians);
  const ImVec2 centre(item.rect.x + item.rect.width / 2, item.rect.y + item.rect.height / 2);
  // Offsets with y up, turned anticlockwise, then back to the screen's y down.
  auto corner = [&](float dx, float dy) { return ImVec2(centre.x + dx * c - dy * s, centre.y - (dx * s + dy * c)); };
  const float hx = item.rect.width / 2;
  const float hy = item.rect.height / 2;
  // At 90 degrees the cosine is 0 and the sine 1, so an offset of (10, 0), right of the centre,
  // lands 10 above it: a positive angle turns anticlockwise.
  const ImVec2 topLeft = corner(-hx, hy), topRight = corner(hx, hy), bottomRight = corner(hx, -hy),
               bottomLeft = corner(-hx, -hy);
  if (item.sprite.empty()) {
    draw.AddQuadFilled(topLeft, topRight, bottomRight, bottomLeft, ToImColor(color));
    return;
  }
  const auto texture = reinterpret_cast<ImTextureID>(static_cast<intptr_t>(textures.Get(item.sprite)));
  // The texture corners follow the same order as the points, so the picture turns with its quad.
  draw.AddImageQuad(texture, topLeft, topRight, bottomRight, bottomLeft, ImVec2(0, 0), ImVec2(1, 0), ImVec2(1, 1),
                    ImVec2(0, 1), ToImColor(color));
}

}  // namespace

Color TintFor(ButtonState state, const Color& color) {
  switch (state) {
    case ButtonState::Hover:
      return {std::min(1.0f, color.r * 1.12f + 0.04f), std::min(1.0f, color.g * 1.12f + 0.04f),
              std::min(1.0f, color.b * 1.12f + 0.04f), color.a};
    case ButtonState::Pressed:
      return Scale(color, 0.75f);
    case ButtonState::Disabled:
      return {color.r * 0.6f + 0.2f, color.g * 0.6f + 0.2f, color.b * 0.6f + 0.2f, color.a * 0.6f};
    default:
      return color;
  }
}

void UiPainter::LoadFont(const std::string& path) {
  ImGuiIO& io = ImGui::GetIO();
  // The file is looked for first because ImGui may assert on a missing font file instead of just
  // returning null.
  if (std::filesystem::exists(path)) font_ = io.Fonts->AddFontFromFileTTF(path.c_str(), kFontBakeSize);
  if (!font_) {
    log::Warning(fmt::format("font \"{}\" cannot be read; texts use the built-in font", path));
    font_ = io.Fonts->AddFontDefault();
  }
}

void UiPainter::Paint(const UiDrawList& list, ImDrawList& draw, float pointsPerPixel) {
  ImFont* font = font_ ? font_ : ImGui::GetFont();
  // A factor of zero or less would collapse the whole UI, so it counts as 1.
  const float k = pointsPerPixel > 0 ? pointsPerPixel : 1.0f;
  const float rounding = 10 * list.scale * k;
  for (const UiItem& pixels : list.items) {
    // A copy is scaled because the list is const and stays in pixels.
    UiItem item = pixels;
    item.rect = {pixels.rect.x * k, pixels.rect.y * k, pixels.rect.width * k, pixels.rect.height * k};
    item.fontSize = pixels.fontSize * k;
    const ImVec2 min(item.rect.x, item.rect.y);
    const ImVec2 max(item.rect.x + item.rect.width, item.rect.y + item.rect.height);
    switch (item.kind) {
      case UiItem::Kind::Image: {
        if (item.modal) {
          // What the dialogue holds off is dimmed behind it.
          const ImVec2 screen = ImGui::GetIO().DisplaySize;
          // Covers what has been drawn so far; this item and those after it stay bright.
          draw.AddRectFilled(ImVec2(0, 0), screen, ToImColor({0, 0, 0, 0.45f}));
        }
        // Comes after the dimming, so a fully transparent modal item still darkens the screen.
        if (item.color.a <= 0) break;
        const Color color = TintFor(item.button, item.color);
        const float fill = std::clamp(item.fill, 0.0f, 1.0f);
        // The rectangle and the texture's u are cut by the same fraction, so the picture is
        // cropped, not squashed: a fill of 0.25 on a width of 200 draws 50 points with u from 0 to
        // 0.25.
        const ImVec2 fillMax(min.x + (max.x - min.x) * fill, max.y);
        const float corner = item.button != ButtonState::None ? rounding : 0;
        // A turned picture is drawn whole; its fill and rounding are ignored.
        if (item.angle != 0) {
          PaintTurned(item, color, draw, textures_);
        } else if (item.sprite.empty()) {
          // A partly filled bar has square corners, which keeps its moving edge straight.
          draw.AddRectFilled(min, fillMax, ToImColor(color), fill < 1 ? 0 : corner);
        } else {
          const auto texture = reinterpret_cast<ImTextureID>(static_cast<intptr_t>(textures_.Get(item.sprite)));
          draw.AddImageRounded(texture, min, fillMax, ImVec2(0, 0), ImVec2(fill, 1), ToImColor(color),
                               fill < 1 ? 0 : corner);
        }
        break;
      }
      case UiItem::Kind::Slider: {
        const float mid = (min.y + max.y) / 2;
        // A slider 40 high gets a half thickness of 6 and a knob of radius 15; the floor of 2
        // keeps a thin one visible.
        const float half = std::max(2.0f, (max.y - min.y) * 0.15f);
        const float at = min.x + (max.x - min.x) * std::clamp(item.fill, 0.0f, 1.0f);
        draw.AddRectFilled(ImVec2(min.x, mid - half), ImVec2(max.x, mid + half), ToImColor({0.2f, 0.2f, 0.25f, 0.9f}), half);
        draw.AddRectFilled(ImVec2(min.x, mid - half), ImVec2(at, mid + half), ToImColor({1.0f, 0.75f, 0.1f, 1}), half);
        draw.AddCircleFilled(ImVec2(at, mid), half * 2.5f, ToImColor(Color::White()));
        break;
      }
      case UiItem::Kind::Text: {
        const float size = item.fontSize;
        const float wrap = item.rect.width;
        // Measured with the same size and wrap width as the drawing below, so the placement fits
        // the wrapped text.
        const ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, wrap, item.text.c_str());
        float x = min.x;
        if (item.alignment == TextAlignment::Center) x = min.x + (item.rect.width - extent.x) / 2;
        if (item.alignment == TextAlignment::Right) x = max.x - extent.x;
        // Text taller than its rectangle gives a negative offset and spills evenly above and
        // below.
        const float y = min.y + (item.rect.height - extent.y) / 2;
        draw.AddText(font, size, ImVec2(x, y), ToImColor(item.color), item.text.c_str(), nullptr, wrap);
        break;
      }
    }
  }
}

}  // namespace engine::desktop
