#include "engine/core/template_cache.h"

#include <map>

#include "platform/files.h"

namespace engine::scene_io {

namespace {

// Templates are small; a large file is rarely copied, and its document would stay in memory.
constexpr long long kMaxCachedBytes = 64 * 1024;

struct Cached {
  files::FileStamp stamp;
  std::shared_ptr<const Json> document;
};

std::map<std::string, Cached, std::less<>>& Cache() {
  static std::map<std::string, Cached, std::less<>> cache;
  return cache;
}

}  // namespace

std::shared_ptr<const Json> ReadTemplateFile(const std::string& path, std::string& error) {
  std::optional<files::FileStamp> stamp = files::StampOf(path);
  if (stamp && stamp->size > kMaxCachedBytes) stamp.reset();
  auto found = Cache().find(path);
  if (stamp && found != Cache().end() && found->second.stamp == *stamp) return found->second.document;

  std::optional<Json> read = ReadJsonDataFile(path, &error);
  if (!read) return nullptr;
  auto document = std::make_shared<const Json>(std::move(*read));
  // Stamped with what was seen before the read: a file changed in between reads as changed.
  if (stamp) {
    Cache().insert_or_assign(path, Cached{*stamp, document});
  } else if (found != Cache().end()) {
    Cache().erase(found);
  }
  return document;
}

}  // namespace engine::scene_io
