/*
 * Pins down how JSON text is written, parsed and read into typed variables. ToPrettyText and
 * ParseJson work on whole documents, while ReadMember takes one member out of a parsed object.
 * Parsing and reading report failure through the return value and an optional error string, and a
 * refused read leaves its target unchanged. Very deep input is tried on both, since recursion over
 * it could exhaust the stack.
 */
#include "platform/json.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

using engine::Json;
using engine::ParseJson;
using engine::ReadMember;

TEST(JsonText, PrettyLayoutIsFixed) {
  Json record = Json::object();
  record["Level"] = 3;
  record["Name"] = "Sedan";
  record["Scores"] = Json::array({1, 2});
  record["Nested"] = Json::object({{"on", true}});
  record["Empty"] = Json::object();
  EXPECT_EQ(engine::ToPrettyText(record),
            "{\n"
            "  \"Level\": 3,\n"
            "  \"Name\": \"Sedan\",\n"
            "  \"Scores\": [\n"
            "    1,\n"
            "    2\n"
            "  ],\n"
            "  \"Nested\": {\n"
            "    \"on\": true\n"
            "  },\n"
            "  \"Empty\": {}\n"
            "}");
}

TEST(JsonText, InvalidUtf8IsReplacedNotThrown) {
  // The library's dump throws on invalid UTF-8 by default, so ToPrettyText must deal with the 0xff
  // byte itself.
  const Json value = Json::object({{"name", std::string("bad \xff byte")}});
  std::string text;
  ASSERT_NO_THROW(text = engine::ToPrettyText(value));
  EXPECT_TRUE(ParseJson(text).has_value()) << "the output must stay valid JSON";
}

TEST(JsonText, ParseRoundTripsKeepingMemberOrder) {
  // The members are out of alphabetical order, so an object type that sorts its keys would fail
  // here.
  const auto parsed = ParseJson(R"({"b": 1, "a": [true, null], "c": "x"})");
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->dump(), R"({"b":1,"a":[true,null],"c":"x"})");
}

TEST(JsonText, ParseErrorsCarryThePosition) {
  struct Case {
    const char* text;
    const char* where;
  };
  // In the second text the comma is character 8, and the brace at column 9 stands where a member
  // name was expected.
  const Case cases[] = {
      {"", "line 1, column 1"},
      {"{\"a\": 1,}", "line 1, column 9"},
      {"{\n  \"a\": tru\n}", "line 3"},  // found on reading the newline
      {"{\"a\": 1} trailing", "line 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    EXPECT_EQ(ParseJson(c.text, &error), std::nullopt);
    EXPECT_NE(error.find(c.where), std::string::npos) << error;
    // The library's own message prefix must not reach the caller.
    EXPECT_EQ(error.find("[json.exception"), std::string::npos) << error;
  }
  EXPECT_EQ(ParseJson("{"), std::nullopt) << "no error pointer is fine";
}

// Several numbers sit just past a type's limits: big is one above and small one below the 32-bit
// range, huge is the largest unsigned 64-bit value, and too_big_float fits a double but not a
// float.
const Json kRecord = Json::parse(R"({
  "int": 7, "negative": -2147483648, "big": 2147483648, "small": -2147483649, "huge": 18446744073709551615,
  "real": 2.5, "whole_real": 3.0, "flag": true, "text": "hi", "null": null, "list": [1], "too_big_float": 1e300
})");

template <class T>
void ExpectRead(const char* key, T expected) {
  T out{};
  std::string error;
  EXPECT_TRUE(ReadMember(kRecord, key, out, &error)) << key << ": " << error;
  EXPECT_EQ(out, expected) << key;
}

template <class T>
void ExpectRefused(const char* key, T sentinel, const char* errorPart) {
  // The sentinel must differ from the stored value, or an unwanted write would go unnoticed.
  T out = sentinel;
  std::string error;
  EXPECT_FALSE(ReadMember(kRecord, key, out, &error)) << key;
  EXPECT_EQ(out, sentinel) << key << ": a refused read must leave the target alone";
  EXPECT_NE(error.find(errorPart), std::string::npos) << key << ": " << error;
}

