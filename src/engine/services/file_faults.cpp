/*
 * Keeps the injected failures in one process-wide list, in the order they were added. Take answers
 * with the first that fits the operation and path.
 */
#include "engine/services/file_faults.h"

#include <vector>

namespace engine::files::faults {

namespace {

struct Fault {
  Op op;
  int error;
  std::string pathPart;
  int times;
};

std::vector<Fault>& Active() {
  static std::vector<Fault> faults;
  return faults;
}

}  // namespace

void Inject(Op op, int error, std::string pathPart, int times) {
  Active().push_back({op, error, std::move(pathPart), times});
}

void Clear() { Active().clear(); }

int Take(Op op, const std::string& path) {
  std::vector<Fault>& faults = Active();
  for (auto it = faults.begin(); it != faults.end(); ++it) {
    if (it->op != op || path.find(it->pathPart) == std::string::npos) continue;
    const int error = it->error;
    // A count of 2 goes to 1, then to 0 and is erased; a negative count is never used up. The
    // error is copied beforehand because erasing destroys the entry.
    if (it->times > 0 && --it->times == 0) faults.erase(it);
    return error;
  }
  return 0;
}

}  // namespace engine::files::faults
