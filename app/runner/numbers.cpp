/*
 * Turns whole words into numbers with std::from_chars, which ignores the locale and skips no
 * leading spaces. On failure the output is left untouched, so a caller's default survives.
 */
#include "runner/numbers.h"

#include <charconv>
#include <cmath>

namespace runner {

bool ParseNumber(std::string_view text, double& out) {
  double value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // from_chars accepts "inf" and "nan", hence the finite test; the pointer test refuses trailing
  // text such as "4x".
  if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value)) return false;
  out = value;
  return true;
}

bool ParseNumberIn(std::string_view text, double low, double high, double& out) {
  double value = 0;
  if (!ParseNumber(text, value) || value < low || value > high) return false;
  out = value;
  return true;
}

bool ParseInteger(std::string_view text, long long& out) {
  long long value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end) return false;
  out = value;
  return true;
}

}  // namespace runner
