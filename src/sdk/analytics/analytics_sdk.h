#pragma once
// Our stand-in for the analytics SDK: it accepts progression events and keeps them, in order,
// in a JSON Lines file in the persistent-data folder and in the log.
#include <string>
#include <vector>

namespace sdk::analytics {

enum class ProgressionStatus { Start, Complete, Fail };

struct ProgressionEvent {
  ProgressionStatus status;
  std::string progression1;
  std::string progression2;
  bool operator==(const ProgressionEvent&) const = default;
};

const char* StatusName(ProgressionStatus status);

// Takes its options from its own settings; events sent before it are accepted too.
void Initialize();
bool IsInitialized();
void AddProgressionEvent(ProgressionStatus status, const std::string& progression1,
                         const std::string& progression2);

// The events of this run, oldest first, and the file they are appended to.
const std::vector<ProgressionEvent>& Events();
std::string EventFilePath();
void ResetForNewRun();

}  // namespace sdk::analytics
