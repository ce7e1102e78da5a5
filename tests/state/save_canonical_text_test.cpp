// The canonical save text is written out directly; the hash and the file depend on it being
// byte for byte what the JSON writer makes of the record.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "platform/json.h"
#include "state/save_data.h"

namespace {

// Sets Level2 and the hash after construction, because the three-argument constructor takes
// neither.
SaveData Record(bool ads, int32_t level, int32_t level2, int32_t coins, std::string hash) {
  SaveData record(ads, level, coins);
  record.Level2 = level2;
  record.hashOfSaveData = std::move(hash);
  return record;
}

struct TextCase {
  // Becomes the suffix of the generated test name, so it must be unique within the suite and use
  // only characters GoogleTest accepts there.
  const char* name;
  SaveData record;
};

class SaveCanonicalText : public testing::TestWithParam<TextCase> {};

TEST_P(SaveCanonicalText, IsWhatTheJsonWriterMakesOfTheRecord) {
  const SaveData& record = GetParam().record;
  EXPECT_EQ(SaveDataToCanonicalText(record), engine::ToPrettyText(SaveDataToJson(record)));
}

// The hash shape carries over only RemoveAds, Level and Coins. HexHash, with level 12, Level2 3
// and 340 coins, must give the text of SaveData(true, 12, 340), so neither Level2 nor the stored
// hash can influence the result.
TEST_P(SaveCanonicalText, HashTextIsTheCanonicalTextOfTheHashShape) {
  const SaveData& record = GetParam().record;
  HashTextBuffer buffer;
  EXPECT_EQ(HashText(record, buffer), SaveDataToCanonicalText(SaveData(record.RemoveAds, record.Level, record.Coins)));
}

constexpr int32_t kLowest = std::numeric_limits<int32_t>::min();
constexpr int32_t kHighest = std::numeric_limits<int32_t>::max();

// The numeric cases reach both int32_t limits; MostNegative puts -2147483648, the longest decimal
// an int32_t can have at 11 characters, in two fields at once. The last three cases cover hash
// strings that need escaping, hold multi-byte UTF-8, or hold bytes that are not valid UTF-8, where
// directly written text could most easily differ from the JSON writer's.
INSTANTIATE_TEST_SUITE_P(Records, SaveCanonicalText,
                         testing::Values(TextCase{"Fresh", SaveData()}, TextCase{"HashShape", SaveData(true, 5, 40)},
                                         TextCase{"Extremes", Record(false, kLowest, kHighest, -1, "")},
                                         TextCase{"MostNegative", Record(true, kLowest, 1, kLowest, "")},
                                         TextCase{"HexHash", Record(true, 12, 3, 340, std::string(64, 'a'))},
                                         TextCase{"EscapedHash",
                                                  Record(false, 1, 1, 0, "quote\" back\\ tab\t nl\n ctl\x01")},
                                         TextCase{"Utf8Hash", Record(false, 1, 1, 0, "caf\xc3\xa9")},
                                         TextCase{"InvalidUtf8Hash", Record(false, 1, 1, 0, "bad\xff\xfe")}),
                         [](const testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// Members are found in one pass but checked in declaration order: with two bad ones, the
// first reported is the same whichever comes first in the file.
TEST(SaveDataRead, ReportsTheFirstBadMemberInDeclarationOrderAndLeavesTheRecord) {
  for (const char* text : {R"({"Coins": "many", "Level": true})", R"({"Level": true, "Coins": "many"})"}) {
    const auto json = engine::ParseJson(text);
    ASSERT_TRUE(json);
    // Starts from distinctive values, so a failed read that stored one member or reset the record
    // to defaults would show in the final comparison.
    SaveData record(true, 7, 70);
    std::string error;
    EXPECT_FALSE(ReadSaveData(*json, record, error)) << text;
    EXPECT_NE(error.find("'Level'"), std::string::npos) << error;
    EXPECT_EQ(record, SaveData(true, 7, 70));
  }
}

// Coins appears as 5 and then 9, so 9 must win. Bonus is skipped although its value is an array,
// and the absent Level keeps its default instead of failing the read.
TEST(SaveDataRead, RepeatedKeysKeepTheLastAndUnknownOnesAreIgnored) {
  const auto json = engine::ParseJson(R"({"Coins": 5, "Bonus": [1], "Coins": 9, "hashOfSaveData": "ab"})");
  ASSERT_TRUE(json);
  SaveData record;
  std::string error;
  ASSERT_TRUE(ReadSaveData(*json, record, error)) << error;
  EXPECT_EQ(record.Coins, 9);
  EXPECT_EQ(record.hashOfSaveData, "ab");
  EXPECT_EQ(record.Level, SaveData().Level);
}

}  // namespace
