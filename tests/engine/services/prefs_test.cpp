/*
 * Checks the preference store through its public calls and through the prefs.json it leaves on
 * disk. Set calls change values in memory, Flush writes them when something has changed, and
 * Reload drops the memory and reads the file again, which stands in for a restart. Tests also
 * plant damaged files, block the config folder or switch it, then compare values, files and log
 * lines.
 */
#include "platform/prefs.h"

#include "platform/json.h"
#include "services_fixture.h"

#include <filesystem>

namespace {

using engine::Json;
using engine::LogLevel;
using engine::Paths;
using engine::Prefs;
using engine::testing::ReadRaw;
using engine::testing::WriteRaw;

class PrefsTest : public engine::testing::ServicesTest {
 protected:
  std::string PrefsFile() const { return dir_ / "config/prefs.json"; }
  // Parses the file independently of the store. Text that does not parse gives a default Json, so
  // a comparison fails instead of reading an empty optional.
  Json OnDisk() const { return engine::ParseJson(ReadRaw(PrefsFile())).value_or(Json()); }
};

TEST_F(PrefsTest, ValuesSurviveARestart) {
  Prefs::SetInt("Cash", 300);
  Prefs::SetString("Sedan", "Unlocked");
  // The lowest 32-bit value must still pass; one less, -2147483649, is rejected in the
  // corrupt-file cases below.
  Prefs::SetInt("Negative", INT32_MIN);
  ASSERT_TRUE(Prefs::Flush());

  Prefs::Reload();
  EXPECT_EQ(Prefs::GetInt("Cash"), 300);
  EXPECT_EQ(Prefs::GetString("Sedan"), "Unlocked");
  EXPECT_EQ(Prefs::GetInt("Negative"), INT32_MIN);
  EXPECT_EQ(OnDisk(), Json::parse(R"({"Cash": 300, "Negative": -2147483648, "Sedan": "Unlocked"})"));
  // The test began without a prefs.json, so a first run must not log anything either.
  EXPECT_TRUE(logs_.Lines().empty());
}

TEST_F(PrefsTest, UnflushedValuesAreLostOnReload) {
  Prefs::SetInt("Cash", 5);
  // Reload does not save first. The fixture's TearDown relies on this to throw away pending
  // values.
  Prefs::Reload();
  EXPECT_FALSE(Prefs::HasKey("Cash"));
}

TEST_F(PrefsTest, MissingKeysReadAsDefaultAndStoreNothing) {
  EXPECT_EQ(Prefs::GetInt("DayNight"), 0);
  EXPECT_EQ(Prefs::GetInt("DayNight", 7), 7);
  EXPECT_EQ(Prefs::GetString("Sedan"), "");
  EXPECT_EQ(Prefs::GetString("Sedan", "Locked"), "Locked");
  EXPECT_FALSE(Prefs::HasKey("DayNight"));
  EXPECT_FALSE(Prefs::HasKey("Sedan"));

  // Flush also returns true when there is nothing to write.
  ASSERT_TRUE(Prefs::Flush());
  EXPECT_FALSE(std::filesystem::exists(PrefsFile())) << "reads alone must not write the store";
}

TEST_F(PrefsTest, ReadingTheOtherTypeGivesDefaultAndWarnsOncePerKey) {
  Prefs::SetInt("Cash", 10);
  Prefs::SetString("Sedan", "Unlocked");

  EXPECT_EQ(Prefs::GetString("Cash", "none"), "none");
  EXPECT_EQ(Prefs::GetInt("Sedan", -1), -1);
  EXPECT_EQ(Prefs::GetInt("Sedan", -1), -1);  // read every frame: one warning is enough
  EXPECT_EQ(logs_.Count(LogLevel::Warning, "'Cash'"), 1u);
  EXPECT_EQ(logs_.Count(LogLevel::Warning, "'Sedan'"), 1u);

  // Writing the other type replaces the value and its type.
  Prefs::SetString("Cash", "many");
  EXPECT_EQ(Prefs::GetString("Cash"), "many");
  EXPECT_EQ(Prefs::GetInt("Cash", 3), 3);
}

TEST_F(PrefsTest, FlushWritesOnlyWhenSomethingChanged) {
  Prefs::SetInt("Cash", 1);
  ASSERT_TRUE(Prefs::Flush());
  WriteRaw(PrefsFile(), R"({"Cash": 99})");  // marker: any rewrite would replace it

  // Setting an equal value must not count as a change, otherwise the flush would replace the
  // marker.
  Prefs::SetInt("Cash", 1);  // same value, same type
  ASSERT_TRUE(Prefs::Flush());
  EXPECT_EQ(ReadRaw(PrefsFile()), R"({"Cash": 99})");

  // The store writes what it holds in memory and does not merge the file, so 99 gives way to 2.
  Prefs::SetInt("Cash", 2);
  ASSERT_TRUE(Prefs::Flush());
  EXPECT_EQ(OnDisk()["Cash"], 2);
}

// One damaged file with its expected outcome. Keys in surviving keep their values, keys in dropped
// read as if never stored, and both lists stay empty when only the error and the kept copy matter.
struct CorruptCase {
  const char* name;
  const char* content;
  const char* problem;  // expected in the error line
  std::vector<std::pair<std::string, int32_t>> surviving;
  std::vector<std::string> dropped;
};
// Test output names the case, not its bytes.
inline void PrintTo(const CorruptCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface adds the parameter without bringing in a second ::testing::Test base, which
// PrefsTest already supplies.
class PrefsCorruptFile : public PrefsTest, public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(PrefsCorruptFile, BadEntriesReadAsDefaultAndTheFileIsKeptAside) {
  const CorruptCase& c = GetParam();
  WriteRaw(PrefsFile(), c.content);
  Prefs::Reload();  // start-up

  // The default of -1 differs from every surviving value in the table, so a lost key cannot pass
  // by accident.
  for (const auto& [key, value] : c.surviving) EXPECT_EQ(Prefs::GetInt(key, -1), value) << key;
  for (const auto& key : c.dropped) {
    EXPECT_FALSE(Prefs::HasKey(key)) << key;
    EXPECT_EQ(Prefs::GetInt(key, -1), -1) << key;
  }

  EXPECT_TRUE(logs_.Contains(LogLevel::Error, PrefsFile())) << "the error line names the file";
  EXPECT_TRUE(logs_.Contains(LogLevel::Error, c.problem));
  ASSERT_TRUE(std::filesystem::exists(PrefsFile() + ".corrupt"));
  EXPECT_EQ(ReadRaw(PrefsFile() + ".corrupt"), c.content) << "the original is kept byte for byte";

  // The good entries must not depend on the damaged file: after a flush and a
  // restart they are still there.
  ASSERT_TRUE(Prefs::Flush());
  Prefs::Reload();
  for (const auto& [key, value] : c.surviving) EXPECT_EQ(Prefs::GetInt(key, -1), value) << key;
}

// The range case sits just past both limits: 2147483648 is one above the largest int32_t and
// -2147483649 one below the smallest. Those two entries are dropped while SelectedIndex keeps its
// 3. The lambda turns each case name into part of the test name, so names must be unique and
// contain no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    PrefsCorrupt, PrefsCorruptFile,
    ::testing::Values(
        CorruptCase{"NotJson", R"({"Cash": 10,)", "not valid JSON", {}, {"Cash"}},
        CorruptCase{"Truncated", "", "not valid JSON", {}, {}},
        CorruptCase{"TopLevelArray", R"([1, 2])", "not an object", {}, {}},
        CorruptCase{"WrongValueType", R"({"Cash": 10, "DayNight": [2], "talvek": true, "x": 1.5})", "'DayNight'",
                    {{"Cash", 10}}, {"DayNight", "talvek", "x"}},
        CorruptCase{"IntOutside32Bits", R"({"Cash": 2147483648, "DayNight": -2147483649, "SelectedIndex": 3})",
                    "outside the 32-bit range", {{"SelectedIndex", 3}}, {"Cash", "DayNight"}}),
    [](const ::testing::TestParamInfo<CorruptCase>& info) { return std::string(info.param.name); });

TEST_F(PrefsTest, ASecondCorruptionDoesNotOverwriteTheFirstCopy) {
  WriteRaw(PrefsFile(), "first damage");
  Prefs::Reload();
  WriteRaw(PrefsFile(), "second damage");
  Prefs::Reload();
  // The first copy keeps the plain suffix; since that name is taken, the second gets a number.
  EXPECT_EQ(ReadRaw(PrefsFile() + ".corrupt"), "first damage");
  EXPECT_EQ(ReadRaw(PrefsFile() + ".corrupt.1"), "second damage");
}

TEST_F(PrefsTest, FailedWriteStaysPendingAndSucceedsOnALaterFlush) {
  // A regular file where the config folder should be makes every write fail.
  const std::string configDir = dir_ / "config";
  WriteRaw(configDir, "in the way");
  Prefs::SetInt("Cash", 42);

  EXPECT_FALSE(Prefs::Flush());
  // The second failure is silent in the log but still returns false, so the caller can tell that
  // the value is not saved.
  EXPECT_FALSE(Prefs::Flush());
  EXPECT_EQ(logs_.Count(LogLevel::Error, "will retry"), 1u) << "one report per failure streak";
  EXPECT_TRUE(logs_.Contains(LogLevel::Error, PrefsFile()));
  EXPECT_EQ(Prefs::GetInt("Cash"), 42) << "the value stays readable meanwhile";

  std::filesystem::remove(configDir);
  // With the blocking file gone there is no config folder at all, so this flush has to create it
  // as well as write the pending value.
  EXPECT_TRUE(Prefs::Flush());
  EXPECT_EQ(OnDisk()["Cash"], 42);
}

TEST_F(PrefsTest, ChangingTheConfigFolderSavesPendingValuesAndReadsTheNewFolder) {
  Prefs::SetInt("Cash", 7);  // the config folder does not exist yet, as on a first run
  WriteRaw(dir_ / "other/prefs.json", R"({"Cash": 500})");

  Paths::SetConfigDir(dir_ / "other");
  // This read is the first use after the switch, where the store saves the old folder's values and
  // loads the new file. PrefsFile() still names the old folder, so the next check sees the saved
  // 7.
  EXPECT_EQ(Prefs::GetInt("Cash"), 500);
  EXPECT_EQ(OnDisk()["Cash"], 7) << "pending values belong to the folder they were set for";
}

TEST_F(PrefsTest, PendingValuesOfARemovedFolderAreDroppedNotRecreated) {
  Prefs::SetInt("Cash", 1);
  // This flush creates the folder, which sets the case apart from the test above: there the folder
  // had never existed and was created for the pending value, here it existed and was removed, so
  // it must stay gone.
  ASSERT_TRUE(Prefs::Flush());
  Prefs::SetInt("Cash", 2);
  std::filesystem::remove_all(dir_ / "config");

  Paths::SetConfigDir(dir_ / "other");
  EXPECT_EQ(Prefs::GetInt("Cash", -1), -1);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "config"));
  EXPECT_TRUE(logs_.Contains(LogLevel::Warning, dir_ / "config"));
}

}  // namespace
