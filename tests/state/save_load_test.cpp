/*
 * Takes the save file through its whole cycle: hashing, writing, loading, resetting after an edit,
 * setting aside what is not a record, and recovering from a failed write. Cases put a record in
 * SaveData::Instance or text in the file, go through KRT_SaveLoad, then check the record, the file
 * and the log. Two parameterized suites run one test body over a list of hand edits and a list of
 * unusable files. Saving writes what is in memory, so a test must save before it replaces the
 * record and loads.
 */
#include <sys/resource.h>

#include <csignal>
#include <functional>

#include "platform/json.h"
#include "state_fixture.h"

namespace {

using engine::Json;
using engine::LogLevel;
using state_testing::StateTest;

// The hash of the record false, 1, 1, 1, 1, 0, "" in the file's layout, worked out by hand.
constexpr const char* kFreshHash = "88a58a38e2c38fc955b25013f20d405a7688bd15d0753e17ced40d154ddeaac1";

// A record with every counter away from its fresh value, so a reset cannot go unnoticed.
SaveData Progressed() {
  SaveData record;
  record.RemoveAds = true;
  record.Level = 5;
  record.Level2 = 3;
  record.Level3 = 18;
  record.Level4 = 17;
  record.Coins = 40;
  return record;
}

// What a first run or a reset must leave behind: default counters plus the hash stored for them.
SaveData FreshWithHash() {
  SaveData record;
  record.hashOfSaveData = kFreshHash;
  return record;
}

// A missing or unparsable file gives a null Json, so the comparison in the test fails instead of
// this helper.
Json SavedJson() {
  const auto text = engine::files::ReadAllText(KRT_SaveLoad::GetSavePath());
  return text ? engine::ParseJson(*text).value_or(Json()) : Json();
}

using SaveLoadTest = StateTest;

TEST_F(SaveLoadTest, HashGeneratorGivesLowercaseSha256OfTheUtf8Bytes) {
  const struct {
    std::string content;
    std::string digest;
  } cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"\xc3\xa9", "4a99557e4033c3539de2eb65472017cad5f9557f7a0625a09f1c3f6e2ba69c4c"},
  };
  // The last input is one character in two bytes, which tells hashing the UTF-8 bytes from hashing
  // characters.
  for (const auto& c : cases) EXPECT_EQ(KRT_SaveLoad::HashGenerator(c.content), c.digest) << c.content;
}

TEST_F(SaveLoadTest, FirstRunWritesFreshRecordWithHashOfTheHashRecord) {
  LoadIntoFreshRecord();

  // Spelled out here instead of built with SaveDataToCanonicalText, so a change in layout or
  // defaults cannot alter both sides alike. The text ends at the closing brace, with no line
  // break.
  const std::string expected = std::string("{\n  \"RemoveAds\": false,\n  \"Level\": 1,\n  \"Level2\": 1,\n") +
                               "  \"Level3\": 16,\n  \"Level4\": 16,\n  \"Coins\": 0,\n" +
                               "  \"hashOfSaveData\": \"" + kFreshHash + "\"\n}";
  EXPECT_EQ(SaveFileText(), expected);
  EXPECT_EQ(*SaveData::Instance, FreshWithHash());
  EXPECT_TRUE(log_.Contains(LogLevel::Info, "New Game Creation Successful --> " + SavePath()));
  EXPECT_EQ(log_.Count(LogLevel::Warning), 0u);
  EXPECT_EQ(log_.Count(LogLevel::Error), 0u);
}

TEST_F(SaveLoadTest, SaveFileIsInThePersistentDataFolder) {
  EXPECT_EQ(SavePath(), temp_.str() + "/data/SavedGame.json");
}

TEST_F(SaveLoadTest, SavingTwiceGivesIdenticalBytes) {
  SaveData::Instance = std::make_unique<SaveData>(Progressed());
  KRT_SaveLoad::SaveProgress();
  const auto first = SaveFileText();
  // This save starts with the first save's hash already in the record; equal bytes show that the
  // old hash does not feed into the new one.
  KRT_SaveLoad::SaveProgress();
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(SaveFileText(), first);
}

TEST_F(SaveLoadTest, SavedProgressLoadsBackInANewRun) {
  SaveData::Instance = std::make_unique<SaveData>(Progressed());
  KRT_SaveLoad::SaveProgress();
  // Copied after the save, because SaveProgress fills in hashOfSaveData on the record in memory;
  // an earlier copy would differ from the loaded record.
  const SaveData saved = *SaveData::Instance;

  LoadIntoFreshRecord();

  EXPECT_EQ(*SaveData::Instance, saved);
  EXPECT_TRUE(log_.Contains(LogLevel::Info, "Game Load Successful --> " + SavePath()));
  EXPECT_EQ(log_.Count(LogLevel::Warning), 0u);
}

// Edits made to a saved file outside the game, and whether the next load must reset.
struct HandEdit {
  const char* name;
  // Changes the parsed file in place; the test then writes it back.
  std::function<void(Json&)> edit;
  bool resets;
};
// Test output names the case, not its bytes.
inline void PrintTo(const HandEdit& c, std::ostream* os) { *os << c.name; }

