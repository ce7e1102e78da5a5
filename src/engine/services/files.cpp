/*
 * Reads and writes whole files, and turns system errors into results and log lines. A write fills
 * a temporary file beside the target, syncs it and renames it over the target, so the path holds
 * either the old content or the new. Two maps keyed by path last for the whole process: one counts
 * failures in a row to thin out the log, the other holds content waiting for another attempt. The
 * wrapped system calls first ask the fault layer whether to fail.
 */
#include "platform/files.h"

#include "engine/services/file_faults.h"
#include "platform/log.h"
#include "platform/paths.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <map>
#include <spdlog/fmt/fmt.h>
#include <system_error>
#include <vector>

namespace engine::files {

namespace {

using faults::Op;

std::string Reason(int error) { return std::generic_category().message(error); }

// The system calls below, each first asking whether a test wants it to fail.
int Fail(int error) {
  // Sets errno and returns -1 as a system call does, so callers handle an injected failure and a
  // real one by the same path.
  errno = error;
  return -1;
}
int OpenFile(const std::string& path, int flags) {
  if (const int error = faults::Take(Op::Open, path)) return Fail(error);
  return ::open(path.c_str(), flags);
}
ssize_t ReadSome(int fd, const std::string& path, char* buffer, std::size_t size) {
  if (const int error = faults::Take(Op::Read, path)) return Fail(error);
  return ::read(fd, buffer, size);
}
ssize_t WriteSome(int fd, const std::string& path, const char* data, std::size_t size) {
  if (const int error = faults::Take(Op::Write, path)) return Fail(error);
  return ::write(fd, data, size);
}
int SyncFile(int fd, const std::string& path) {
  if (const int error = faults::Take(Op::Fsync, path)) return Fail(error);
  return ::fsync(fd);
}
int RenameFile(const std::string& from, const std::string& to) {
  // Rename faults are matched against the destination. Write and sync faults see the temporary
  // name, which begins with the target's path, so a test naming the target reaches those too.
  if (const int error = faults::Take(Op::Rename, to)) return Fail(error);
  return ::rename(from.c_str(), to.c_str());
}

// A bare name such as "save.json" has an empty parent, which the folder calls cannot use, so it
// becomes ".".
std::string ParentOf(const std::string& path) {
  std::string parent = std::filesystem::path(path).parent_path().string();
  return parent.empty() ? std::string(".") : parent;
}

// A folder that already exists is no error. `reason` is written only on failure and must not be
// null.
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
  // The error is taken before close can overwrite errno, and returned rather than left there.
  const int result = ::fsync(fd) == 0 ? 0 : errno;
  ::close(fd);
  return result;
}

// write may accept only part: if 4096 of 10000 bytes go out, the next call starts at 4096 with
// 5904 left. An interrupted call is repeated, and empty content succeeds without a call. On false,
// errno still holds the cause.
bool WriteFully(int fd, const std::string& path, const std::string& content) {
  std::size_t done = 0;
  while (done < content.size()) {
    const ssize_t written = WriteSome(fd, path, content.data() + done, content.size() - done);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(written);
  }
  return true;
}

// Failed writes in a row, per path: a full disk fails every frame, and one line per frame
// would bury everything else in the log.
std::map<std::string, long>& FailureCounts() {
  static std::map<std::string, long> counts;
  return counts;
}

// 100 shrinks to 1 and passes, 20 stops at 2 and does not; failures are thus logged at 1, 10, 100,
// 1000 and so on.
bool IsPowerOfTen(long n) {
  while (n >= 10 && n % 10 == 0) n /= 10;
  return n == 1;
}

// The result is false in every case, so that callers can log and return in one statement.
bool WriteFailed(const std::string& path, const std::string& reason) {
  const long count = ++FailureCounts()[path];
  if (count == 1) {
    log::Error(fmt::format("files: cannot write '{}': {}", path, reason));
  } else if (IsPowerOfTen(count)) {
    log::Error(fmt::format("files: still cannot write '{}' ({} attempts in a row): {}", path, count, reason));
  }
  return false;
}

void WriteSucceeded(const std::string& path) {
  const auto found = FailureCounts().find(path);
  if (found == FailureCounts().end()) return;
  log::Info(fmt::format("files: wrote '{}' after {} failed attempt{}", path, found->second,
                        found->second == 1 ? "" : "s"));
  // Forgetting the count makes the next failure log as a first one again.
  FailureCounts().erase(found);
}

// Content whose last write failed, one entry per path; a newer failure replaces the older content.
std::map<std::string, std::string>& Deferred() {
  static std::map<std::string, std::string> writes;
  return writes;
}

}  // namespace

std::string PersistentDataPath() { return Paths::DataDir(); }

char PathSeparator() { return '/'; }

std::optional<std::string> ReadAllText(const std::string& path) {
  // The largest size_t serves as no limit. A missing file gives nullopt without a log line, unlike
  // other failures.
  ReadResult read = ReadBounded(path, static_cast<std::size_t>(-1));
  if (read.status == ReadResult::Status::Ok) return std::move(read.text);
  if (read.status != ReadResult::Status::Missing) {
    log::Error(fmt::format("files: cannot read '{}': {}", path, read.reason));
  }
  return std::nullopt;
}

