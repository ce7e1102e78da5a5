// The XML reader with the walk the cross-promotion panel makes over a game list.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/xml.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  engine::xml::Document document;
  if (!engine::xml::Parse(document, std::string_view(reinterpret_cast<const char*>(data), size))) return 0;
  engine::xml::Node list;
  // The last top-level element wins, and comments or declarations are skipped. With no element,
  // list stays an empty node whose children() yields nothing.
  for (engine::xml::Node node : document.children()) {
    if (node.type() == pugi::node_element) list = node;
  }
  std::size_t total = 0;
  for (engine::xml::Node game : list.children()) {
    if (game.type() != pugi::node_element) continue;
    // A game lacking one of these fields gives a null child, whose text reads as an empty string
    // and adds 0.
    for (const char* field : {"name", "bundleid", "appid"}) total += std::string(game.child(field).text().as_string()).size();
  }
  return total == static_cast<std::size_t>(-1);
}
