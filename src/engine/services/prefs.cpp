#include "platform/prefs.h"

#include "platform/files.h"
#include "platform/json.h"
#include "platform/log.h"
#include "platform/paths.h"

#include <sys/stat.h>

#include <map>
#include <set>
#include <spdlog/fmt/fmt.h>
#include <variant>

namespace engine {

namespace {

using Value = std::variant<int32_t, std::string>;

struct Store {
  bool loaded = false;
  std::string dir;  // config folder the values were read from
  std::map<std::string, Value> values;
  bool folderSeen = false;  // `dir` existed at load time or after a save
  // True while memory holds something the file lacks. A successful WriteOut clears it, and so does
  // a fresh Load.
  bool dirty = false;
  // Limits a lasting disk problem to one error message, and lets the next success be reported.
  bool failing = false;                    // the last flush failed
  std::set<std::string> warnedMismatches;  // one warning per key, not one per frame
};

Store& PrefsState() {
  static Store store;
  return store;
}

std::string FileIn(const std::string& dir) { return dir + "/" + Prefs::kFileName; }

bool FolderExists(const std::string& dir) {
  struct stat info {};
  return ::stat(dir.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Moves a damaged file out of the way without overwriting an older damaged copy.
std::string KeepAside(const std::string& path) { return files::KeepAside(path, ".corrupt"); }

// An empty path means the move failed.
std::string AsideNote(const std::string& aside) {
  return aside.empty() ? std::string("the original could not be kept aside and will be overwritten at the next save")
                       : fmt::format("the original is kept as '{}'", aside);
}

void ParseInto(Store& store, const std::string& path, const std::string& text) {
  std::string error;
  const std::optional<Json> parsed = ParseJsonData(text, &error);
  if (!parsed || !parsed->is_object()) {
    const std::string problem =
        parsed ? fmt::format("the top level is {}, not an object", parsed->type_name()) : "not valid JSON: " + error;
    const std::string aside = KeepAside(path);
    log::Error(fmt::format("prefs: '{}' is corrupt ({}); using defaults for every key; {}", path, problem,
                           AsideNote(aside)));
    return;
  }

  std::size_t bad = 0;
  for (const auto& [key, value] : parsed->items()) {
    int32_t number = 0;
    if (value.is_string()) {
      store.values[key] = value.get<std::string>();
    } else if (json_detail::Convert(value, number)) {
      store.values[key] = number;
    } else {
      ++bad;
      const std::string what = value.is_number_integer() || value.is_number_unsigned()
                                   ? std::string("an integer outside the 32-bit range")
                                   : fmt::format("a {} value", value.type_name());
      log::Error(fmt::format("prefs: '{}' entry '{}' is {}, not an integer or a string; it reads as missing", path,
                             key, what));
    }
  }
  if (bad == 0) return;
  const std::string aside = KeepAside(path);
  log::Error(fmt::format("prefs: '{}' had {} bad entr{}; {}", path, bad, bad == 1 ? "y" : "ies", AsideNote(aside)));
  // The good entries now live only in memory: write them back.
  store.dirty = !store.values.empty();
}

void Load(Store& store, const std::string& dir) {
  // Throws away unsaved values and warning history, so a caller that wants them saved must write
  // first.
  store = Store{};
  // Set before anything can fail, so a bad file is read and reported once, not on each access.
  store.loaded = true;
  store.dir = dir;
  store.folderSeen = FolderExists(dir);
  const std::string path = FileIn(dir);
  files::RemoveStaleTemporaries(path);
  if (!files::Exists(path)) {
    // A missing file is normal on a first run and passes silently. If stat still finds something,
    // the path is taken by another kind of entry, such as a folder.
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) log::Error(fmt::format("prefs: '{}' is not a file; using defaults", path));
    return;
  }
  using Status = files::ReadResult::Status;
  const files::ReadResult read = files::ReadBounded(path, files::kMaxStoreFileBytes);
  if (read.status == Status::Ok) {
    ParseInto(store, path, read.text);
    return;
  }
  // The next write would replace the file with only the keys set since: keep it first.
  if (read.status == Status::TooLarge) {
    const std::string aside = KeepAside(path);
    log::Error(fmt::format("prefs: '{}' is corrupt (too large: {}); using defaults for every key; {}", path,
                           read.reason, AsideNote(aside)));
    return;
  }
  // Gets its own suffix because the content may be intact, unlike the ".corrupt" copies.
  const std::string aside = files::KeepAside(path, ".unreadable");
  log::Error(fmt::format("prefs: cannot read '{}' ({}): a disk or permission problem, not damage; using "
                         "defaults for every key; {}",
                         path, read.reason.empty() ? "it vanished while being read" : read.reason,
                         AsideNote(aside)));
}

bool WriteOut(Store& store) {
  Json object = Json::object();
  for (const auto& [key, value] : store.values) {
    if (const auto* number = std::get_if<int32_t>(&value)) {
      object[key] = *number;
    } else {
      object[key] = std::get<std::string>(value);
    }
  }
  const std::string path = FileIn(store.dir);
  // On failure dirty is left set, which is what makes the next Flush try again.
  if (!files::WriteAllText(path, ToPrettyText(object) + "\n")) {
    if (!store.failing) {
      log::Error(fmt::format("prefs: could not save {} value(s) to '{}'; will retry at the next flush",
                             store.values.size(), path));
    }
    store.failing = true;
    return false;
  }
  if (store.failing) log::Info(fmt::format("prefs: saved '{}' after earlier failures", path));
  store.failing = false;
  store.dirty = false;
  store.folderSeen = true;
  return true;
}

Store& Loaded() {
  Store& store = PrefsState();
  const std::string dir = Paths::ConfigDir();
  if (!store.loaded) {
    Load(store, dir);
  } else if (store.dir != dir) {
    if (store.dirty) {
      // A folder that existed and then vanished was given up by its owner (a
      // test, an uninstall): recreating it for stale values would only leave
      // litter. A folder never created yet (first run) is created as usual.
      if (!store.folderSeen || FolderExists(store.dir)) {
        WriteOut(store);
      } else {
        log::Warning(fmt::format("prefs: folder '{}' is gone; its unsaved values were dropped", store.dir));
      }
    }
    Load(store, dir);
  }
  return store;
}

template <class T>
void Set(const std::string& key, T value) {
  Store& store = Loaded();
  // Storing a value re-arms the type warning for this key, even when the value turns out to be
  // unchanged.
  store.warnedMismatches.erase(key);
  auto found = store.values.find(key);
  // The type is tested first because std::get throws on the wrong alternative. Replacing the
  // integer 1 with the string "1" therefore counts as a change.
  if (found != store.values.end() && std::holds_alternative<T>(found->second) &&
      std::get<T>(found->second) == value) {
    return;  // unchanged: no rewrite of the file
  }
  store.values[key] = std::move(value);
  store.dirty = true;
}

// With only two possible types, a mismatch means the value has the other one, so each caller can
// pass the text for stored as a constant. The stored value is left alone.
template <class T>
T Get(const std::string& key, const T& def, const char* wanted, const char* stored) {
  Store& store = Loaded();
  const auto found = store.values.find(key);
  if (found == store.values.end()) return def;
  if (const T* value = std::get_if<T>(&found->second)) return *value;
  // insert reports true only for a key not yet in the set, which limits the warning to the first
  // mismatched read.
  if (store.warnedMismatches.insert(key).second) {
    log::Warning(fmt::format("prefs: key '{}' holds {}, read as {}; returning the default", key, stored, wanted));
  }
  return def;
}

}  // namespace

int32_t Prefs::GetInt(const std::string& key, int32_t def) { return Get<int32_t>(key, def, "an integer", "a string"); }

void Prefs::SetInt(const std::string& key, int32_t value) { Set<int32_t>(key, value); }

std::string Prefs::GetString(const std::string& key, const std::string& def) {
  return Get<std::string>(key, def, "a string", "an integer");
}

void Prefs::SetString(const std::string& key, const std::string& value) { Set<std::string>(key, value); }

// Ignores the type: a key holding a string counts as present although GetInt returns its default.
bool Prefs::HasKey(const std::string& key) { return Loaded().values.count(key) != 0; }

// Gives the value in its stored type, so unlike Get it can never trigger the mismatch warning.
std::optional<std::variant<int32_t, std::string>> Prefs::Peek(const std::string& key) {
  const Store& store = Loaded();
  auto it = store.values.find(key);
  if (it == store.values.end()) return std::nullopt;
  return it->second;
}

bool Prefs::Flush() {
  // Nothing read or nothing changed since the last write. Every frame ends with a flush, so
  // this is decided before the folder is looked up (a string built from the environment).
  if (!PrefsState().loaded || !PrefsState().dirty) return true;
  Store& store = Loaded();
  return !store.dirty || WriteOut(store);
}

void Prefs::Reload() { Load(PrefsState(), Paths::ConfigDir()); }

std::string Prefs::FilePath() { return FileIn(Paths::ConfigDir()); }

}  // namespace engine
