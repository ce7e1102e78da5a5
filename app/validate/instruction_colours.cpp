// A level instruction that names a colour ("the blue marker") must name the colour its target
// is drawn in: the target's largest coloured surface (a zone's pad, a flag's pad).
#include <spdlog/fmt/fmt.h>
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <string_view>

#include "platform/rendering.h"
#include "platform/transform.h"
#include "validate/checks.h"

namespace validate {

namespace {

struct Hue {
  std::string_view name;
  float upTo;  // degrees; each name covers the hues from the previous one's limit up to this
};
// Red wraps round: it is both the first and the last range.
constexpr std::array<Hue, 7> kHues = {{{"red", 15},
                                       {"orange", 40},
                                       {"yellow", 70},
                                       {"green", 170},
                                       {"blue", 260},
                                       {"purple", 335},
                                       {"red", 360}}};

// The hue's name, or empty for white, grey and black (stop lines, poles, meter tracks).
std::string_view HueName(const engine::Color& c) {
  const float high = std::max({c.r, c.g, c.b});
  const float low = std::min({c.r, c.g, c.b});
  if (high <= 0 || (high - low) / high < 0.35f) return {};
  const float span = high - low;
  float hue = high == c.r ? 60 * std::fmod((c.g - c.b) / span + 6, 6.0f)
              : high == c.g ? 60 * ((c.b - c.r) / span + 2)
                            : 60 * ((c.r - c.g) / span + 4);
  for (const Hue& range : kHues) {
    if (hue < range.upTo) return range.name;
  }
  return "red";
}

// What is drawn while the target is shown; hidden parts (a celebration) come later.
void CollectMeshes(engine::GameObject& object, std::vector<const engine::MeshRenderer*>& out) {
  for (const engine::MeshRenderer* mesh : object.GetComponents<engine::MeshRenderer>()) out.push_back(mesh);
  for (engine::Transform* child : object.transform().children()) {
    if (child->gameObject().activeSelf()) CollectMeshes(child->gameObject(), out);
  }
}

// The colour a player sees the target as: that of its largest coloured surface seen from above.
std::string_view LookOf(engine::GameObject& target) {
  std::vector<const engine::MeshRenderer*> meshes;
  CollectMeshes(target, meshes);
  std::string_view look;
  float largest = 0;
  for (const engine::MeshRenderer* mesh : meshes) {
    const std::string_view hue = HueName(mesh->material.color);
    if (hue.empty()) continue;
    const engine::Vec3 size = mesh->transform().lossyScale();
    const float footprint = std::abs(size.x * size.z);
    if (footprint > largest) {
      largest = footprint;
      look = hue;
    }
  }
  return look;
}

bool NamesWord(const std::string& text, std::string_view word) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  for (size_t at = lower.find(word); at != std::string::npos; at = lower.find(word, at + 1)) {
    const size_t end = at + word.size();
    const bool startsWord = at == 0 || !std::isalpha(static_cast<unsigned char>(lower[at - 1]));
    const bool endsWord = end == lower.size() || !std::isalpha(static_cast<unsigned char>(lower[end]));
    if (startsWord && endsWord) return true;
  }
  return false;
}

}  // namespace

std::optional<std::string> InstructionColourFault(const std::string& instruction, engine::GameObject& target) {
  std::vector<std::string_view> named;
  for (const Hue& range : kHues) {
    if (NamesWord(instruction, range.name) && std::find(named.begin(), named.end(), range.name) == named.end())
      named.push_back(range.name);
  }
  if (named.empty()) return std::nullopt;
  const std::string_view look = LookOf(target);
  if (std::find(named.begin(), named.end(), look) != named.end()) return std::nullopt;
  return fmt::format("instruction names {} but {} is drawn {}", named.front(), PathOf(target),
                     look.empty() ? std::string_view("without a colour") : look);
}

}  // namespace validate