namespace {

// Relies on a fresh ReadResult having the status Missing: the early returns of `result` hand it
// back unchanged. Each exit after the open closes the descriptor.
ReadResult ReadUpTo(const std::string& path, std::size_t maxBytes, bool regularOnly) {
  ReadResult result;
  // Non-blocking, so that opening a pipe to find it is not a file returns at once.
  const int fd = OpenFile(path, O_RDONLY | O_CLOEXEC | (regularOnly ? O_NONBLOCK : 0));
  if (fd < 0) {
    const int error = errno;
    if (error != ENOENT) result = {ReadResult::Status::Unreadable, "", Reason(error)};
    return result;
  }
  struct stat info {};
  const bool described = ::fstat(fd, &info) == 0;
  if (regularOnly && !(described && S_ISREG(info.st_mode))) {
    // Saved before close can change it; it means something only when fstat failed.
    const int error = errno;
    ::close(fd);
    if (!described) return {ReadResult::Status::Unreadable, "", Reason(error)};
    return result;  // Missing, as Exists would say
  }
  // Opening a folder for reading succeeds, so it is turned away here, before the first read.
  if (described && S_ISDIR(info.st_mode)) {
    ::close(fd);
    return {ReadResult::Status::Unreadable, "", Reason(EISDIR)};
  }
  // `info` starts zeroed, so a failed fstat skips this block and leaves the limit to the loop
  // below.
  if (info.st_size > 0 && S_ISREG(info.st_mode)) {
    if (static_cast<std::size_t>(info.st_size) > maxBytes) {
      ::close(fd);
      return {ReadResult::Status::TooLarge, "",
              fmt::format("{} bytes, more than the {} a file of this kind may hold", info.st_size, maxBytes)};
    }
    result.text.reserve(static_cast<std::size_t>(info.st_size));
  }
  // The size check above misses devices and files that grow while being read. The buffer is
  // left uninitialised: zero-filling a large one cost more than reading a small file.
  char buffer[16 * 1024];
  for (;;) {
    const ssize_t got = ReadSome(fd, path, buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      ::close(fd);
      return {ReadResult::Status::Unreadable, "", Reason(error)};
    }
    if (got == 0) break;
    // Checked before appending, so the text never outgrows the limit. With a limit of 20000 and a
    // first chunk of 16384, a second of 3616 still fits and one of 3617 is refused.
    if (result.text.size() + static_cast<std::size_t>(got) > maxBytes) {
      ::close(fd);
      return {ReadResult::Status::TooLarge, "", fmt::format("more than the {} bytes a file of this kind may hold", maxBytes)};
    }
    result.text.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(fd);
  result.status = ReadResult::Status::Ok;
  return result;
}

}  // namespace

ReadResult ReadBounded(const std::string& path, std::size_t maxBytes) { return ReadUpTo(path, maxBytes, false); }

ReadResult ReadRegularBounded(const std::string& path, std::size_t maxBytes) {
  return ReadUpTo(path, maxBytes, true);
}

bool WriteAllText(const std::string& path, const std::string& content) {
  if (path.empty()) return WriteFailed(path, "empty path");
  const std::string folder = ParentOf(path);
  std::string reason;
  if (!EnsureFolder(folder, &reason)) return WriteFailed(path, reason);

  // Kept in the target's folder because rename cannot cross file systems. mkstemp writes the
  // chosen name into this string, which the later steps use.
  std::string temp = path + ".tmp.XXXXXX";
  const int injected = faults::Take(Op::Open, path);
  const int fd = injected ? Fail(injected) : ::mkstemp(temp.data());
  if (fd < 0) return WriteFailed(path, fmt::format("cannot create a temporary file: {}", Reason(errno)));

  // From here on every failure removes the temporary file and leaves the old one alone.
  const auto abandon = [&](const std::string& what, int error) {
    ::unlink(temp.c_str());
    return WriteFailed(path, fmt::format("{}: {}", what, Reason(error)));
  };
  // mkstemp creates the file for its owner alone, hence the fchmod. The order matters: the data
  // must reach the disk before the rename, or a power cut could leave the new name on incomplete
  // content. The chain stops at the first failure, so errno belongs to that step.
  if (::fchmod(fd, 0644) != 0 || !WriteFully(fd, temp, content) || SyncFile(fd, temp) != 0) {
    const int error = errno;
    ::close(fd);
    return abandon("cannot write the temporary file", error);
  }
  // close can report a write error that was held back, so the old file is not replaced until it
  // succeeds.
  if (::close(fd) != 0) return abandon("cannot close the temporary file", errno);
  if (RenameFile(temp, path) != 0) return abandon("cannot replace the file", errno);
  // The path now holds newer content; a deferred copy left here would overwrite it at the next
  // retry.
  Deferred().erase(path);

  // Failing here returns false although the file already has the new content. WriteAllTextOrDefer
  // then keeps the content, and a retry writes it again.
  if (const int error = SyncFolder(folder); error != 0) {
    return WriteFailed(path, fmt::format("replaced, but folder '{}' was not synced: {}", folder, Reason(error)));
  }
  WriteSucceeded(path);
  return true;
}

bool WriteAllTextOrDefer(const std::string& path, const std::string& content) {
  if (WriteAllText(path, content)) return true;
  Deferred()[path] = content;
  return false;
}

std::size_t RetryDeferredWrites() {
  // Copied first: a write that succeeds erases its own entry.
  const std::map<std::string, std::string> waiting = Deferred();
  // A write that fails again stores the same content back, so the size returned counts the paths
  // still waiting.
  for (const auto& [path, content] : waiting) WriteAllTextOrDefer(path, content);
  return Deferred().size();
}

bool Exists(const std::string& path) {
  struct stat info {};
  // stat follows symbolic links, so a link to a regular file counts, while a folder or a pipe does
  // not.
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::optional<FileStamp> StampOf(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  // Nanoseconds stand beside the seconds so that two writes within one second can differ, and a
  // file renamed into place brings its own inode number.
  return FileStamp{info.st_dev, info.st_ino, info.st_size, info.st_mtim.tv_sec, info.st_mtim.tv_nsec};
}

bool Delete(const std::string& path) {
  // Dropped first, or a later retry would bring the deleted file back. A file already gone counts
  // as deleted.
  Deferred().erase(path);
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
  // Replaces an existing `to`; KeepAside uses the variant that refuses.
  if (RenameFile(from, to) != 0) {
    const int error = errno;
    log::Error(fmt::format("files: cannot move '{}' to '{}': {}", from, to, Reason(error)));
    return false;
  }
  SyncFolder(ParentOf(to));
  return true;
}

namespace {

// rename that refuses to replace `to`: 0, or the error.
int MoveWithoutReplacing(const std::string& from, const std::string& to) {
  if (const int error = faults::Take(Op::Rename, to)) return error;
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  // Only a missing flag or call leads to the fallback; other errors, EEXIST among them, go to the
  // caller.
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // A file system without the flag: a hard link also refuses an existing name.
  if (::link(from.c_str(), to.c_str()) != 0) return errno;
  ::unlink(from.c_str());
  return 0;
}

}  // namespace

// Returns the name used, or an empty string on failure. For "a.json" and ".bad" it tries
// "a.json.bad", then "a.json.bad.1", "a.json.bad.2" and onwards.
std::string KeepAside(const std::string& path, const std::string& suffix) {
  const std::string base = path + suffix;
  int error = MoveWithoutReplacing(path, base);
  // Only a taken name moves on to the next number; another error ends the search at once.
  for (long n = 1; error == EEXIST && n <= 100000; ++n) {
    const std::string numbered = fmt::format("{}.{}", base, n);
    error = MoveWithoutReplacing(path, numbered);
    if (error == 0) {
      SyncFolder(ParentOf(path));
      return numbered;
    }
  }
  if (error != 0) {
    log::Error(fmt::format("files: cannot keep '{}' aside as '{}[.N]': {}", path, base, Reason(error)));
    return {};
  }
  SyncFolder(ParentOf(path));
  return base;
}

// One listing serves both the clean-up and the existence answer, which `exists` receives when it
// is not null. A temporary still being written matches as well, so no write to this path may be
// under way.
int RemoveStaleTemporaries(const std::string& path, bool* exists) {
  const std::filesystem::path target(path);
  const std::string file = target.filename().string();
  const std::string prefix = file + ".tmp.";
  const std::string folder = target.has_parent_path() ? target.parent_path().string() : ".";
  auto isRegular = [](const std::string& found, const dirent& entry) {
    struct stat info {};
    // The directory entry usually settles the type without a stat; links and unknown types need
    // one.
    return entry.d_type == DT_REG || ((entry.d_type == DT_LNK || entry.d_type == DT_UNKNOWN) &&
                                      ::stat(found.c_str(), &info) == 0 && S_ISREG(info.st_mode));
  };
  // Runs on every load of a store: a plain directory read, with paths built only for a match.
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) {
    if (exists) *exists = Exists(path);  // a folder that cannot be listed may still hold it
    return 0;
  }
  if (exists) *exists = false;
  int removed = 0;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    // `exists` stays false unless the listing meets the file's own name.
    if (exists && name == file) {
      *exists = isRegular(path, *entry);
      continue;
    }
    // mkstemp's six characters, nothing more: other files are not ours to remove.
    if (name.size() != prefix.size() + 6 || name.substr(0, prefix.size()) != prefix) continue;
    const std::string found = (std::filesystem::path(folder) / name).string();
    if (!isRegular(found, *entry)) continue;
    // A file that cannot be removed is left out of the count and the log.
    if (::unlink(found.c_str()) == 0) {
      ++removed;
      log::Info(fmt::format("files: removed '{}', left by an interrupted write", found));
    }
  }
  ::closedir(dir);
  return removed;
}

}  // namespace engine::files
