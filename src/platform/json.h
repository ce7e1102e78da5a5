#pragma once

// JSON records for save files, preferences and settings.

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

using Json = nlohmann::ordered_json;

// One fixed layout: 2-space indent, ": " after keys, no final newline.
// Invalid UTF-8 in strings is replaced rather than thrown on.
std::string ToPrettyText(const Json& value);

// A short quote of a value for messages: at most about `maxChars` characters, and containers
// inside containers shown as [...] and {...}, so a value of any depth is quoted without
// walking it.
std::string JsonExcerpt(const Json& value, std::size_t maxChars = 40);

// Deeper nesting is refused before parsing: the JSON library copies and prints values by
// recursion, so a hand-made file of a few hundred kilobytes could otherwise overflow the stack.
constexpr int kMaxJsonDepth = 512;

// Never throws; on failure `error` gets a message with line and column.
std::optional<Json> ParseJson(std::string_view text, std::string* error = nullptr);

// Data files of ours are small; anything larger than this is a mistake, not data.
constexpr std::size_t kMaxJsonFileBytes = 16 * 1024 * 1024;

// A whole file parsed as JSON. Never throws. On failure `error` says why: "cannot be read"
// (missing, a folder, no permission, too large; `unreadable` is then set) or the parse message.
std::optional<Json> ReadJsonFile(const std::string& path, std::string* error = nullptr, bool* unreadable = nullptr);

// The document ParseJson makes, read by the engine's own parser, which takes well-formed text
// only (at most kMaxJsonDepth deep); nullopt for anything else, which ParseJson then reports.
std::optional<Json> ParseJsonQuick(std::string_view text);
// ParseJson with ParseJsonQuick first: the same document and the same messages, in less time.
// Never throws.
std::optional<Json> ParseJsonData(std::string_view text, std::string* error = nullptr);
// ReadJsonFile with ParseJsonData's parse: the same document and the same messages, in less time.
std::optional<Json> ReadJsonDataFile(const std::string& path, std::string* error = nullptr,
                                     bool* unreadable = nullptr);

namespace json_detail {

// Messages built out of line to keep this header light.
void NotAnObject(std::string* error, const char* key, const Json& value);
void Missing(std::string* error, const char* key);
void WrongType(std::string* error, const char* key, const char* expected, const Json& found);

template <class T>
inline constexpr bool kSupported =
    std::is_same_v<T, int32_t> || std::is_same_v<T, bool> || std::is_same_v<T, std::string> ||
    std::is_same_v<T, float> || std::is_same_v<T, double>;

template <class T>
constexpr const char* Expected() {
  if constexpr (std::is_same_v<T, int32_t>) return "a 32-bit integer";
  if constexpr (std::is_same_v<T, bool>) return "a boolean";
  if constexpr (std::is_same_v<T, std::string>) return "a string";
  if constexpr (std::is_same_v<T, float>) return "a number within float range";
  if constexpr (std::is_same_v<T, double>) return "a number";
  return "";
}

template <class T>
bool Convert(const Json& value, T& out) {
  if constexpr (std::is_same_v<T, int32_t>) {
    if (value.is_number_unsigned()) {
      const auto number = value.get<uint64_t>();
      if (number > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return false;
      out = static_cast<int32_t>(number);
      return true;
    }
    if (value.is_number_integer()) {
      const auto number = value.get<int64_t>();
      if (number < std::numeric_limits<int32_t>::min() || number > std::numeric_limits<int32_t>::max()) return false;
      out = static_cast<int32_t>(number);
      return true;
    }
    return false;
  } else if constexpr (std::is_same_v<T, bool>) {
    if (!value.is_boolean()) return false;
    out = value.get<bool>();
    return true;
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!value.is_string()) return false;
    out = value.get<std::string>();
    return true;
  } else if constexpr (std::is_same_v<T, float>) {
    if (!value.is_number()) return false;
    const auto number = value.get<double>();
    if (std::isfinite(number) && std::fabs(number) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(number);
    return true;
  } else {
    if (!value.is_number()) return false;
    out = value.get<double>();
    return true;
  }
}

}  // namespace json_detail

// Assigns `out` only when `obj` is an object holding `key` with a value of the
// right type (int32_t: a JSON integer in 32-bit range; bool: boolean;
// std::string: string; float, double: any number). Otherwise leaves `out`
// untouched, fills `error` and returns false.
// ReadMember's check of a member already found as `value`: for readers that find several
// members in one pass over an object.
template <class T>
bool ReadFound(const Json& value, const char* key, T& out, std::string* error) {
  static_assert(json_detail::kSupported<T>, "ReadFound supports int32_t, bool, std::string, float and double");
  if (json_detail::Convert(value, out)) return true;
  json_detail::WrongType(error, key, json_detail::Expected<T>(), value);
  return false;
}

template <class T>
bool ReadMember(const Json& obj, const char* key, T& out, std::string* error) {
  static_assert(json_detail::kSupported<T>, "ReadMember supports int32_t, bool, std::string, float and double");
  if (!obj.is_object()) {
    json_detail::NotAnObject(error, key, obj);
    return false;
  }
  const auto found = obj.find(key);
  if (found == obj.end()) {
    json_detail::Missing(error, key);
    return false;
  }
  if (!json_detail::Convert(*found, out)) {
    json_detail::WrongType(error, key, json_detail::Expected<T>(), *found);
    return false;
  }
  return true;
}

}  // namespace engine
