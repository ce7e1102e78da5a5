#include "platform/json.h"

#include "platform/files.h"

#include <spdlog/fmt/fmt.h>

namespace engine {

namespace {

// The replace handler substitutes invalid UTF-8; the default one would throw in the middle of
// building a message.
std::string Scalar(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

// One level only: what lies deeper is never visited.
std::string Shallow(const Json& value) {
  if (value.is_array()) return value.empty() ? "[]" : "[...]";
  if (value.is_object()) return value.empty() ? "{}" : "{...}";
  return Scalar(value);
}

// A null error pointer means the caller does not want the message.
void Set(std::string* error, std::string message) {
  if (error) *error = std::move(message);
}

// Where the text first nests deeper than kMaxJsonDepth, as "line L, column C"; empty when it
// does not. Brackets inside strings do not count; the text need not be valid JSON.
std::string TooDeepAt(std::string_view text) {
  int depth = 0;
  bool inString = false;
  bool escaped = false;
  std::size_t line = 1;
  std::size_t lineStart = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // Checked before the string state, so a line break inside a string still moves the line count
    // on.
    if (c == '\n') {
      ++line;
      lineStart = i + 1;
    }
    if (inString) {
      // The character after a backslash is skipped, so an escaped quote does not end the string.
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // Columns start at 1 and count bytes, not characters.
      if (++depth > kMaxJsonDepth) return fmt::format("line {}, column {}", line, i - lineStart + 1);
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return {};
}

}  // namespace

std::string JsonExcerpt(const Json& value, std::size_t maxChars) {
  std::string text;
  if (value.is_structured()) {
    const bool array = value.is_array();
    text.assign(1, array ? '[' : '{');
    // Stops once the text is over the limit, so a huge array is not walked to its end. The closing
    // bracket added afterwards then lies past the limit and is cut off again.
    for (auto it = value.begin(); it != value.end() && text.size() <= maxChars; ++it) {
      if (it != value.begin()) text += ',';
      if (!array) {
        text += Scalar(Json(it.key()));
        text += ':';
      }
      text += Shallow(*it);
    }
    text += array ? "]" : "}";
  } else {
    text = Scalar(value);
  }
  // The three dots come on top of maxChars. For "é" in quotes and a limit of 2, byte 2 is the
  // second half of the é, so cut drops to 1 and the result is the opening quote and the dots.
  if (text.size() > maxChars) {
    std::size_t cut = maxChars;
    // Do not split a UTF-8 sequence.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    text = text.substr(0, cut) + "...";
  }
  return text;
}

std::string ToPrettyText(const Json& value) { return value.dump(2, ' ', false, Json::error_handler_t::replace); }

std::optional<Json> ParseJson(std::string_view text, std::string* error) {
  // Runs first, so text that is both too deep and malformed is reported as too deep.
  if (const std::string where = TooDeepAt(text); !where.empty()) {
    Set(error, fmt::format("nested deeper than {} levels at {}", kMaxJsonDepth, where));
    return std::nullopt;
  }
  try {
    return Json::parse(text.begin(), text.end());
  } catch (const Json::parse_error& e) {
    // Drop the library's "[json.exception.parse_error.N] " tag; the rest already
    // says where ("at line L, column C") and what.
    std::string message = e.what();
    if (const auto tagEnd = message.find("] "); message.rfind("[json.exception.", 0) == 0 && tagEnd != std::string::npos) {
      message.erase(0, tagEnd + 2);
    }
    Set(error, std::move(message));
  } catch (const std::exception& e) {
    // Reached by errors other than syntax, such as the library's out_of_range for 1e999; these
    // keep their tag.
    Set(error, e.what());
  }
  return std::nullopt;
}

namespace {

// One bounded read for both file readers; they differ only in the parser.
std::optional<Json> ReadAndParse(const std::string& path, std::string* error, bool* unreadable,
                                 std::optional<Json> (*parse)(std::string_view, std::string*)) {
  if (unreadable) *unreadable = false;
  const files::ReadResult read = files::ReadBounded(path, kMaxJsonFileBytes);
  if (read.status != files::ReadResult::Status::Ok) {
    if (unreadable) *unreadable = true;
    Set(error, read.status == files::ReadResult::Status::Missing ? "cannot be read" : "cannot be read: " + read.reason);
    return std::nullopt;
  }
  return parse(read.text, error);
}

}  // namespace

std::optional<Json> ReadJsonFile(const std::string& path, std::string* error, bool* unreadable) {
  return ReadAndParse(path, error, unreadable, ParseJson);
}

std::optional<Json> ReadJsonDataFile(const std::string& path, std::string* error, bool* unreadable) {
  return ReadAndParse(path, error, unreadable, ParseJsonData);
}

std::optional<Json> ParseJsonData(std::string_view text, std::string* error) {
  try {
    if (std::optional<Json> quick = ParseJsonQuick(text)) return quick;
  } catch (const std::exception&) {
    // Out of memory part way: the library's parse reports it, as it would have alone.
  }
  return ParseJson(text, error);
}

namespace json_detail {

void NotAnObject(std::string* error, const char* key, const Json& value) {
  Set(error, fmt::format("expected an object holding '{}', found {}", key, value.type_name()));
}

void Missing(std::string* error, const char* key) { Set(error, fmt::format("member '{}' is missing", key)); }

void WrongType(std::string* error, const char* key, const char* expected, const Json& found) {
  Set(error,
      fmt::format("member '{}' should be {}, found {} {}", key, expected, found.type_name(), JsonExcerpt(found)));
}

}  // namespace json_detail

}  // namespace engine
