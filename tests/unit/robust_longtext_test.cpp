// Texts as long as a file can make them end up in tag paths and messages:
// building those must cost time linear in their length.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "ConfigPlist.h"

namespace {

// Both function pointers take the same text, so one row gives the document and the exact messages
// for a short text and a huge one alike.
struct LongTextCase
{
  // Ends up in the generated test name, so it must be unique in the table and made of letters and
  // digits.
  const char* name;
  std::string (*document)(const std::string& text);
  std::string (*messages)(const std::string& text);
  bool ok;
};

// Parses the document from the root and joins the parser's messages in the order added; ok
// receives the result of parse, also when that is false.
std::string runAll(const std::string& document, bool* ok)
{
  ConfigPlist root;
  XmlLiteParser parser;
  parser.init(document.data(), document.size());
  *ok = root.parse(&parser, XString8());
  std::string all;
  for (size_t i = 0; i < parser.m_messages.size(); ++i) {
    all += parser.m_messages[i].type == 1 ? "E:" : "W:";
    all += parser.m_messages[i].text();
    all += "|";
  }
  return all;
}

const LongTextCase longTextCases[] = {
  { "UnknownKey",
    [](const std::string& t) { return "<dict><key>" + t + "</key><true/></dict>"; },
    [](const std::string& t) { return "W:Unknown key '/" + t + ":1'. Skipped.|"; }, true },
  { "TagName",
    [](const std::string& t) { return "<dict><" + t + ">"; },
    [](const std::string& t) { return "E:Unexpected tag '" + t + "' at line 1 col 7. Was expecting <key>.\n|"; }, false },
  { "FreeKeyInPath",
    [](const std::string& t) {
      // The text is a property key below the device key aaa. The expected path leaves aaa out, so
      // it reads /Devices/Properties/, then the text.
      return "<dict><key>Devices</key><dict><key>Properties</key><dict><key>aaa</key><dict><key>" + t +
             "</key><true/></dict></dict></dict></dict>";
    },
    [](const std::string& t) {
      return "E:Expecting int32|data for tag '/Devices/Properties/" + t +
             ":1'|E:Expecting a <key> tag in '/Devices/Properties' at line 1.|";
    }, false },
};

class RobustLongText : public ::testing::TestWithParam<LongTextCase>
{
};

TEST_P(RobustLongText, MessagesCarryTheWholeTextInLinearTime)
{
  const LongTextCase& c = GetParam();
  bool ok;
  // The short run comes first and pins down the wording with readable output should it fail.
  EXPECT_EQ(runAll(c.document("Ab1"), &ok), c.messages("Ab1"));
  EXPECT_EQ(ok, c.ok);

  // The piece has 36 characters, so the loop stops at 4194324, the first multiple of 36 not below
  // 4194304.
  std::string text;
  while (text.size() < (4u << 20)) text += "Abcdefghijklmnopqrstuvwxyz0123456789";
  auto start = std::chrono::steady_clock::now();
  std::string messages = runAll(c.document(text), &ok);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // Compared inside EXPECT_TRUE because EXPECT_EQ would print both strings, megabytes long, on a
  // failure.
  EXPECT_TRUE(messages == c.messages(text)) << messages.substr(0, 200);
  EXPECT_EQ(ok, c.ok);
  // Linear work takes well under a second; redoing the text so far for
  // every few hundred bytes added takes minutes.
  EXPECT_LT(seconds, 10.0);
}

INSTANTIATE_TEST_SUITE_P(Cases, RobustLongText, ::testing::ValuesIn(longTextCases),
                         [](const ::testing::TestParamInfo<LongTextCase>& info) { return std::string(info.param.name); });

} // namespace
