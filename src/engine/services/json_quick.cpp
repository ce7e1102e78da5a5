// Well-formed JSON straight into the document the library's parser makes, for the data files
// (scenes, templates, the save, preferences, settings, road maps). The library's lexer reads a byte at a time through its input
// adapter and copies every token into a buffer before converting it, and its document parser
// grows every container one element at a time; this reads from the text in place and sizes
// each container once. Whatever it does not take (a syntax error, a byte-order mark, an
// integer of more than 18 digits, a number out of range) goes to the library, whose messages
// the reports quote, so only the time of a load changes.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>

#include "platform/json.h"

namespace engine {

namespace {

class QuickParser {
 public:
  explicit QuickParser(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}

  bool Document(Json& out) {
    SkipSpace();
    if (!Value(out, 0)) return false;
    SkipSpace();
    return p_ == end_;
  }

 private:
  void SkipSpace() {
    while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
  }

  static bool Digit(char c) { return c >= '0' && c <= '9'; }

  bool Value(Json& out, int depth) {
    if (p_ == end_) return false;
    switch (*p_) {
      case '{':
        return Object(out, depth + 1);
      case '[':
        return Array(out, depth + 1);
      case '"': {
        std::string text;
        if (!String(text)) return false;
        out = Json(std::move(text));
        return true;
      }
      case 't':
        return Literal("true", Json(true), out);
      case 'f':
        return Literal("false", Json(false), out);
      case 'n':
        return Literal("null", Json(nullptr), out);
      default:
        return Number(out);
    }
  }

  bool Literal(std::string_view word, Json value, Json& out) {
    if (static_cast<std::size_t>(end_ - p_) < word.size() || std::memcmp(p_, word.data(), word.size()) != 0) {
      return false;
    }
    p_ += word.size();
    out = std::move(value);
    return true;
  }

  // The nesting limit is ParseJson's: deeper text goes to it for its message.
  bool Array(Json& out, int depth) {
    if (depth > kMaxJsonDepth) return false;
    ++p_;
    SkipSpace();
    const std::size_t start = values_.size();
    if (p_ != end_ && *p_ == ']') {
      ++p_;
      out = Json::array();
      return true;
    }
    for (;;) {
      Json item;
      if (!Value(item, depth)) return false;
      values_.push_back(std::move(item));
      SkipSpace();
      if (p_ == end_) return false;
      if (*p_ == ']') break;
      if (*p_ != ',') return false;
      ++p_;
      SkipSpace();
    }
    ++p_;
    out = Json(Json::value_t::array);
    auto& items = out.get_ref<Json::array_t&>();
    items.reserve(values_.size() - start);
    std::move(values_.begin() + static_cast<std::ptrdiff_t>(start), values_.end(), std::back_inserter(items));
    values_.erase(values_.begin() + static_cast<std::ptrdiff_t>(start), values_.end());
    return true;
  }

  bool Object(Json& out, int depth) {
    if (depth > kMaxJsonDepth) return false;
    ++p_;
    SkipSpace();
    const std::size_t start = members_.size();
    if (p_ != end_ && *p_ == '}') {
      ++p_;
      out = Json::object();
      return true;
    }
    for (;;) {
      std::string key;
      if (p_ == end_ || *p_ != '"' || !String(key)) return false;
      SkipSpace();
      if (p_ == end_ || *p_ != ':') return false;
      ++p_;
      SkipSpace();
      Json value;
      if (!Value(value, depth)) return false;
      // A repeated key keeps its first place and takes the last value, as the library's does.
      auto same = std::find_if(members_.begin() + static_cast<std::ptrdiff_t>(start), members_.end(),
                               [&key](const auto& member) { return member.first == key; });
      if (same != members_.end()) same->second = std::move(value);
      else members_.emplace_back(std::move(key), std::move(value));
      SkipSpace();
      if (p_ == end_) return false;
      if (*p_ == '}') break;
      if (*p_ != ',') return false;
      ++p_;
      SkipSpace();
    }
    ++p_;
    out = Json(Json::value_t::object);
    auto& map = out.get_ref<Json::object_t&>();
    map.reserve(members_.size() - start);
    for (auto it = members_.begin() + static_cast<std::ptrdiff_t>(start); it != members_.end(); ++it) {
      map.emplace_back(std::move(it->first), std::move(it->second));
    }
    members_.erase(members_.begin() + static_cast<std::ptrdiff_t>(start), members_.end());
    return true;
  }

  bool String(std::string& out) {
    ++p_;
    const char* run = p_;
    for (;;) {
      if (p_ == end_) return false;
      const auto c = static_cast<unsigned char>(*p_);
      if (c == '"') {
        out.append(run, p_);
        ++p_;
        return true;
      }
      if (c == '\\') {
        out.append(run, p_);
        if (!Escape(out)) return false;
        run = p_;
      } else if (c < 0x20) {
        return false;
      } else if (c < 0x80) {
        ++p_;
      } else if (!Utf8()) {
        return false;
      }
    }
  }

