#pragma once

// Per-test scratch folder with the engine's data, config and assets folders
// pointed into it; everything is restored and removed afterwards.

#include "platform/log.h"
#include "platform/paths.h"
#include "platform/prefs.h"
#include "platform/settings.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace engine::testing {

using testing_support::TempDir;

inline void WriteRaw(const std::string& path, const std::string& content) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << content;
}

inline std::string ReadRaw(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class ServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log::SetConsoleOutput(false);
    Paths::SetDataDir(dir_ / "data");
    Paths::SetConfigDir(dir_ / "config");
    Paths::SetAssetsDir(dir_ / "assets");
    // Prefs and Settings reload by themselves on first use after a folder change.
  }
  void TearDown() override {
    // Leave the stores clean so no later test sees this one's pending state.
    Prefs::Reload();
    Paths::ResetForTests();
    log::SetConsoleOutput(true);
  }

  TempDir dir_;
  LogCapture logs_;
};

}  // namespace engine::testing
