/*
 * Collects progression events in one process-wide record and mirrors them into a JSON Lines file.
 * An event goes to memory first, then to the log, then into the journal text, which is written out
 * whole. An existing file is read at the first event, so its lines stay ahead of the new ones.
 * Recording does not depend on Initialize, which only sets a flag and logs.
 */
#include "sdk/analytics/analytics_sdk.h"

#include <spdlog/fmt/fmt.h>

#include "platform/files.h"
#include "platform/json.h"
#include "platform/log.h"

namespace sdk::analytics {

namespace {
struct State {
  bool initialized = false;
  std::vector<ProgressionEvent> events;
  std::string journal;  // the file's text as this run wrote it
  bool journalRead = false;
};
State& state() {
  static State instance;
  return instance;
}
}  // namespace

const char* StatusName(ProgressionStatus status) {
  switch (status) {
    case ProgressionStatus::Start:
      return "Start";
    case ProgressionStatus::Complete:
      return "Complete";
    case ProgressionStatus::Fail:
      return "Fail";
  }
  return "?";
}

std::string EventFilePath() {
  return engine::files::PersistentDataPath() + engine::files::PathSeparator() + "analytics_events.jsonl";
}

void Initialize() {
  if (state().initialized) return;
  state().initialized = true;
  engine::log::Info("Analytics initialized");
}

bool IsInitialized() { return state().initialized; }

void AddProgressionEvent(ProgressionStatus status, const std::string& progression1,
                         const std::string& progression2) {
  State& s = state();
  s.events.push_back({status, progression1, progression2});
  engine::log::Info(fmt::format("Analytics progression {} {} {}", StatusName(status), progression1, progression2));
  // Append by rewriting whole: the file API replaces files atomically, so a crash never
  // leaves half a line.
  const std::string path = EventFilePath();
  if (!s.journalRead) {
    // Limits the read to the first event; from then on the journal in memory is the source of
    // every write.
    s.journalRead = true;
    if (engine::files::Exists(path)) s.journal = engine::files::ReadAllText(path).value_or("");
    // A last line without its newline would otherwise run together with the next event and spoil
    // both records.
    if (!s.journal.empty() && s.journal.back() != '\n') s.journal += '\n';
  }
  const engine::Json line = {{"status", StatusName(status)}, {"progression1", progression1},
                             {"progression2", progression2}};
  s.journal += line.dump() + "\n";
  // After a failed write the line stays in the journal, so the next event's write carries it too.
  if (!engine::files::WriteAllText(path, s.journal)) {
    engine::log::Warning("Analytics: event kept in memory only; the event file could not be written");
  }
}

const std::vector<ProgressionEvent>& Events() { return state().events; }

// Clears journalRead as well, so the next event reads the file again and continues after its
// lines.
void ResetForNewRun() { state() = State{}; }

}  // namespace sdk::analytics