  // One well-formed UTF-8 sequence (RFC 3629: no overlong forms, no surrogates, at most
  // U+10FFFF), the library's test.
  bool Utf8() {
    const auto c = static_cast<unsigned char>(*p_);
    int continuation = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
      continuation = 1;
    } else if (c == 0xE0) {
      continuation = 2;
      low = 0xA0;
    } else if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF) {
      continuation = 2;
    } else if (c == 0xED) {
      continuation = 2;
      high = 0x9F;
    } else if (c == 0xF0) {
      continuation = 3;
      low = 0x90;
    } else if (c >= 0xF1 && c <= 0xF3) {
      continuation = 3;
    } else if (c == 0xF4) {
      continuation = 3;
      high = 0x8F;
    } else {
      return false;
    }
    if (end_ - p_ <= continuation) return false;
    ++p_;
    for (int i = 0; i < continuation; ++i, ++p_) {
      const auto next = static_cast<unsigned char>(*p_);
      if (next < low || next > high) return false;
      low = 0x80;
      high = 0xBF;
    }
    return true;
  }

  bool Hex4(unsigned& out) {
    if (end_ - p_ < 4) return false;
    out = 0;
    for (int i = 0; i < 4; ++i, ++p_) {
      const char c = *p_;
      unsigned digit = 0;
      if (Digit(c)) digit = static_cast<unsigned>(c - '0');
      else if (c >= 'a' && c <= 'f') digit = static_cast<unsigned>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F') digit = static_cast<unsigned>(c - 'A' + 10);
      else return false;
      out = out * 16 + digit;
    }
    return true;
  }

  bool Escape(std::string& out) {
    ++p_;
    if (p_ == end_) return false;
    const char c = *p_++;
    switch (c) {
      case '"': out += '"'; return true;
      case '\\': out += '\\'; return true;
      case '/': out += '/'; return true;
      case 'b': out += '\b'; return true;
      case 'f': out += '\f'; return true;
      case 'n': out += '\n'; return true;
      case 'r': out += '\r'; return true;
      case 't': out += '\t'; return true;
      case 'u': break;
      default: return false;
    }
    unsigned code = 0;
    if (!Hex4(code)) return false;
    if (code >= 0xDC00 && code <= 0xDFFF) return false;
    if (code >= 0xD800 && code <= 0xDBFF) {
      unsigned low = 0;
      if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') return false;
      p_ += 2;
      if (!Hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
      code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
    }
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      out += static_cast<char>(0xE0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (code >> 18));
      out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
    return true;
  }

  // The library's kinds: an integer is unsigned, or signed when it has a minus; a fraction or
  // an exponent makes it a double, rounded as strtod rounds (correctly, as from_chars does).
  bool Number(Json& out) {
    const char* start = p_;
    const bool negative = *p_ == '-';
    if (negative) ++p_;
    if (p_ == end_ || !Digit(*p_)) return false;
    const char* digits = p_;
    if (*p_ == '0') {
      ++p_;
    } else {
      while (p_ != end_ && Digit(*p_)) ++p_;
    }
    bool fractional = false;
    if (p_ != end_ && *p_ == '.') {
      ++p_;
      if (p_ == end_ || !Digit(*p_)) return false;
      while (p_ != end_ && Digit(*p_)) ++p_;
      fractional = true;
    }
    if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
      ++p_;
      if (p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
      if (p_ == end_ || !Digit(*p_)) return false;
      while (p_ != end_ && Digit(*p_)) ++p_;
      fractional = true;
    }
    if (!fractional) {
      // Up to 18 digits fit either kind; longer ones are the library's to range-check.
      if (p_ - digits > 18) return false;
      std::uint64_t value = 0;
      for (const char* d = digits; d != p_; ++d) value = value * 10 + static_cast<std::uint64_t>(*d - '0');
      if (negative) out = Json(static_cast<Json::number_integer_t>(-static_cast<std::int64_t>(value)));
      else out = Json(static_cast<Json::number_unsigned_t>(value));
      return true;
    }
    double value = 0;
    const auto [end, error] = std::from_chars(start, p_, value);
    if (error != std::errc() || end != p_ || !std::isfinite(value)) return false;
    out = Json(value);
    return true;
  }

  const char* p_;
  const char* end_;
  // Finished elements of the containers being read, innermost last: each container is made
  // once, at its size, when it closes.
  std::vector<Json> values_;
  std::vector<std::pair<std::string, Json>> members_;
};

}  // namespace

std::optional<Json> ParseJsonQuick(std::string_view text) {
  Json document;
  QuickParser parser(text);
  if (!parser.Document(document)) return std::nullopt;
  return document;
}

}  // namespace engine
