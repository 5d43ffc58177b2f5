#include <gtest/gtest.h>

#include <string.h>

#include <string>

#include "xml.h"

namespace {

// Decodes a copy in a block of exactly the text's size, so that a read past
// the NUL shows up under the address sanitizer.
std::string decode(const char* text)
{
  size_t n = strlen(text) + 1;
  char* buf = new char[n];
  memcpy(buf, text, n);
  char* result = XMLDecode(buf);
  EXPECT_EQ(result, buf);
  std::string out(buf);
  delete[] buf;
  return out;
}

TEST(XmlDecode, DecodesEntitiesInOnePass)
{
  struct Case { const char* in; const char* out; };
  const Case cases[] = {
    {"", ""},
    {"plain text", "plain text"},
    {"a&lt;b&gt;", "a<b>"},
    {"&quot;&apos;&amp;", "\"'&"},
    {"&amp;amp;", "&amp;"},       // one pass only
    {"x & y", "x  y"},            // unknown: the ampersand is dropped
    {"&LT;", "LT;"},              // names are case-sensitive
    {"&#65;", "#65;"},            // no numeric references
    {"&&lt;", "&lt;"},            // the byte after a dropped ampersand is copied as is
    {"end&", "end"},
    {"&", ""},
    {"&l", "l"},
    {"&lt", "lt"},
    {"&amp", "amp"},
    {"&quot", "quot"},
    {"&\xC3", "\xC3"},          // a cut-off sequence after the ampersand
    {"&\xE2\x82", "\xE2\x82"},
    {"\xC3\xA9&lt;\xC3\xA9", "\xC3\xA9<\xC3\xA9"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(decode(c.in), c.out) << "input: " << c.in;
  }
}

TEST(XmlDecode, NullGivesNull)
{
  EXPECT_EQ(XMLDecode(nullptr), nullptr);
}

TEST(XmlDecode, EntityTable)
{
  struct Row { const char* name; size_t length; char value; };
  const Row rows[] = {
    {"quot;", 5, '"'}, {"apos;", 5, '\''}, {"lt;", 3, '<'}, {"gt;", 3, '>'}, {"amp;", 4, '&'},
  };
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_STREQ(ents[i].name.c_str(), rows[i].name) << i;
    EXPECT_EQ(ents[i].nameLength, rows[i].length) << i;
    EXPECT_EQ(ents[i].value, rows[i].value) << i;
  }
}

}  // namespace
