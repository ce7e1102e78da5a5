/*
 * Loads text resources by name from the "resources" folder under the assets folder. A name must
 * pass Refusal before a path is built from it; a refused or missing one is logged and gives an
 * empty optional.
 */
#include "platform/resources.h"

#include "platform/files.h"
#include "platform/log.h"
#include "platform/paths.h"

#include <spdlog/fmt/fmt.h>

namespace engine::resources {

namespace {

// Resource names come from scene data; keep them inside the resources folder.
const char* Refusal(const std::string& name) {
  // Returns the reason for a refusal, or null when the name may be used.
  if (name.empty()) return "the name is empty";
  if (name.front() == '/') return "absolute paths are not allowed";
  if (name.find('\\') != std::string::npos) return "backslashes are not allowed";
  // Matches anywhere, so "a..b.txt" is refused too.
  if (name.find("..") != std::string::npos) return "'..' is not allowed";
  // An embedded NUL would end the path early in calls that take a C string.
  if (name.find('\0') != std::string::npos) return "NUL characters are not allowed";
  return nullptr;
}

}  // namespace

std::optional<std::string> LoadText(const std::string& name) {
  if (const char* why = Refusal(name)) {
    log::Error(fmt::format("resources: refused resource name '{}': {}", name, why));
    return std::nullopt;
  }
  const std::string path = Paths::AssetsDir() + "/resources/" + name;
  if (!files::Exists(path)) {
    log::Error(fmt::format("resources: '{}' not found (looked for '{}')", name, path));
    return std::nullopt;
  }
  return files::ReadAllText(path);
}

}  // namespace engine::resources
