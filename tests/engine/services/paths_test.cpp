/*
 * Checks how the data, config and assets folders are chosen: an explicit override first, then an
 * environment variable, then a fallback. ScopedEnv limits environment changes to a scope, and the
 * fixture drops overrides around each test, because both belong to the process and would leak into
 * later tests. The expected strings also pin that a trailing slash is removed.
 */
#include "platform/paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

using engine::Paths;

// Sets or clears an environment variable for one scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    // Copied into a string before the variable changes, since setenv or unsetenv may invalidate
    // the pointer from getenv.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      ::setenv(name, value->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  // Only the pointer is kept, so the name must outlive this object; string literals do.
  const char* name_;
  // Empty optional means the variable was not set at all, and the destructor then unsets it
  // instead of leaving an empty value.
  std::optional<std::string> old_;
};

class ServicesPaths : public ::testing::Test {
 protected:
  void SetUp() override { Paths::ResetForTests(); }
  void TearDown() override { Paths::ResetForTests(); }
};

TEST_F(ServicesPaths, XdgFoldersWithHomeFallback) {
  struct Case {
    const char* name;
    std::optional<std::string> xdgData, xdgConfig;
    std::string data, config;
  };
  const Case cases[] = {
      {"unset", std::nullopt, std::nullopt, "/home/p/.local/share/curbside", "/home/p/.config/curbside"},
      {"empty", "", "", "/home/p/.local/share/curbside", "/home/p/.config/curbside"},
      {"absolute", "/xdg/data/", "/xdg/cfg", "/xdg/data/curbside", "/xdg/cfg/curbside"},
      // Relative XDG values are invalid and ignored.
      {"relative", "rel/data", "rel/cfg", "/home/p/.local/share/curbside", "/home/p/.config/curbside"},
  };
  ScopedEnv home("HOME", "/home/p");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Declared inside the loop so that each row's values are undone before the next row starts.
    ScopedEnv data("XDG_DATA_HOME", c.xdgData);
    ScopedEnv config("XDG_CONFIG_HOME", c.xdgConfig);
    EXPECT_EQ(Paths::DataDir(), c.data);
    EXPECT_EQ(Paths::ConfigDir(), c.config);
  }
}

TEST_F(ServicesPaths, AssetsFromEnvironmentElseBuildFolder) {
  {
    ScopedEnv assets("CURBSIDE_ASSETS", std::nullopt);
    EXPECT_EQ(Paths::AssetsDir(), CURBSIDE_ASSETS_DIR);
  }
  ScopedEnv assets("CURBSIDE_ASSETS", "/opt/curbside/assets/");
  EXPECT_EQ(Paths::AssetsDir(), "/opt/curbside/assets");
}

TEST_F(ServicesPaths, OverridesWinAndEmptyRestoresTheDefault) {
  ScopedEnv home("HOME", "/home/p");
  ScopedEnv data("XDG_DATA_HOME", std::nullopt);
  ScopedEnv assets("CURBSIDE_ASSETS", "/env/assets");
  Paths::SetDataDir("/tmp/run/data/");
  Paths::SetAssetsDir("/tmp/run/assets");
  EXPECT_EQ(Paths::DataDir(), "/tmp/run/data");
  EXPECT_EQ(Paths::AssetsDir(), "/tmp/run/assets");

  Paths::SetDataDir("");
  EXPECT_EQ(Paths::DataDir(), "/home/p/.local/share/curbside");
  // The assets override is still in force here; dropping it lets the environment value show
  // through.
  Paths::ResetForTests();
  EXPECT_EQ(Paths::AssetsDir(), "/env/assets");
}

}  // namespace
