// The XML reader behind the cross-promotion resources.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/xml.h"

namespace {
std::size_t Walk(const engine::xml::Node& node, int depth) {
  std::size_t count = 1;
  if (depth > 256) return count;
  for (const engine::xml::Attribute& attribute : node.attributes()) count += attribute.value()[0] != 0;
  for (const engine::xml::Node& child : node.children()) count += Walk(child, depth + 1);
  return count;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  engine::xml::Document document;
  if (engine::xml::Parse(document, std::string_view(reinterpret_cast<const char*>(data), size))) {
    Walk(document, 0);
  }
  return 0;
}
