// The quick parser against the library's: the same document, kind for kind and bit for bit,
// or nothing, so that the library reads (and reports) what the quick one does not take.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <unistd.h>
#include <sstream>
#include <string>

#include "platform/json.h"
#include "support/json_same.h"

namespace {

using engine::Json;

// Turns the library's exceptions into an empty optional, so that a refusal looks the same from
// either parser and ExpectAgrees can compare them.
std::optional<Json> Library(const std::string& text) {
  try {
    return Json::parse(text);
  } catch (const Json::exception&) {
    return std::nullopt;
  }
}

// Quick either agrees with the library or takes nothing; it never takes what the library refuses.
void ExpectAgrees(const std::string& text, bool mustTake) {
  // The trace is cut to 200 bytes because whole asset files pass through here too.
  SCOPED_TRACE(text.substr(0, 200));
  const std::optional<Json> library = Library(text);
  const std::optional<Json> quick = engine::ParseJsonQuick(text);
  // With a side empty there are no two documents to compare, so what counts is who refused. The
  // quick parser must be the empty one, and with mustTake that is a failure only if the library
  // did read the text. So "[1,]" passes with both empty, while "[1, 2]" left by the quick parser
  // fails under mustTake.
  if (!library || !quick) {
    EXPECT_FALSE(quick) << "took what the library refuses";
    EXPECT_FALSE(mustTake && library) << "handed well-formed text to the library";
    return;
  }
  std::string where;
  EXPECT_TRUE(test_support::SameJson(*quick, *library, where)) << where;
}

TEST(JsonQuick, ReadsWhatTheLibraryReads) {
  // The numbers reach for the edges of a double: 1e-320 lies below the smallest normal value,
  // about 2.2e-308, and the long 3.14159... has more digits than a double can hold, so both
  // parsers must round alike.
  const char* const cases[] = {
      R"({"name": "Car", "position": [1.5, -0.0, 3e2], "active": true, "id": null})",
      R"([0, -0, 7, -7, 123456789012345678, -123456789012345678, 0.1, 1E-3, 2.5e+10, 1e-320])",
      R"({"b": 1, "a": {"c": [[], {}, [{}]]}, "": ""})",
      R"({"k": 1, "other": 2, "k": [3]})",  // a repeated key: first place, last value
      " \t\r\n[ 1 , 2 ]\n ",
      R"("esc \" \\ \/ \b \f \n \r \t \u0041 \u00e9 \u20ac \ud83d\ude97 \u0000 end")",
      "\"plain UTF-8: caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x9a\x97\"",
      "3.141592653589793238462643383279",
      "true", "false", "null", "\"\"", "0",
  };
  for (const char* text : cases) ExpectAgrees(text, true);
}

TEST(JsonQuick, TakesNothingTheLibraryRefuses) {
  // Besides broken structure, the list has number forms that JSON forbids (01, .5, +1), unpaired
  // surrogate escapes, malformed UTF-8, and 1e999, which is past the range of a double.
  const char* const cases[] = {
      "", " ", "{", "[1,]", "{\"a\":1,}", "{\"a\" 1}", "{a:1}", "[1 2]", "01", "-", "1.", ".5", "1e", "+1",
      "tru", "nul", "[true false]", "{\"a\":1} x", "\"open", "\"bad \\x escape\"", "\"\\u12\"",
      "\"lone \\udc00\"", "\"high \\ud800 alone\"", "\"\\ud800\\u0041\"", "\"tab\there\"",
      "\"\xff\"", "\"\xc0\xaf\"", "\"\xe0\x9f\xbf\"", "\"\xf0\x8f\xbf\xbf\"", "\"\xed\xa0\x80\"", "\"\xf4\x90\x80\x80\"", "\"\xe2\x82\"", "1e999",
      "[1]]", "// comment\n1", "NaN", "[-]",
  };
  for (const char* text : cases) ExpectAgrees(text, false);
}