class SaveFileEditTest : public StateTest, public ::testing::WithParamInterface<HandEdit> {};

TEST_P(SaveFileEditTest, LoadResetsExactlyWhenTheHashNoLongerMatches) {
  SaveData::Instance = std::make_unique<SaveData>(Progressed());
  KRT_SaveLoad::SaveProgress();
  Json file = SavedJson();
  GetParam().edit(file);
  // Written in the same layout as a normal save, so the edit is the only difference.
  WriteSaveFile(engine::ToPrettyText(file));
  log_.Clear();

  LoadIntoFreshRecord();

  // This line is logged after a reset too, so it does not tell the outcomes apart; the warning
  // does.
  const int loaded = LineIndex(LogLevel::Info, "Game Load Successful --> " + SavePath());
  EXPECT_GE(loaded, 0);
  if (GetParam().resets) {
    EXPECT_EQ(*SaveData::Instance, FreshWithHash());
    // The reset must reach the disk as well as the record in memory.
    EXPECT_EQ(SavedJson(), SaveDataToJson(FreshWithHash()));
    const int warned = LineIndex(LogLevel::Warning, "Save file modification detected, Resetting your progress !");
    EXPECT_GE(warned, 0);
    EXPECT_LT(warned, loaded);
  } else {
    // Reading the edited JSON into a new record gives the expected values: a removed Level2 keeps
    // its default of 1, and a raised Level3 stays 30.
    SaveData expected;
    std::string error;
    ASSERT_TRUE(ReadSaveData(file, expected, error)) << error;
    EXPECT_EQ(*SaveData::Instance, expected);
    EXPECT_EQ(log_.Count(LogLevel::Warning), 0u);
  }
  EXPECT_EQ(log_.Count(LogLevel::Error), 0u);
}

Json Reordered(const Json& file) {
  Json out = Json::object();
  // Copies the members from last to first, so hashOfSaveData, written last, now leads.
  for (auto it = file.rbegin(); it != file.rend(); ++it) out[it.key()] = it.value();
  return out;
}

// The outcome follows from what is hashed: RemoveAds, Level and Coins. Changing one of these makes
// the recomputed hash differ, while a new Level3, a removed Level2, another order or an extra
// member does not. The stored hash is compared as exact text, so upper case, no hash or an emptied
// one also resets.
INSTANTIATE_TEST_SUITE_P(
    SaveFileHandEdits, SaveFileEditTest,
    ::testing::Values(HandEdit{"CoinsRaised", [](Json& f) { f["Coins"] = 9999; }, true},
                      HandEdit{"LevelRaised", [](Json& f) { f["Level"] = 15; }, true},
                      HandEdit{"RemoveAdsFlipped", [](Json& f) { f["RemoveAds"] = false; }, true},
                      HandEdit{"HashUppercased",
                               [](Json& f) {
                                 std::string hash = f["hashOfSaveData"];
                                 for (char& c : hash) c = static_cast<char>(std::toupper(c));
                                 f["hashOfSaveData"] = hash;
                               },
                               true},
                      HandEdit{"HashMissing", [](Json& f) { f.erase("hashOfSaveData"); }, true},
                      HandEdit{"HashEmptied", [](Json& f) { f["hashOfSaveData"] = ""; }, true},
                      HandEdit{"Level3Raised", [](Json& f) { f["Level3"] = 30; }, false},
                      HandEdit{"Level2Missing", [](Json& f) { f.erase("Level2"); }, false},
                      HandEdit{"MembersReordered", [](Json& f) { f = Reordered(f); }, false},
                      HandEdit{"ExtraMember", [](Json& f) { f["Bonus"] = {1, 2}; }, false}),
    [](const ::testing::TestParamInfo<HandEdit>& info) { return std::string(info.param.name); });

TEST_F(SaveLoadTest, ExtraMembersAreDroppedAtTheNextSave) {
  SaveData::Instance = std::make_unique<SaveData>(Progressed());
  KRT_SaveLoad::SaveProgress();
  Json file = SavedJson();
  file["Bonus"] = true;
  WriteSaveFile(engine::ToPrettyText(file));

  LoadIntoFreshRecord();
  // Saving writes just the fields of SaveData, so a member the record has no place for is lost
  // here.
  KRT_SaveLoad::SaveProgress();

  EXPECT_FALSE(SavedJson().contains("Bonus"));
  EXPECT_EQ(SavedJson()["Level"], 5);
}

// Files that are not a save record at all: kept aside, progress reset, an error naming why.
struct Unusable {
  const char* name;
  std::string content;
  std::string problem;  // part of the error line
};
// Test output names the case, not its bytes.
inline void PrintTo(const Unusable& c, std::ostream* os) { *os << c.name; }

class UnusableSaveFileTest : public StateTest, public ::testing::WithParamInterface<Unusable> {};

