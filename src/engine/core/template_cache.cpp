#include "engine/core/template_cache.h"

#include <sys/stat.h>

#include <map>

namespace engine::scene_io {

namespace {

// Templates are small; a large file is rarely copied, and its document would stay in memory.
constexpr off_t kMaxCachedBytes = 64 * 1024;

struct Cached {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{};
  std::shared_ptr<const Json> document;

  bool Describes(const struct stat& info) const {
    return device == info.st_dev && inode == info.st_ino && size == info.st_size &&
           modified.tv_sec == info.st_mtim.tv_sec && modified.tv_nsec == info.st_mtim.tv_nsec;
  }
};

std::map<std::string, Cached, std::less<>>& Cache() {
  static std::map<std::string, Cached, std::less<>> cache;
  return cache;
}

}  // namespace

std::shared_ptr<const Json> ReadTemplateFile(const std::string& path, std::string& error) {
  struct stat info {};
  const bool cacheable = ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= kMaxCachedBytes;
  auto found = Cache().find(path);
  if (cacheable && found != Cache().end() && found->second.Describes(info)) return found->second.document;

  std::optional<Json> read = ReadJsonFile(path, &error);
  if (!read) return nullptr;
  auto document = std::make_shared<const Json>(std::move(*read));
  // Described by what stat saw before the read: a file changed in between reads as changed.
  if (cacheable) {
    Cache().insert_or_assign(path, Cached{info.st_dev, info.st_ino, info.st_size, info.st_mtim, document});
  } else if (found != Cache().end()) {
    Cache().erase(found);
  }
  return document;
}

}  // namespace engine::scene_io
