/*
 * Reduces a build to one hash. ContentHash lists the regular files under the assets folder and
 * writes a manifest of text lines, first the program's hash, then one path and hash per file. The
 * result is the hash of that manifest, so a changed, added or renamed file alters it.
 */
#include "replay/content_hash.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/digest.h"

namespace replay {

namespace {
std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The program is the same for the whole process; its bytes are read once.
const std::string& ProgramHash() {
  static const std::string hash = [] {
    std::error_code error;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    return engine::digest::Sha256Hex(error ? std::string("unknown program") : ReadBytes(self));
  }();
  return hash;
}
}  // namespace

std::string ContentHash(const std::string& assetsDir) {
  namespace fs = std::filesystem;
  std::vector<fs::path> files;
  std::error_code error;
  for (fs::recursive_directory_iterator it(assetsDir, error), end; !error && it != end; it.increment(error)) {
    if (it->is_regular_file(error)) files.push_back(it->path());
  }
  // Directory iteration has no fixed order; without the sort, the same files could give different
  // manifests.
  std::sort(files.begin(), files.end());
  std::string manifest = "program " + ProgramHash() + "\n";
  for (const fs::path& file : files) {
    // Paths relative to the assets folder keep its own location out of the hash.
    manifest += fs::relative(file, assetsDir, error).generic_string() + " " + engine::digest::Sha256Hex(ReadBytes(file)) + "\n";
  }
  return engine::digest::Sha256Hex(manifest);
}

}  // namespace replay
