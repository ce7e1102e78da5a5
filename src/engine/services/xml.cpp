/*
 * Loads XML text into a document and, on failure, turns the parser's byte offset into a line and
 * column for the message.
 */
#include "platform/xml.h"

#include <algorithm>
#include <spdlog/fmt/fmt.h>

namespace engine::xml {

bool Parse(Document& document, std::string_view text, std::string* error) {
  const pugi::xml_parse_result result = document.load_buffer(text.data(), text.size());
  if (result) return true;
  if (error) {
    const auto offset = static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(result.offset, 0, text.size()));
    const std::string_view before = text.substr(0, offset);
    const std::size_t line = 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
    const std::size_t lineStart = before.rfind('\n');
    const std::size_t column = offset - (lineStart == std::string_view::npos ? 0 : lineStart + 1) + 1;
    *error = fmt::format("{} at line {}, column {}", result.description(), line, column);
  }
  document.reset();
  return false;
}

}  // namespace engine::xml
