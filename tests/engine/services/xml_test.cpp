/*
 * Checks the XML parser on short texts, looking at the resulting nodes, at the position named in
 * the error, and at what a failure leaves in the document.
 */
#include "platform/xml.h"

#include <gtest/gtest.h>

namespace {

namespace xml = engine::xml;

TEST(XmlParse, ReadsElementsAndAttributes) {
  xml::Document doc;
  std::string error;
  ASSERT_TRUE(xml::Parse(doc, R"(<games><game name="Racer" url="https://x.example/r"/><game name="Bus"/></games>)",
                         &error))
      << error;
  std::vector<std::string> names;
  for (xml::Node game : doc.child("games").children("game")) names.push_back(game.attribute("name").as_string());
  EXPECT_EQ(names, (std::vector<std::string>{"Racer", "Bus"}));
}

TEST(XmlParse, ReportsWhereTheTextIsBroken) {
  struct Case {
    const char* text;
    const char* where;
  };
  const Case cases[] = {
      {"", "line 1, column 1"},
      {"<games>\n  <game>\n</games>", "line 3"},
      {"<a x=1/>", "line 1, column"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    xml::Document doc;
    std::string error;
    EXPECT_FALSE(xml::Parse(doc, c.text, &error));
    EXPECT_NE(error.find(c.where), std::string::npos) << error;
  }
}

TEST(XmlParse, AFailedParseLeavesTheDocumentEmpty) {
  xml::Document doc;
  // Fills the document first, so that the failing parse has old content to clear.
  ASSERT_TRUE(xml::Parse(doc, "<old/>"));
  EXPECT_FALSE(xml::Parse(doc, "<new>"));
  EXPECT_FALSE(doc.first_child()) << "no half-parsed or stale content";
}

}  // namespace
