#pragma once
// `curbside validate`: checks every scene of the build list, every template, map and level
// under an assets folder, and lists each fault as "file: object path: problem".
#include <iosfwd>
#include <string>
#include <vector>

namespace validate {

struct Fault {
  std::string file;  // relative to the assets folder, e.g. "scenes/GamePlay.json"
  std::string path;  // object path or item in that file
  std::string problem;
};

class Faults {
 public:
  void Add(std::string file, std::string path, std::string problem) {
    list_.push_back({std::move(file), std::move(path), std::move(problem)});
  }
  const std::vector<Fault>& list() const { return list_; }

 private:
  std::vector<Fault> list_;
};

// Every check, over the assets folder the engine is set to (Paths::AssetsDir()).
std::vector<Fault> ValidateAssets();

// Prints the faults and a summary; returns 0 when there are none, else 1.
int RunValidate(const std::string& assetsDir, std::ostream& out);

// --- the parts, over scenes already loaded by ValidateAssets (see checks.h)
}  // namespace validate
