#include "platform/files.h"

#include "platform/log.h"
#include "platform/paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <spdlog/fmt/fmt.h>
#include <system_error>
#include <vector>

namespace engine::files {

namespace {

std::string Reason(int error) { return std::generic_category().message(error); }

std::string ParentOf(const std::string& path) {
  std::string parent = std::filesystem::path(path).parent_path().string();
  return parent.empty() ? std::string(".") : parent;
}

bool EnsureFolder(const std::string& folder, std::string* reason) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    *reason = fmt::format("cannot create folder '{}': {}", folder, ec.message());
    return false;
  }
  return true;
}

// Makes a rename inside `folder` survive a power cut.
int SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  const int result = ::fsync(fd) == 0 ? 0 : errno;
  ::close(fd);
  return result;
}

bool WriteFully(int fd, const std::string& content) {
  std::size_t done = 0;
  while (done < content.size()) {
    const ssize_t written = ::write(fd, content.data() + done, content.size() - done);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(written);
  }
  return true;
}

bool WriteFailed(const std::string& path, const std::string& reason) {
  log::Error(fmt::format("files: cannot write '{}': {}", path, reason));
  return false;
}

}  // namespace

std::string PersistentDataPath() { return Paths::DataDir(); }

char PathSeparator() { return '/'; }

std::optional<std::string> ReadAllText(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    if (error != ENOENT) log::Error(fmt::format("files: cannot read '{}': {}", path, Reason(error)));
    return std::nullopt;
  }
  std::string content;
  struct stat info {};
  if (::fstat(fd, &info) == 0 && info.st_size > 0) content.reserve(static_cast<std::size_t>(info.st_size));
  std::vector<char> buffer(64 * 1024);
  for (;;) {
    const ssize_t got = ::read(fd, buffer.data(), buffer.size());
    if (got < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      ::close(fd);
      log::Error(fmt::format("files: cannot read '{}': {}", path, Reason(error)));
      return std::nullopt;
    }
    if (got == 0) break;
    content.append(buffer.data(), static_cast<std::size_t>(got));
  }
  ::close(fd);
  return content;
}

bool WriteAllText(const std::string& path, const std::string& content) {
  if (path.empty()) return WriteFailed(path, "empty path");
  const std::string folder = ParentOf(path);
  std::string reason;
  if (!EnsureFolder(folder, &reason)) return WriteFailed(path, reason);

  std::string temp = path + ".tmp.XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return WriteFailed(path, fmt::format("cannot create a temporary file: {}", Reason(errno)));

  // From here on every failure removes the temporary file and leaves the old one alone.
  const auto abandon = [&](const std::string& what, int error) {
    ::unlink(temp.c_str());
    return WriteFailed(path, fmt::format("{}: {}", what, Reason(error)));
  };
  if (::fchmod(fd, 0644) != 0 || !WriteFully(fd, content) || ::fsync(fd) != 0) {
    const int error = errno;
    ::close(fd);
    return abandon("cannot write the temporary file", error);
  }
  if (::close(fd) != 0) return abandon("cannot close the temporary file", errno);
  if (::rename(temp.c_str(), path.c_str()) != 0) return abandon("cannot replace the file", errno);

  if (const int error = SyncFolder(folder); error != 0) {
    return WriteFailed(path, fmt::format("replaced, but folder '{}' was not synced: {}", folder, Reason(error)));
  }
  return true;
}

bool Exists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool Delete(const std::string& path) {
  if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
  const int error = errno;
  log::Error(fmt::format("files: cannot delete '{}': {}", path, Reason(error)));
  return false;
}

bool Rename(const std::string& from, const std::string& to) {
  std::string reason;
  if (!EnsureFolder(ParentOf(to), &reason)) {
    log::Error(fmt::format("files: cannot move '{}' to '{}': {}", from, to, reason));
    return false;
  }
  if (::rename(from.c_str(), to.c_str()) != 0) {
    const int error = errno;
    log::Error(fmt::format("files: cannot move '{}' to '{}': {}", from, to, Reason(error)));
    return false;
  }
  SyncFolder(ParentOf(to));
  return true;
}

}  // namespace engine::files
