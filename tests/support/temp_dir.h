#pragma once
// A fresh folder under the system's temporary directory for one test, removed with everything
// in it when the test ends.
#include <filesystem>
#include <string>

namespace testing_support {

class TempDir {
 public:
  TempDir();  // throws when no folder can be made
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string str() const { return path_.string(); }
  // A path below the folder.
  std::string operator/(const std::string& relative) const { return (path_ / relative).string(); }
  // Writes a file below the folder, creating parents.
  void Write(const std::string& relative, const std::string& content) const;

 private:
  std::filesystem::path path_;
};

}  // namespace testing_support
