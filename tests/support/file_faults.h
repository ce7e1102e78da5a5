#pragma once
// Injected file-layer failures for one test; all are cleared when it ends.
#include "engine/services/file_faults.h"

namespace testing_support {

class ScopedFileFaults {
 public:
  ScopedFileFaults() { engine::files::faults::Clear(); }
  ~ScopedFileFaults() { engine::files::faults::Clear(); }
  ScopedFileFaults(const ScopedFileFaults&) = delete;
  ScopedFileFaults& operator=(const ScopedFileFaults&) = delete;

  void Fail(engine::files::faults::Op op, int error, const std::string& pathPart = "", int times = -1) {
    engine::files::faults::Inject(op, error, pathPart, times);
  }
  void Clear() { engine::files::faults::Clear(); }
};

}  // namespace testing_support
