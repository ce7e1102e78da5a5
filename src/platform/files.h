#pragma once

// Whole-file access for the persistent-data folder and the engine's own files.
// Failures are logged with the path and the OS reason and reported through the
// return value; nothing here throws.

#include <cstddef>
#include <optional>
#include <string>

namespace engine::files {

// Saves and preferences are small; anything larger is damage, not data.
inline constexpr std::size_t kMaxStoreFileBytes = 1024 * 1024;

// Paths::DataDir(), without a trailing separator.
std::string PersistentDataPath();
char PathSeparator();

// Whole file as bytes. A missing file gives nullopt without a log line (callers
// ask Exists first when absence matters); any other failure is logged.
std::optional<std::string> ReadAllText(const std::string& path);

// A read that tells an I/O failure (the disk, permissions) apart from a file that is too
// large to be what the caller expects. Nothing is logged: the caller knows what the file is.
struct ReadResult {
  enum class Status { Ok, Missing, Unreadable, TooLarge };
  Status status = Status::Missing;
  std::string text;    // the content when Ok
  std::string reason;  // the OS reason when Unreadable or TooLarge
};
ReadResult ReadBounded(const std::string& path, std::size_t maxBytes);
// ReadBounded of a regular file (following links), which tells Exists in the same open:
// anything else (a folder, a pipe, a device) reads as Missing and is never waited on.
ReadResult ReadRegularBounded(const std::string& path, std::size_t maxBytes);

// Replaces the file atomically: a crash or a failure leaves either the old
// content or the new one, never a mix. Creates the parent folder on demand.
// A failure that repeats for the same path is logged once, then as a count now
// and then, then as a recovery.
bool WriteAllText(const std::string& path, const std::string& content);

// WriteAllText, and on failure keeps the content to be written again by RetryDeferredWrites.
// A later write or delete of the same path drops the kept content.
bool WriteAllTextOrDefer(const std::string& path, const std::string& content);
// Writes what failed before (the engine calls this at scene changes and at shut-down).
// Returns the number of files still waiting.
std::size_t RetryDeferredWrites();

// True for a regular file (following links); folders do not count.
bool Exists(const std::string& path);

// Tells one version of a file from another without reading it: the same file (device and
// inode, so a file renamed over it differs) with the same size and modification time.
struct FileStamp {
  unsigned long long device = 0, inode = 0;
  long long size = 0, modifiedSeconds = 0, modifiedNanoseconds = 0;
  bool operator==(const FileStamp&) const = default;
};
// The stamp of a regular file (following links); nullopt for anything else or no file.
std::optional<FileStamp> StampOf(const std::string& path);

// True when no file is left at path (removed, or already absent). Folders are refused.
bool Delete(const std::string& path);

// Moves a file, replacing any file at `to`; creates the parent folder of `to`.
bool Rename(const std::string& from, const std::string& to);

// Moves a file to `path + suffix`, or `path + suffix + ".N"` for the first free N, never
// replacing an existing file. Returns the new path, or empty (logged) when it could not move.
std::string KeepAside(const std::string& path, const std::string& suffix);

// Removes `path + ".tmp.*"` files that an interrupted WriteAllText left behind. Returns how many.
// With `exists`, also tells from the same folder read what Exists(path) would.
int RemoveStaleTemporaries(const std::string& path, bool* exists = nullptr);

}  // namespace engine::files
