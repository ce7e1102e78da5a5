#pragma once
// Every number the runner reads, from scripts and from the command line, goes through here:
// the whole word must be the number, and infinities, NaN and overflowing values are refused.
#include <string>
#include <string_view>

namespace runner {

// A finite decimal number such as 4, -0.5 or 1e3.
bool ParseNumber(std::string_view text, double& out);
// ParseNumber within [low, high].
bool ParseNumberIn(std::string_view text, double low, double high, double& out);
// A whole number that fits a long long.
bool ParseInteger(std::string_view text, long long& out);

}  // namespace runner
