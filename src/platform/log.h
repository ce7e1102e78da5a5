#pragma once

// Debug log of the engine: three levels, one line per message on standard
// output ("[info] ", "[warning] " or "[error] " then the message verbatim).
// Logging is synchronous, so a line is out before the call returns.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

namespace detail {
struct LogCaptureAccess;
}

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

namespace log {
void Info(std::string_view message);
void Warning(std::string_view message);
void Error(std::string_view message);

// Console output is on by default; tests switch it off to keep their output quiet.
void SetConsoleOutput(bool enabled);
bool ConsoleOutput();
}  // namespace log

// Records every line logged while it is alive. Captures may nest and may end
// in any order; each one sees all lines logged during its own lifetime.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& Lines() const { return lines_; }
  bool Contains(LogLevel level, std::string_view substring) const;
  std::size_t Count(LogLevel level, std::string_view substring = {}) const;
  void Clear() { lines_.clear(); }

 private:
  friend struct detail::LogCaptureAccess;
  std::vector<LogLine> lines_;
};

}  // namespace engine