TEST_P(UnusableSaveFileTest, IsKeptAsideAndProgressStartsFresh) {
  WriteSaveFile(GetParam().content);

  LoadIntoFreshRecord();

  // The folders start empty, so the first file set aside gets the plain name without a number.
  const std::string aside = SavePath() + ".corrupt";
  EXPECT_EQ(engine::files::ReadAllText(aside), GetParam().content);
  EXPECT_EQ(*SaveData::Instance, FreshWithHash());
  EXPECT_EQ(SavedJson(), SaveDataToJson(FreshWithHash()));
  const int failed = LineIndex(LogLevel::Error, SavePath());
  ASSERT_GE(failed, 0);
  // The same error line has to give the save's path, the reason and the place where the file was
  // kept.
  EXPECT_NE(log_.Lines()[failed].text.find(GetParam().problem), std::string::npos) << log_.Lines()[failed].text;
  EXPECT_NE(log_.Lines()[failed].text.find(aside), std::string::npos);
  // The load carries on after the error and still ends with its success line.
  EXPECT_GT(LineIndex(LogLevel::Info, "Game Load Successful --> " + SavePath()), failed);
}

// Some texts are not JSON at all; the others parse but have the wrong top-level type or a member
// with a bad type or range. 4294967296 is 2^32, too large for int32_t, and 1.5 is not a whole
// number. A missing member takes its default, but a wrong one makes the whole file unusable.
INSTANTIATE_TEST_SUITE_P(
    UnusableSaveFiles, UnusableSaveFileTest,
    ::testing::Values(Unusable{"Empty", "", "not valid JSON"},
                      Unusable{"Truncated", "{\n  \"RemoveAds\": false,\n  \"Lev", "not valid JSON"},
                      Unusable{"NotAnObject", "[1, 2, 3]", "expected a JSON object, got array"},
                      Unusable{"LevelAsString", R"({"Level": "5"})", "'Level'"},
                      Unusable{"CoinsBeyond32Bits", R"({"Coins": 4294967296})", "'Coins'"},
                      Unusable{"LevelNotWhole", R"({"Level": 1.5})", "'Level'"},
                      Unusable{"RemoveAdsAsNumber", R"({"RemoveAds": 1})", "'RemoveAds'"},
                      Unusable{"HashNull", R"({"hashOfSaveData": null})", "'hashOfSaveData'"}),
    [](const ::testing::TestParamInfo<Unusable>& info) { return std::string(info.param.name); });

// Caps the size of files this process may write, so the save's temporary file cannot be written.
class FileSizeCap {
 public:
  explicit FileSizeCap(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    // Writing past the limit raises SIGXFSZ, which by default ends the process. With the signal
    // ignored, the write fails with an error the save code can handle.
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit cap = saved_;
    // Only the soft limit is lowered; the hard limit stays, so the destructor can raise the soft
    // one again without special rights.
    cap.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &cap);
  }
  ~FileSizeCap() {
    // The limit is lifted before the old handler returns, so the cap is never in force while the
    // signal could end the process.
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previousHandler_);
  }

 private:
  rlimit saved_{};
  void (*previousHandler_)(int) = nullptr;
};

TEST_F(SaveLoadTest, FailedSaveKeepsOldFileAndRecordAndSucceedsNextTime) {
  SaveData::Instance = std::make_unique<SaveData>(Progressed());
  KRT_SaveLoad::SaveProgress();
  const auto before = SaveFileText();
  // Changed in memory only, so 6 marks the new progress and 5 the save already on disk.
  SaveData::Instance->Level = 6;

  {
    // Eight bytes is far less than the save text, so the write cannot finish. The cap ends with
    // this block, before the later save.
    FileSizeCap cap(8);
    KRT_SaveLoad::SaveProgress();
  }

  EXPECT_EQ(SaveFileText(), before);
  EXPECT_EQ(SaveData::Instance->Level, 6);
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "Progress not saved to '" + SavePath() + "'"));

  KRT_SaveLoad::SaveProgress();
  LoadIntoFreshRecord();
  EXPECT_EQ(SaveData::Instance->Level, 6);
  EXPECT_EQ(log_.Count(LogLevel::Warning), 0u);
}

TEST_F(SaveLoadTest, DeleteProgressRemovesOnlyTheFile) {
  SaveData::Instance = std::make_unique<SaveData>(Progressed());
  KRT_SaveLoad::SaveProgress();

  KRT_SaveLoad::DeleteProgress();
  KRT_SaveLoad::DeleteProgress();  // nothing left to delete: still quiet

  EXPECT_FALSE(engine::files::Exists(SavePath()));
  // The record in memory is untouched, so a later save would write level 5 again.
  EXPECT_EQ(SaveData::Instance->Level, 5);
  EXPECT_EQ(log_.Count(LogLevel::Error), 0u);
}

TEST_F(SaveLoadTest, HashCoversOnlyRemoveAdsLevelAndCoins) {
  SaveData::Instance = std::make_unique<SaveData>(Progressed());
  // Progressed() also has Level2 at 3, Level3 at 18 and Level4 at 17, yet the record to be hashed
  // equals one built from true, 5 and 40 alone.
  EXPECT_EQ(KRT_SaveLoad::SaveObjectCreator(), SaveData(true, 5, 40));
  EXPECT_EQ(KRT_SaveLoad::SaveObjectJSON(), SaveDataToCanonicalText(SaveData(true, 5, 40)));
}

}  // namespace