TEST(JsonQuick, HandsTheLibraryWhatItLeaves) {
  // Read by the library, to the same document, through ReadJsonDataFile.
  const std::string cases[] = {
      "\xef\xbb\xbf{\"bom\": 1}",
      "12345678901234567890",
      "-9223372036854775809",
      std::string(engine::kMaxJsonDepth + 1, '[') + std::string(engine::kMaxJsonDepth + 1, ']'),
  };
  // Well-formed input can be left as well: 12345678901234567890 is above the signed 64-bit maximum
  // of 9223372036854775807, and -9223372036854775809 is one below the minimum. The bracket text is
  // one level deeper than kMaxJsonDepth.
  for (const std::string& text : cases) {
    EXPECT_FALSE(engine::ParseJsonQuick(text)) << text.substr(0, 40);
  }
  // The limit is inclusive: exactly kMaxJsonDepth nested arrays must still be taken.
  const std::string deepest = std::string(engine::kMaxJsonDepth, '[') + std::string(engine::kMaxJsonDepth, ']');
  ExpectAgrees(deepest, true);
}

TEST(JsonQuick, ShippedDataReadsTheSame) {
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(CURBSIDE_ASSETS_DIR)) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    SCOPED_TRACE(entry.path().string());
    ExpectAgrees(text.str(), true);
    ++files;
  }
  // Without this count, a folder holding no .json file would pass with nothing compared.
  EXPECT_GT(files, 0);
}

// Edits of a small scene entry, a byte at a time: each edit is read the same or left.
TEST(JsonQuick, EditedTextAgrees) {
  const std::string seed =
      R"({"objects": [{"name": "A\u00e9", "position": [1, -2.5, 3e1], "tag": "x",
      "components": [{"type": "T", "on": true, "list": [null, 0, -0, {"k": "v"}]}]}]})";
  // Characters that carry meaning in JSON, plus the two bytes of one UTF-8 character, which
  // single-byte edits can split or leave alone.
  const std::string alphabet = "{}[]\":,.-+eE0159tfnrul\\ \n\xc3\xa9";
  // The fixed seed makes the run repeatable, so a failing text comes up again at the same step.
  std::mt19937 random(18);
  for (int i = 0; i < 20000; ++i) {
    std::string text = seed;
    const int edits = 1 + static_cast<int>(random() % 3);
    // Erasing can shorten the text, and an empty one would make the modulo below divide by zero.
    for (int e = 0; e < edits && !text.empty(); ++e) {
      const std::size_t at = random() % text.size();
      const char c = alphabet[random() % alphabet.size()];
      switch (random() % 3) {
        case 0: text[at] = c; break;
        case 1: text.insert(at, 1, c); break;
        default: text.erase(at, 1); break;
      }
    }
    ExpectAgrees(text, false);
    // ExpectAgrees records a failure without stopping, so the loop ends here rather than repeat it
    // for thousands of texts.
    if (HasFailure()) return;
  }
}

TEST(JsonQuick, DataFileReportsAsReadJsonFile) {
  // The process id keeps test processes running side by side out of each other's folder.
  const auto dir = std::filesystem::temp_directory_path() / ("curbside-json-quick-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string texts[] = {"{\"a\": 1,}", "{\n  \"a\": tru\n}", std::string(600, '['), "[1, 2]"};
  int n = 0;
  for (const std::string& text : texts) {
    const std::string path = (dir / (std::to_string(n++) + ".json")).string();
    std::ofstream(path) << text;
    std::string quickError, libraryError;
    // Both flags start true, so if one reader clears its flag and the other leaves it alone, the
    // comparison shows it.
    bool quickUnreadable = true, libraryUnreadable = true;
    const auto quick = engine::ReadJsonDataFile(path, &quickError, &quickUnreadable);
    const auto library = engine::ReadJsonFile(path, &libraryError, &libraryUnreadable);
    EXPECT_EQ(quick.has_value(), library.has_value()) << text;
    EXPECT_EQ(quickError, libraryError);
    EXPECT_EQ(quickUnreadable, libraryUnreadable);
  }
  std::string error;
  bool unreadable = false;
  EXPECT_FALSE(engine::ReadJsonDataFile((dir / "missing.json").string(), &error, &unreadable));
  EXPECT_EQ(error, "cannot be read");
  EXPECT_TRUE(unreadable);
  std::filesystem::remove_all(dir);
}

}  // namespace
