/*
 * Exercises the process-wide Application state: which addresses may be opened, how the platform is
 * chosen, and what a reset restores. That state outlives a test, so the fixture clears it on both
 * sides of each one. OpenURL checks an address, then logs and records it; with the desktop opener
 * on it starts a program, which one test replaces with a script found through PATH. The platform
 * comes from an override, then from Settings, then from a default.
 */
#include "platform/app.h"

#include "platform/settings.h"
#include "services_fixture.h"

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace {

using engine::Application;
using engine::LogLevel;
using engine::Settings;
using engine::testing::ReadRaw;
using engine::testing::WriteRaw;
using Platform = Application::RuntimePlatform;

class AppTest : public engine::testing::ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    Application::ResetForTests();
  }
  void TearDown() override {
    // The reset runs before the base class tears its part down, the reverse of the order in SetUp.
    Application::ResetForTests();
    ServicesTest::TearDown();
  }
};

TEST_F(AppTest, OpenUrlRecordsHttpAndHttpsAddresses) {
  const std::vector<std::string> urls = {"https://play.example.com/store/apps/details?id=com.curbside.game",
                                         "http://curbside.example.com/privacy", "HTTPS://EXAMPLE.COM/"};
  for (const auto& url : urls) EXPECT_TRUE(Application::OpenURL(url)) << url;
  // Addresses are kept as given and in call order: the upper-case scheme is accepted but not
  // rewritten.
  EXPECT_EQ(Application::OpenedUrls(), urls);
  EXPECT_TRUE(logs_.Contains(LogLevel::Info, urls[0]));

  Application::ClearOpenedUrls();
  EXPECT_TRUE(Application::OpenedUrls().empty());
}

TEST_F(AppTest, OpenUrlRefusesOtherAddresses) {
  for (const std::string url : {"market://details?id=com.curbside.game", "file:///etc/passwd",
                                "javascript:alert(1)", "httpx://example.com", "https://", "", "https://a b.example",
                                "https://example.com/\nfake log line", "-https://example.com"}) {
    SCOPED_TRACE(url);
    // Cleared per address, otherwise the first refusal's log line would satisfy the check for the
    // later ones.
    logs_.Clear();
    EXPECT_FALSE(Application::OpenURL(url));
    EXPECT_TRUE(logs_.Contains(LogLevel::Error, "refused"));
  }
  EXPECT_TRUE(Application::OpenedUrls().empty());
}

TEST_F(AppTest, DesktopOpenerGetsTheAddressAsOneArgumentWithoutAShell) {
  // A stand-in xdg-open first in PATH records the argument it was given.
  const std::string bin = dir_ / "bin";
  const std::string record = dir_ / "opened.txt";
  // The script writes the argument count, a bar and the first argument to a .part file and then
  // renames it, so the record appears complete and the wait below cannot read half of it.
  WriteRaw(bin + "/xdg-open", "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" + record + ".part'\nmv '" + record +
                                  ".part' '" + record + "'\n");
  ::chmod((bin + "/xdg-open").c_str(), 0755);
  const char* oldPath = std::getenv("PATH");
  // Copied, because the setenv call below may invalidate the pointer getenv returned.
  const std::string savedPath = oldPath ? oldPath : "";
  ::setenv("PATH", (bin + ":" + savedPath).c_str(), 1);

  // A shell would run the touch command and create the file pwned. ${IFS} takes the place of a
  // space, since OpenURL refuses addresses with a real one.
  const std::string url = "https://example.com/?a=1&b=$(touch${IFS}" + std::string(dir_ / "pwned") + ")';x";
  Application::SetDesktopOpener(true);
  EXPECT_TRUE(Application::OpenURL(url));
  ::setenv("PATH", savedPath.c_str(), 1);

  // The opener runs as its own process: wait for its record (bounded).
  for (int i = 0; i < 500 && !std::filesystem::exists(record); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(ReadRaw(record), "1|" + url);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "pwned"));
}

TEST_F(AppTest, PlatformComesFromOverrideThenSettingsThenDefault) {
  WriteRaw(dir_ / "assets/settings.json", R"({"app_identifier": "com.example.id"})");
  EXPECT_EQ(Application::Platform(), Platform::LinuxPlayer);

  Settings::Set("platform", "Android");
  EXPECT_EQ(Application::Platform(), Platform::Android);

  Settings::Set("platform", "Amiga");
  EXPECT_EQ(Application::Platform(), Platform::LinuxPlayer);
  // The second call checks that an unknown name falls back to the default again but is warned
  // about once.
  EXPECT_EQ(Application::Platform(), Platform::LinuxPlayer);
  EXPECT_EQ(logs_.Count(LogLevel::Warning, "'Amiga'"), 1u);

  // Settings still holds the unknown name here, so the override wins over it.
  Application::SetPlatform(Platform::IPhonePlayer);
  EXPECT_EQ(Application::Platform(), Platform::IPhonePlayer);
  EXPECT_EQ(Application::Identifier(), "com.example.id");
}

TEST_F(AppTest, PlatformNamesRoundTrip) {
  for (Platform p : {Platform::LinuxPlayer, Platform::Android, Platform::IPhonePlayer, Platform::WindowsPlayer,
                     Platform::OSXPlayer, Platform::Editor}) {
    EXPECT_EQ(Application::PlatformFromName(Application::PlatformName(p)), p);
  }
  EXPECT_EQ(Application::PlatformFromName("android"), Platform::Android);
  EXPECT_EQ(Application::PlatformFromName("Androidx"), std::nullopt);
}

TEST_F(AppTest, ResetForTestsRestoresEveryDefault) {
  Application::SetPlatform(Platform::Android);
  Application::OpenURL("https://example.com");
  Application::Quit();
  Application::SetTargetFrameRate(60);
  Application::SetVSyncCount(0);
  Application::SetSleepTimeout(Application::kSleepNever);
  Application::SetInternetReachability(Application::NetworkReachability::NotReachable);
  // Checked before the reset, so that the false afterwards proves a change.
  EXPECT_TRUE(Application::QuitRequested());

  Application::ResetForTests();
  EXPECT_EQ(Application::Platform(), Platform::LinuxPlayer);
  EXPECT_TRUE(Application::OpenedUrls().empty());
  EXPECT_FALSE(Application::QuitRequested());
  EXPECT_EQ(Application::TargetFrameRate(), -1);
  EXPECT_EQ(Application::VSyncCount(), 1);
  EXPECT_EQ(Application::SleepTimeout(), Application::kSleepSystemSetting);
  EXPECT_EQ(Application::InternetReachability(), Application::NetworkReachability::ReachableViaLocalAreaNetwork);
}

}  // namespace