TEST(JsonReadMember, AcceptsOnlyTheMatchingType) {
  ExpectRead<int32_t>("int", 7);
  ExpectRead<int32_t>("negative", std::numeric_limits<int32_t>::min());
  ExpectRead<bool>("flag", true);
  ExpectRead<std::string>("text", "hi");
  ExpectRead<double>("real", 2.5);
  // An integer may be read as a double, but 3.0 is refused as an integer below: there the stored
  // type counts, not the value.
  ExpectRead<double>("int", 7.0);
  ExpectRead<float>("real", 2.5f);

  ExpectRefused<int32_t>("big", 1, "32-bit integer");
  ExpectRefused<int32_t>("small", 1, "32-bit integer");
  ExpectRefused<int32_t>("huge", 1, "32-bit integer");
  ExpectRefused<int32_t>("real", 1, "32-bit integer");
  ExpectRefused<int32_t>("whole_real", 1, "'whole_real'");
  ExpectRefused<int32_t>("text", 1, "found string");
  ExpectRefused<int32_t>("flag", 1, "found boolean");
  ExpectRefused<bool>("int", false, "boolean");
  ExpectRefused<std::string>("null", "keep", "found null");
  ExpectRefused<std::string>("list", "keep", "found array");
  ExpectRefused<double>("text", 1.0, "number");
  ExpectRefused<float>("too_big_float", 1.0f, "float range");
  ExpectRefused<int32_t>("absent", 1, "'absent' is missing");
}

TEST(JsonText, NestingDeeperThanTheLimitIsRefusedWithItsPosition) {
  const auto deep = [](int depth) {
    return std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']');
  };
  struct Case {
    const char* name;
    std::string text;
    const char* error;  // empty: parses
  };
  // The outer object is level 1 and six characters precede the brackets. Brackets 1 to 511 reach
  // level 512, and the next one, at column 518, goes past it. On the later line five characters
  // come first, hence column 517. These figures depend on kMaxJsonDepth being 512.
  const Case cases[] = {
      {"at the limit", "{\"a\": " + deep(engine::kMaxJsonDepth - 1) + ", \"b\": 1}", ""},
      // A deep member followed by another used to overflow the stack while parsing.
      {"past the limit, then a member", "{\"a\": " + deep(200000) + ", \"b\": 1}",
       "nested deeper than 512 levels at line 1, column 518"},
      {"on a later line", "{\n\"a\": " + deep(engine::kMaxJsonDepth) + "}", "at line 2, column 517"},
      {"brackets in strings do not count", "{\"a\": \"" + std::string(2000, '[') + "\\\"\"}", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    const auto parsed = ParseJson(c.text, &error);
    if (*c.error == '\0') {
      EXPECT_TRUE(parsed) << error;
    } else {
      EXPECT_FALSE(parsed);
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
  }
}

TEST(JsonReadMember, AWrongValueIsQuotedShortWhateverItsDepth) {
  // Built in place and last: the library copies members by recursion when its object grows.
  Json record = Json::object();
  record["Name"] = Json::parse(R"([1, "two", {"x": [3]}, 4])");
  Json* inner = &record["Level"];
  // The first push_back turns the null member into an array. Following a pointer downwards builds
  // the nesting without recursion, and record must not grow meanwhile, as that could leave the
  // pointer dangling.
  for (int i = 0; i < 200000; ++i) {
    inner->push_back(Json::array());
    inner = &inner->back();
  }
  struct Case {
    const char* key;
    const char* quoted;
  };
  // A container inside the quoted value is shortened to [...] or {...}, so the quote stays short
  // even at a depth of 200000.
  const Case cases[] = {
      {"Level", "found array [[...]]"},
      {"Name", "found array [1,\"two\",{...},4]"},
  };
  for (const Case& c : cases) {
    int32_t out = 1;
    std::string error;
    EXPECT_FALSE(ReadMember(record, c.key, out, &error));
    EXPECT_NE(error.find(c.quoted), std::string::npos) << error;
  }
}

TEST(JsonReadMember, RefusesANonObject) {
  int32_t out = 4;
  std::string error;
  EXPECT_FALSE(ReadMember(Json::array({1}), "Level", out, &error));
  EXPECT_EQ(out, 4);
  EXPECT_NE(error.find("found array"), std::string::npos) << error;
  EXPECT_FALSE(ReadMember(Json(), "Level", out, nullptr)) << "no error pointer is fine";
}

}  // namespace
