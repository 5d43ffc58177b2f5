// Nesting as deep as a file can make it: the value of an unknown key is
// skipped without the call stack growing per level and with the messages of a
// recursive descent, and SubEntries beyond their limit are refused once.
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <string>

#include "ConfigPlist.h"
#include "test_support.h"

namespace {

// The skipping of an element read the plain recursive way, one call per
// level: what the heap-stack skipping must match message for message.
bool referenceSkipUntilClosingTag(XmlLiteParser& p, const char* tag, size_t tagLength)
{
  const char* text;
  size_t textLength;
  p.getString(&text, &textLength);
  int32_t line = p.line();
  int32_t col = p.column();
  const char* next;
  size_t nextLength;
  bool isOpening, isClosing;
  if (!p.getNextTag(&next, &nextLength, &isOpening, &isClosing)) return false;
  if (isOpening && text != NULL) {
    return p.addXmlError<MessageId::TextAndTag>(true, (int)tagLength, tag, line, col);
  }
  while (isOpening) {
    if (!referenceSkipUntilClosingTag(p, next, nextLength)) return false;
    if (!p.getNextTag(&next, &nextLength, &isOpening, &isClosing)) return false;
  }
  if (!strnnIsEqual(next, nextLength, tag, tagLength)) {
    return p.addXmlError<MessageId::ExpectedClosingTag>(true, (int)tagLength, tag, line, col);
  }
  char c = p.moveForwardUntilSignificant();
  if (c == '<' || c == 0) return true;
  return p.addXmlError<MessageId::TextAfterTag>(true, c, p.line(), p.column(), (int)tagLength, tag);
}

bool referenceSkipNextTag(XmlLiteParser& p)
{
  int32_t line = p.line();
  int32_t col = p.column();
  const char* tag;
  size_t tagLength;
  bool isOpening, isClosing;
  if (!p.getNextTag(&tag, &tagLength, &isOpening, &isClosing)) return false;
  if (isClosing) return p.addXmlError<MessageId::ExpectedOpeningTag>(true, line, col);
  return referenceSkipUntilClosingTag(p, tag, tagLength);
}

// Skips with both and expects the same result, messages and final position.
void expectSkipLikeRecursion(const std::string& text)
{
  XmlLiteParser iterative, recursive;
  iterative.init(text.data(), text.size());
  recursive.init(text.data(), text.size());
  bool iterativeOk = iterative.skipNextTag();
  bool recursiveOk = referenceSkipNextTag(recursive);
  SCOPED_TRACE(text);
  EXPECT_EQ(iterativeOk, recursiveOk);
  EXPECT_EQ(messagesOf(iterative), messagesOf(recursive));
  EXPECT_EQ(iterative.current() - iterative.buffer(), recursive.current() - recursive.buffer());
  EXPECT_EQ(iterative.line(), recursive.line());
  EXPECT_EQ(iterative.column(), recursive.column());
  EXPECT_EQ(iterative.m_xmlParsingError, recursive.m_xmlParsingError);
}

TEST(RobustSkipping, RandomShallowMarkupSkipsLikeRecursion)
{
  // Pieces of well-formed and broken markup, drawn so that the open and close
  // tags often, but not always, pair up.
  static const char* const pieces[] = {
    "<array>", "</array>", "<dict>", "</dict>", "<key>k</key>", "<string>s</string>", "<true/>", "<data/>",
    "x", " ", "\n", "\r\n", "\t", "<a/x", "</b/>", "</", "<", "/>", "<array", "<dict/>", "<key>", "</key>",
    "<string>  a b </string>", "<integer>1<dict>", "<A1>", "</A1>", "<!-- c -->", "<?x?>",
    // Elements closed on their line, read without a frame, and near misses.
    "<string>a\t</string>", "<string></string>", "<string>/x</string>", "<string>a</strin>", "<key>k</keys>",
    "<data>AAAA</data> x", "<i>1</i>junk", "<false/>", "<false/ >", "<<b/>", "<s>\x01</s>", "<s>a\nb</s>",
  };
  const size_t pieceCount = sizeof(pieces) / sizeof(pieces[0]);
  std::mt19937 rng(20240601);
  for (int round = 0; round < 20000; ++round) {
    // Now and then the skipped element is itself one of the pieces.
    std::string text = round % 5 == 4 ? pieces[rng() % pieceCount] : round % 2 ? "<array>" : "<dict>";
    size_t count = rng() % 24;
    for (size_t i = 0; i < count; ++i) text += pieces[rng() % pieceCount];
    if (rng() % 2) text += round % 2 ? "</array>" : "</dict>";
    expectSkipLikeRecursion(text);
    if (HasFailure()) break;
  }
}

// A document whose unknown key holds `levels` nested arrays or dicts, one tag
// per line, with a fault at the innermost level, then one more unknown key.
enum Fault { None, TextAndTag, WrongClose, TextAfterChild, TextAfterClose, EndOfFile, EndInTag };

struct Nesting
{
  bool dict;
  Fault fault;
};

std::string nestedValue(const Nesting& n, size_t levels)
{
  std::string text;
  const char* open = n.dict ? "<key>k</key>\n<dict>\n" : "<array>\n";
  text += n.dict ? "<dict>\n" : "<array>\n";
  for (size_t i = 1; i < levels; ++i) text += open;
  switch (n.fault) {
    case TextAndTag: text += "x<true/>\n"; break;
    case WrongClose: text += "</other>\n"; break;
    case TextAfterChild: text += "<true/>junk\n"; break;
    case EndOfFile: return text;
    case EndInTag: return text + "<arr";
    default: break;
  }
  const char* close = n.dict ? "</dict>\n" : "</array>\n";
  for (size_t i = 0; i < levels; ++i) {
    text += close;
    if (i == 0 && n.fault == TextAfterClose) text.insert(text.size() - 1, "junk");
  }
  return text;
}

std::string nestedDocument(const Nesting& n, size_t levels)
{
  std::string text = "<dict>\n<key>Unknown</key>\n" + nestedValue(n, levels);
  if (n.fault == EndOfFile || n.fault == EndInTag) return text;
  return text + "<key>After</key>\n<true/>\n</dict>\n";
}

// What a recursive skip reports for nestedDocument, worked out by hand: the
// innermost level begins on line `inner`.
std::string expectedMessages(const Nesting& n, size_t levels)
{
  int inner = 3 + (int)(n.dict ? 2 * levels - 1 : levels);
  const char* name = n.dict ? "dict" : "array";
  std::string unknown = "W:Unknown key '/Unknown:2'. Skipped.|";
  switch (n.fault) {
    case None:
      return unknown + "W:Unknown key '/After:" + std::to_string(inner + (int)levels) + "'. Skipped.|";
    case TextAndTag:
      return unknown + "E:" + std::string(S8Printf("Tag '%s' cannot contains text AND tag at line %d col 2\n", name, inner).c_str()) + "|";
    case WrongClose:
      return unknown + "E:" + std::string(S8Printf("Expected closing tag '%s' at line %d col 1\n", name, inner).c_str()) + "|";
    case TextAfterChild:
      return unknown + "E:Unexpected char 'j' at line " + std::to_string(inner) +
             " col 8 after the end of tag 'true'. The containing tag cannot have text abd tab\n|";
    case TextAfterClose:
      return unknown + "E:" +
             std::string(S8Printf("Unexpected char 'j' at line %d col %d after the end of tag '%s'. The containing tag cannot have text abd tab\n",
                                  inner, n.dict ? 8 : 9, name).c_str()) + "|";
    case EndOfFile:
      return unknown + "E:Unexpected end of file at line " + std::to_string(inner) + " col 1\n|";
    case EndInTag:
      return unknown + "E:Unexpected end of file at line " + std::to_string(inner) + " col 5 while looking for closing char '>'\n|";
  }
  return "";
}

const char* const faultNames[] = { "None", "TextAndTag", "WrongClose", "TextAfterChild", "TextAfterClose", "EndOfFile", "EndInTag" };

std::string nestingName(const Nesting& n)
{
  return std::string(n.dict ? "Dict" : "Array") + faultNames[n.fault];
}

void PrintTo(const Nesting& n, std::ostream* os)
{
  *os << nestingName(n);
}

class RobustDeepNesting : public ::testing::TestWithParam<Nesting>
{
};

TEST_P(RobustDeepNesting, ShallowValuesSkipLikeRecursion)
{
  for (size_t levels : { 1, 2, 3, 64 }) {
    std::string value = nestedValue(GetParam(), levels);
    expectSkipLikeRecursion(value);
    std::string document = nestedDocument(GetParam(), levels);
    ConfigPlist root;
    XmlLiteParser parser;
    parser.init(document.data(), document.size());
    bool ok = root.parse(&parser, XString8());
    EXPECT_EQ(messagesOf(parser), expectedMessages(GetParam(), levels)) << levels << " levels";
    EXPECT_EQ(ok, GetParam().fault == None);
  }
}

TEST_P(RobustDeepNesting, MillionLevelsGiveTheSameMessagesInLinearTime)
{
  const size_t levels = 1000000;
  std::string document = nestedDocument(GetParam(), levels);
  ConfigPlist root;
  XmlLiteParser parser;
  parser.init(document.data(), document.size());
  auto start = std::chrono::steady_clock::now();
  bool ok = root.parse(&parser, XString8());
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(messagesOf(parser), expectedMessages(GetParam(), levels));
  EXPECT_EQ(ok, GetParam().fault == None);
  // Linear work is well under a second optimised and a few seconds under
  // sanitizers; work that grows with the square of the depth takes hours.
  EXPECT_LT(seconds, 30.0);
}

const Nesting nestings[] = {
  { false, None }, { true, None }, { false, TextAndTag }, { true, TextAndTag },
  { false, WrongClose }, { true, WrongClose }, { false, TextAfterChild }, { true, TextAfterChild },
  { false, TextAfterClose }, { true, TextAfterClose }, { false, EndOfFile }, { true, EndOfFile },
  { false, EndInTag }, { true, EndInTag },
};

INSTANTIATE_TEST_SUITE_P(Cases, RobustDeepNesting, ::testing::ValuesIn(nestings),
                         [](const ::testing::TestParamInfo<Nesting>& info) { return nestingName(info.param); });

// Entries[0] holding SubEntries `levels` deep, one tag per line, then an
// unknown key at the top level that shows whether the walk went on.
std::string subEntriesDocument(size_t levels)
{
  std::string text = "<dict>\n<key>GUI</key>\n<dict>\n<key>Custom</key>\n<dict>\n<key>Entries</key>\n<array>\n";
  for (size_t i = 0; i < levels; ++i) text += "<dict>\n<key>SubEntries</key>\n<array>\n";
  for (size_t i = 0; i < levels; ++i) text += "</array>\n</dict>\n";
  return text + "</array>\n</dict>\n</dict>\n<key>After</key>\n<true/>\n</dict>\n";
}

std::string subEntriesMessages(size_t levels)
{
  std::string document = subEntriesDocument(levels);
  ConfigPlist root;
  XmlLiteParser parser;
  parser.init(document.data(), document.size());
  EXPECT_TRUE(root.parse(&parser, XString8())) << levels << " levels";
  return messagesOf(parser);
}

TEST(RobustSubEntries, NestingBeyondTheLimitIsRefusedOnceAndTheWalkGoesOn)
{
  // The entry at level 32 is the first whose SubEntries are refused; its
  // <array> is on line 10 + 3 * 32.
  std::string path = "/GUI/Custom/Entries[0]";
  for (int i = 0; i < 32; ++i) path += "/SubEntries[0]";
  std::string refused = "E:SubEntries nested deeper than 32 levels in '" + path + "/SubEntries:106'. Skipped.|";
  EXPECT_EQ(subEntriesMessages(32), "W:Unknown key '/After:" + std::to_string(8 + 5 * 32 + 3) + "'. Skipped.|");
  for (size_t levels : { 33, 34, 100000 }) {
    std::string after = "W:Unknown key '/After:" + std::to_string(8 + 5 * levels + 3) + "'. Skipped.|";
    EXPECT_EQ(subEntriesMessages(levels), refused + after) << levels << " levels";
  }
}

} // namespace
