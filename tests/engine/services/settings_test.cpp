/*
 * Checks the string settings read from settings.json in the assets folder, and the loader for text
 * files in the resources folder beneath it. The fixture points the assets folder at a scratch
 * folder, so tests write their own files there, except one that goes back to the default folder to
 * check the shipped settings. Failures are judged by the returned value and by the error line in
 * the log capture.
 */
#include "platform/settings.h"

#include "platform/paths.h"
#include "platform/resources.h"
#include "services_fixture.h"

namespace {

using engine::LogLevel;
using engine::Paths;
using engine::Settings;
using engine::testing::WriteRaw;

class SettingsTest : public engine::testing::ServicesTest {
 protected:
  std::string SettingsFile() const { return dir_ / "assets/settings.json"; }
};

TEST_F(SettingsTest, ReadsStringsFromTheAssetsFile) {
  // Written before the first Settings call, because that call loads the file after a folder
  // change.
  WriteRaw(SettingsFile(), R"({"app_identifier": "com.example.test", "privacy_policy_url": "https://x.example/p"})");
  EXPECT_TRUE(Settings::Has("app_identifier"));
  EXPECT_EQ(Settings::Get("app_identifier"), "com.example.test");
  EXPECT_EQ(Settings::Get("privacy_policy_url"), "https://x.example/p");
  EXPECT_TRUE(logs_.Lines().empty());
}

TEST_F(SettingsTest, MissingKeyLogsKeyAndFileAndGivesEmpty) {
  WriteRaw(SettingsFile(), R"({"app_identifier": "com.example.test"})");
  EXPECT_FALSE(Settings::Has("ad_sdk_app_key"));
  EXPECT_EQ(Settings::Get("ad_sdk_app_key"), "");
  EXPECT_TRUE(logs_.Contains(LogLevel::Error, "'ad_sdk_app_key'"));
  EXPECT_TRUE(logs_.Contains(LogLevel::Error, SettingsFile()));
}

TEST_F(SettingsTest, UnusableFileGivesEmptySettingsWithAnError) {
  struct Case {
    const char* name;
    const char* content;  // nullptr: no file at all
    const char* problem;
  };
  const Case cases[] = {
      {"missing", nullptr, "not found"},
      {"not json", R"({"app_identifier": )", "not valid JSON"},
      {"not an object", R"(["app_identifier"])", "not an object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removed for every row so that the row without content really finds no file; remove does not
    // complain if there was none.
    std::filesystem::remove(SettingsFile());
    if (c.content) WriteRaw(SettingsFile(), c.content);
    logs_.Clear();
    // The folder has not changed since the last row, so the file is read again only on request.
    // Clearing the log first ties the errors below to this row.
    Settings::Reload();
    EXPECT_TRUE(logs_.Contains(LogLevel::Error, c.problem));
    EXPECT_TRUE(logs_.Contains(LogLevel::Error, SettingsFile()));
    EXPECT_FALSE(Settings::Has("app_identifier"));
  }
}

TEST_F(SettingsTest, NonStringEntriesAreSkippedAndTheRestKept) {
  // The number costs only its own entry; the string beside it stays readable.
  WriteRaw(SettingsFile(), R"({"app_identifier": "com.example.test", "platform": 3})");
  EXPECT_EQ(Settings::Get("app_identifier"), "com.example.test");
  EXPECT_FALSE(Settings::Has("platform"));
  EXPECT_TRUE(logs_.Contains(LogLevel::Error, "'platform'"));
}

TEST_F(SettingsTest, SetOverridesUntilReload) {
  WriteRaw(SettingsFile(), R"({"platform": "LinuxPlayer"})");
  // Set is the first use of the store here, so loading the file must not put its value over the
  // override.
  Settings::Set("platform", "Android");
  EXPECT_EQ(Settings::Get("platform"), "Android");
  Settings::Reload();
  // The file's own value comes back, which also shows that Set never wrote to the file.
  EXPECT_EQ(Settings::Get("platform"), "LinuxPlayer");
}

TEST_F(SettingsTest, ShippedFileHoldsEveryKeyTheGameReads) {
  // Drops the scratch folder, so the assets come from CURBSIDE_ASSETS if it is set and from the
  // build folder otherwise.
  Paths::ResetForTests();
  Settings::Reload();
  for (const char* key : {"app_identifier", "platform", "store_page_url", "developer_page_url", "privacy_policy_url",
                          "ad_sdk_app_key"}) {
    EXPECT_FALSE(Settings::Get(key).empty()) << key;
  }
  for (const char* key : {"store_page_url", "developer_page_url", "privacy_policy_url"}) {
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test.
    EXPECT_EQ(Settings::Get(key).rfind("https://", 0), 0u) << key;
  }
  EXPECT_FALSE(logs_.Contains(LogLevel::Error, ""));
}

class ServicesResources : public engine::testing::ServicesTest {};

TEST_F(ServicesResources, LoadsTextUnderTheResourcesFolder) {
  WriteRaw(dir_ / "assets/resources/promo/list.xml", "<games/>");
  EXPECT_EQ(engine::resources::LoadText("promo/list.xml"), "<games/>");
  EXPECT_TRUE(logs_.Lines().empty());
}

TEST_F(ServicesResources, RefusesNamesThatLeaveTheFolderAndReportsMissingOnes) {
  // This file really exists, so a refused name that points at it cannot pass merely because
  // nothing was found.
  WriteRaw(dir_ / "assets/secret.txt", "outside");
  WriteRaw(dir_ / "assets/resources/a.txt", "inside");
  // The second name enters promo and then climbs two levels, ending in assets beside secret.txt;
  // the third is an absolute path. Each must be refused for its form, with a message unlike the
  // one for a missing file.
  const std::vector<std::string> names = {"../secret.txt", "promo/../../secret.txt", dir_ / "assets/secret.txt",
                                         "promo\\a.txt", ""};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    logs_.Clear();
    EXPECT_EQ(engine::resources::LoadText(name), std::nullopt);
    EXPECT_TRUE(logs_.Contains(LogLevel::Error, "refused"));
  }
  // Cleared so that the message about the missing file comes from the next call.
  logs_.Clear();
  EXPECT_EQ(engine::resources::LoadText("absent.txt"), std::nullopt);
  EXPECT_TRUE(logs_.Contains(LogLevel::Error, "absent.txt"));
}

}  // namespace
