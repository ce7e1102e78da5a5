/*
 * Sends each log line to two spdlog sinks: the console and a sink that feeds the live LogCapture
 * objects. Info, Warning and Error go through Write to one shared logger, created on first use. A
 * LogCapture adds itself to the capture sink when constructed and removes itself when destroyed,
 * and collects the lines logged in between.
 */
#include "platform/log.h"

#include <spdlog/logger.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/stdout_sinks.h>

#include <algorithm>
#include <memory>
#include <mutex>

namespace engine {

namespace detail {

struct LogCaptureAccess {
  static void Append(LogCapture& capture, LogLevel level, std::string_view text) {
    capture.lines_.push_back(LogLine{level, std::string(text)});
  }
};

}  // namespace detail

namespace {

// Levels below info fold into Info, and critical folds into Error.
LogLevel FromSpdlog(spdlog::level::level_enum level) {
  switch (level) {
    case spdlog::level::warn:
      return LogLevel::Warning;
    case spdlog::level::err:
    case spdlog::level::critical:
      return LogLevel::Error;
    default:
      return LogLevel::Info;
  }
}

// Hands each line to every live capture; the raw message is kept, not the
// formatted one, so tests compare exactly what the caller logged.
class CaptureSink final : public spdlog::sinks::base_sink<std::mutex> {
 public:
  void Add(LogCapture* capture) {
    // This is the mutex base_sink already holds while it calls sink_it_, so the list cannot change
    // during delivery. Locking it again inside sink_it_ would deadlock.
    std::lock_guard<std::mutex> lock(mutex_);
    captures_.push_back(capture);
  }
  void Remove(LogCapture* capture) {
    std::lock_guard<std::mutex> lock(mutex_);
    captures_.erase(std::remove(captures_.begin(), captures_.end(), capture), captures_.end());
  }

 protected:
  void sink_it_(const spdlog::details::log_msg& msg) override {
    // The payload is only a view into the message; Append makes the copy that outlives this call.
    const std::string_view text(msg.payload.data(), msg.payload.size());
    const LogLevel level = FromSpdlog(msg.level);
    for (LogCapture* capture : captures_) detail::LogCaptureAccess::Append(*capture, level, text);
  }
  void flush_() override {}

 private:
  // Not owned. Each pointer must be removed before its capture dies, which the LogCapture
  // destructor does.
  std::vector<LogCapture*> captures_;
};

struct Logger {
  std::shared_ptr<spdlog::sinks::stdout_sink_mt> console = std::make_shared<spdlog::sinks::stdout_sink_mt>();
  std::shared_ptr<CaptureSink> capture = std::make_shared<CaptureSink>();
  std::shared_ptr<spdlog::logger> logger;
  bool consoleEnabled = true;

  Logger() {
    console->set_pattern("[%l] %v");
    // Not registered with spdlog's registry: other code may configure its own
    // default logger without touching this one.
    logger = std::make_shared<spdlog::logger>("curbside", spdlog::sinks_init_list{console, capture});
    logger->set_level(spdlog::level::info);
    // Matches the logger's own level, so each accepted line is flushed at once.
    logger->flush_on(spdlog::level::info);
  }
};

// Never destroyed, so code logging from static destructors stays safe.
Logger& Instance() {
  static Logger* instance = new Logger();
  return *instance;
}

void Write(spdlog::level::level_enum level, std::string_view message) {
  // Passed as a finished string, not as a format, so braces in a message are printed as they are.
  Instance().logger->log(level, spdlog::string_view_t(message.data(), message.size()));
}

bool Matches(const LogLine& line, LogLevel level, std::string_view substring) {
  // An empty substring is found at position 0 and so matches any line of the given level.
  return line.level == level && line.text.find(substring) != std::string::npos;
}

}  // namespace

namespace log {

void Info(std::string_view message) { Write(spdlog::level::info, message); }
void Warning(std::string_view message) { Write(spdlog::level::warn, message); }
void Error(std::string_view message) { Write(spdlog::level::err, message); }

void SetConsoleOutput(bool enabled) {
  Logger& logger = Instance();
  logger.consoleEnabled = enabled;
  // Only the console sink is silenced. Changing the logger's level instead would also starve the
  // captures.
  logger.console->set_level(enabled ? spdlog::level::trace : spdlog::level::off);
}

bool ConsoleOutput() { return Instance().consoleEnabled; }

}  // namespace log

LogCapture::LogCapture() { Instance().capture->Add(this); }

LogCapture::~LogCapture() { Instance().capture->Remove(this); }

bool LogCapture::Contains(LogLevel level, std::string_view substring) const {
  return std::any_of(lines_.begin(), lines_.end(),
                     [&](const LogLine& line) { return Matches(line, level, substring); });
}

std::size_t LogCapture::Count(LogLevel level, std::string_view substring) const {
  // Counts lines, not occurrences: a line holding the substring twice adds one.
  return static_cast<std::size_t>(std::count_if(
      lines_.begin(), lines_.end(), [&](const LogLine& line) { return Matches(line, level, substring); }));
}

}  // namespace engine
