#include "platform/json.h"

#include "platform/files.h"

#include <spdlog/fmt/fmt.h>

namespace engine {

namespace {

constexpr std::size_t kMaxQuoted = 40;

std::string Compact(const Json& value) {
  std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
  if (text.size() > kMaxQuoted) {
    std::size_t cut = kMaxQuoted;
    // Do not split a UTF-8 sequence.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    text = text.substr(0, cut) + "...";
  }
  return text;
}

void Set(std::string* error, std::string message) {
  if (error) *error = std::move(message);
}

}  // namespace

std::string ToPrettyText(const Json& value) { return value.dump(2, ' ', false, Json::error_handler_t::replace); }

std::optional<Json> ParseJson(std::string_view text, std::string* error) {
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
    Set(error, e.what());
  }
  return std::nullopt;
}

std::optional<Json> ReadJsonFile(const std::string& path, std::string* error, bool* unreadable) {
  if (unreadable) *unreadable = false;
  const files::ReadResult read = files::ReadBounded(path, kMaxJsonFileBytes);
  if (read.status != files::ReadResult::Status::Ok) {
    if (unreadable) *unreadable = true;
    Set(error, read.status == files::ReadResult::Status::Missing ? "cannot be read" : "cannot be read: " + read.reason);
    return std::nullopt;
  }
  return ParseJson(read.text, error);
}

namespace json_detail {

void NotAnObject(std::string* error, const char* key, const Json& value) {
  Set(error, fmt::format("expected an object holding '{}', found {}", key, value.type_name()));
}

void Missing(std::string* error, const char* key) { Set(error, fmt::format("member '{}' is missing", key)); }

void WrongType(std::string* error, const char* key, const char* expected, const Json& found) {
  Set(error, fmt::format("member '{}' should be {}, found {} {}", key, expected, found.type_name(), Compact(found)));
}

}  // namespace json_detail

}  // namespace engine
