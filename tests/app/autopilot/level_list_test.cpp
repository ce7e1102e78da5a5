/*
 * Checks that the autopilot's level list accepts single numbers and rising ranges, and refuses
 * malformed or out-of-range text with an error naming the level list.
 */
#include "autopilot/level_list.h"

#include <gtest/gtest.h>

namespace {

TEST(LevelList, NumbersAndRanges) {
  struct Case {
    const char* text;
    std::vector<int> levels;
  };
  // Levels keep the order they are written in, and "20-20" is a range of one.
  const Case cases[] = {
      {"3", {3}},
      {"1-3,16", {1, 2, 3, 16}},
      {"20-20,2", {20, 2}},
  };
  for (const Case& c : cases) {
    std::vector<int> levels;
    std::string error;
    EXPECT_TRUE(autopilot::ParseLevelList(c.text, levels, error)) << c.text << ": " << error;
    EXPECT_EQ(levels, c.levels) << c.text;
  }
}

TEST(LevelList, RefusesWhatIsNotALevel) {
  for (const char* text : {"", "0", "5-3", "1,,2", "x", "1-", "2000", "1.5", "-3"}) {
    std::vector<int> levels;
    std::string error;
    EXPECT_FALSE(autopilot::ParseLevelList(text, levels, error)) << text;
    EXPECT_NE(error.find("level list"), std::string::npos) << text;
  }
}

}  // namespace
