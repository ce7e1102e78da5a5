// The preference store's start-up read of prefs.json, through the real file path.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/log.h"
#include "platform/paths.h"
#include "platform/prefs.h"

namespace {
// Sets up once per process, on the first input. mkdtemp replaces the X characters inside the
// string, so the returned text is the real folder name.
const std::string& Folder() {
  static const std::string folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "curbside-fuzz-prefs-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    engine::log::SetConsoleOutput(false);
    engine::Paths::SetConfigDir(pattern);
    return pattern;
  }();
  return folder;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string& folder = Folder();
  // Emptied for each input, because copies kept of earlier damaged files would pile up and affect
  // later runs.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  // The stream is a temporary, so the file is closed before Reload reads it.
  std::ofstream(folder + "/prefs.json", std::ios::binary).write(reinterpret_cast<const char*>(data), size);
  engine::Prefs::Reload();
  engine::Prefs::GetInt("Cash");
  engine::Prefs::GetString("Sedan");
  engine::Prefs::HasKey("DayNight");
  return 0;
}
