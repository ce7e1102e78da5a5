#pragma once

// Whole-file access for the persistent-data folder and the engine's own files.
// Failures are logged with the path and the OS reason and reported through the
// return value; nothing here throws.

#include <optional>
#include <string>

namespace engine::files {

// Paths::DataDir(), without a trailing separator.
std::string PersistentDataPath();
char PathSeparator();

// Whole file as bytes. A missing file gives nullopt without a log line (callers
// ask Exists first when absence matters); any other failure is logged.
std::optional<std::string> ReadAllText(const std::string& path);

// Replaces the file atomically: a crash or a failure leaves either the old
// content or the new one, never a mix. Creates the parent folder on demand.
bool WriteAllText(const std::string& path, const std::string& content);

// True for a regular file (following links); folders do not count.
bool Exists(const std::string& path);

// True when no file is left at path (removed, or already absent). Folders are refused.
bool Delete(const std::string& path);

// Moves a file, replacing any file at `to`; creates the parent folder of `to`.
bool Rename(const std::string& from, const std::string& to);

}  // namespace engine::files
