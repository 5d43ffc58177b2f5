/*
 * Exercises the XML scanner from its cursor up to its tag readers, comparing positions, returned
 * text and the exact wording of messages. The Parser helper loads a text, the tests move through
 * it by calls whose order matters, since each call starts where the last one stopped, and the
 * messages gathered on the way are read back as one string. A table drives the malformed inputs.
 * The closing test feeds pseudo-random texts to a long-lived reader and to fresh ones, so that
 * cached state cannot change a result unnoticed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "XmlLiteParser.h"
#include "XmlTagWords.h"
#include "test_support.h"

namespace {

// Wraps one scanner loaded with a text. Many tests pass a temporary string that is gone once the
// constructor returns, so the scanner must not rely on the caller's bytes afterwards.
struct Parser
{
  XmlLiteParser p;
  explicit Parser(const std::string& text) { p.init(text.data(), text.size()); }
  std::string messages() const { return messagesOf(p); }
  // Checks line, column and current byte together, since a cursor can stand on the right byte with
  // a wrong count. At the end of the text the expected byte is 0.
  void expectAt(int line, int col, char c)
  {
    EXPECT_EQ(p.line(), line);
    EXPECT_EQ(p.column(), col);
    EXPECT_EQ(p.getchar(), c);
  }
};

// Stepping back over a line feed has to recover the column of the line before: from 'c' at 2:1 the
// cursor returns to the '\n' at 1:3, because "ab" fills columns 1 and 2.
TEST(XmlLiteParserCursor, LineFeedForwardAndBack)
{
  Parser t("ab\ncd");
  t.p.moveForward(3);
  t.expectAt(2, 1, 'c');
  EXPECT_EQ(t.p.moveBackward(), '\n');
  t.expectAt(1, 3, '\n');
  EXPECT_EQ(t.p.moveForward(), 'c');
  t.expectAt(2, 1, 'c');
}

// Columns count bytes: a CR, a tab and each byte of a two-byte character take one column apiece.
// On the second line the tab is column 1 and é fills 2 and 3, so 'x' is at 4.
TEST(XmlLiteParserCursor, CrLfTabsAndMultiByte)
{
  Parser t("ab\r\n\t\xC3\xA9x");
  t.p.moveForward(2);
  t.expectAt(1, 3, '\r');
  t.p.moveForward();
  t.expectAt(1, 4, '\n');
  t.p.moveForward();
  t.expectAt(2, 1, '\t');
  t.p.moveForward(3); // tab, then two bytes of é
  t.expectAt(2, 4, 'x');
  // Walking back over everything restores every position exactly.
  while (t.p.moveBackward() != 0) {
  }
  t.expectAt(1, 1, 'a');
}

TEST(XmlLiteParserCursor, LoneCrIsOneLongLine)
{
  Parser t("a\rb\rc");
  t.p.moveForwardUntil('c');
  t.expectAt(1, 5, 'c');
}

TEST(XmlLiteParserCursor, EndAndStartAreNoOps)
{
  Parser t("ab");
  EXPECT_EQ(t.p.moveBackward(), 0);
  t.expectAt(1, 1, 'a');
  // A count larger than what is left stops at the end: ten steps over two bytes leave the cursor
  // at column 3, reading 0.
  t.p.moveForward(10);
  t.expectAt(1, 3, 0);
  EXPECT_EQ(t.p.moveForward(), 0);
  t.expectAt(1, 3, 0);
  // A zero count still takes one step.
  Parser u("xy");
  EXPECT_EQ(u.p.moveForward(0), 'y');
}

TEST(XmlLiteParserCursor, UntilAndPastNext)
{
  Parser t("abc");
  // A search that finds nothing runs to the end and returns 0, so the cursor has moved even though
  // the search failed.
  EXPECT_EQ(t.p.moveForwardUntil('>'), 0);
  t.expectAt(1, 4, 0);
  Parser u("a\nb>c");
  EXPECT_EQ(u.p.moveForwardPastNext('>'), 'c');
  u.expectAt(2, 3, 'c');
  Parser v("abc");
  EXPECT_EQ(v.p.moveForwardPastNext('>'), 0);
  Parser w("  \n\t x");
  EXPECT_EQ(w.p.moveForwardUntilSignificant(), 'x');
  w.expectAt(2, 3, 'x');
  EXPECT_EQ(w.p.moveBackwardUntil('\n'), '\n');
  w.expectAt(1, 3, '\n');
  Parser z("  \n ");
  z.p.moveForward(3);
  // With nothing but white space behind the cursor, the backward search reaches the start of the
  // text and returns 0.
  EXPECT_EQ(z.p.moveBackwardUntilSignificant(), 0);
}

// The explicit length 5 keeps the embedded NUL in the string. The scanner still stops at that NUL,
// at column 3, and never reaches the 'd' behind it.
TEST(XmlLiteParserCursor, NulEndsTheText)
{
  std::string text("ab\0cd", 5);
  Parser t(text);
  EXPECT_EQ(t.p.moveForwardUntil('d'), 0);
  t.expectAt(1, 3, 0);
}

// The header is skipped only when the text begins with the XML declaration. Without one even
// <plist> stays in place, and a byte order mark in front has the same effect: the cursor remains
// on its first byte.
TEST(XmlLiteParserHeader, SkipsDeclarationDoctypeAndPlist)
{
  Parser t("<?xml version=\"1.0\"?>\n<!DOCTYPE plist x>\n<plist version=\"1.0\">\n<dict/>");
  t.p.skipHeader();
  t.expectAt(4, 1, '<');
  Parser noDecl("<plist><dict/>");
  noDecl.p.skipHeader();
  noDecl.expectAt(1, 1, '<');
  Parser bom("\xEF\xBB\xBF<?xml?><dict/>");
  bom.p.skipHeader();
  bom.expectAt(1, 1, '\xEF');
}

// The first argument decides whether a message is recorded, but the result is false either way, so
// callers cannot tell from it whether anything was added. Of the three calls, only addXmlError
// also raises m_xmlParsingError.
TEST(XmlLiteParserMessages, FlagControlsRecording)
{
  Parser t("");
  EXPECT_FALSE(t.p.addError<MessageId::TrueWithText>(false, 1));
  EXPECT_FALSE(t.p.addWarning<MessageId::AlreadyDefined>(false, "/a", 2));
  EXPECT_FALSE(t.p.addXmlError<MessageId::ExpectingBoolean>(false, 3));
  EXPECT_EQ(t.messages(), "");
  EXPECT_FALSE(t.p.m_xmlParsingError);
  EXPECT_FALSE(t.p.addWarning<MessageId::AlreadyDefined>(true, "/a", 2));
  EXPECT_FALSE(t.p.addError<MessageId::TrueWithText>(true, 1));
  EXPECT_FALSE(t.p.m_xmlParsingError);
  EXPECT_FALSE(t.p.addXmlError<MessageId::ExpectingBoolean>(true, 3));
  EXPECT_TRUE(t.p.m_xmlParsingError);
  EXPECT_EQ(t.messages(), "W:Tag '/a:2' is already defined. Previous value ignored.|E:Tag 'true' cannot contains text at "
                          "line 1.|E:Expecting boolean value at line 3.|");
  // Bytes that are not valid UTF-8 are kept.
  t.p.addWarning<MessageId::UnknownKey>(true, "/x", 2, "\xFF\xFE", 4);
  // Cuts out the last message: the search starts two bytes before the end to pass over the closing
  // '|', finds the separator before it, and takes what follows.
  EXPECT_EQ(t.messages().substr(t.messages().rfind('|', t.messages().size() - 2) + 1),
            "W:Unknown key '/x/\xFF\xFE:4'. Skipped.|");
}

TEST(XmlLiteParserMessages, ManyKeepTextAndOrderAcrossGrowthAndDrops)
{
  // Enough for the list to take several blocks of messages and pieces of
  // strings: each message keeps its text and its place; dropped ones go
  // from the end, with the strings they added.
  Parser t("");
  std::vector<std::string> want;
  for (int i = 0; i < 3000; ++i) {
    // Dropping in the middle of the run makes later messages reuse the place of dropped ones. The
    // count goes from 2000 down to 1500, and the remaining 1000 rounds bring it to 2500.
    if (i == 2000) {
      t.p.dropMessagesFrom(1500);
      want.resize(1500);
    }
    std::string path = "/lit" + std::string(60, (char)('a' + i % 26)) + std::to_string(i);
    if (i % 3 == 0) t.p.addWarning<MessageId::AlreadyDefined>(true, path.c_str(), i);
    else t.p.addError<MessageId::TrueWithText>(true, i);
    want.push_back(i % 3 == 0 ? "W:Tag '" + path + ":" + std::to_string(i) + "' is already defined. Previous value ignored.|"
                              : "E:Tag 'true' cannot contains text at line " + std::to_string(i) + ".|");
  }
  EXPECT_EQ(t.p.messageCount(), 2500u);
  std::string all;
  for (const std::string& m : want) all += m;
  EXPECT_EQ(t.messages(), all);
}

// The length given for the first text must equal the full length of the second, so "keys" with 4
// does not match "key", while "keyX" with 3 does. The strnn forms take a length for both sides and
// look no further than those.
TEST(XmlLiteParserCompare, LengthBoundedComparisons)
{
  EXPECT_TRUE(strnIsEqual("keyX", 3, "key"));
  EXPECT_FALSE(strnIsEqual("Key", 3, "key"));
  EXPECT_TRUE(strnIsEqualIC("KEY", 3, "key"));
  EXPECT_FALSE(strnIsEqualIC("keys", 4, "key"));
  EXPECT_TRUE(strnnIsEqual("ab", 2, "abc", 2));
  EXPECT_FALSE(strnnIsEqual("ab", 2, "abc", 3));
  EXPECT_TRUE(strnnIsEqualIC("aB", 2, "Ab", 2));
  // Only ASCII letters fold.
  EXPECT_FALSE(strnIsEqualIC("\xC9", 1, "\xE9"));
}

TEST(XmlLiteParserTags, SimpleTagsAndText)
{
  Parser t("<key>Boot</key>\n  <string>  a b  </string><string>   </string><string/><true/>");
  const char* tag;
  size_t tagLength;
  const char* text;
  size_t textLength;
  XmlParserPosition pos;
  ASSERT_TRUE(t.p.getKeyTagValue(&text, &textLength, &pos, true));
  EXPECT_EQ(std::string(text, textLength), "Boot");
  // The reported position is that of the tag's '<', not of its text. The cursor, however, has
  // already passed the closing tag and the white space after it.
  EXPECT_EQ(pos.col, 1);
  t.expectAt(2, 3, '<');
  ASSERT_TRUE(t.p.getSimpleTag(&tag, &tagLength, &text, &textLength, "string", true));
  // White space is trimmed at both ends of the text but kept inside it.
  EXPECT_EQ(std::string(text, textLength), "a b");
  ASSERT_TRUE(t.p.getSimpleTag(&tag, &tagLength, &text, &textLength, NULL, true));
  // Text made only of white space comes back as a null pointer with length 0, so callers must look
  // at the length before using the pointer.
  EXPECT_EQ(text, nullptr);
  EXPECT_EQ(textLength, 0u);
  ASSERT_TRUE(t.p.getSimpleTag(&tag, &tagLength, &text, &textLength, NULL, true));
  EXPECT_EQ(std::string(tag, tagLength), "string");
  EXPECT_EQ(textLength, 0u);
  bool isOpening, isClosing;
  ASSERT_TRUE(t.p.getNextTag(&tag, &tagLength, &isOpening, &isClosing));
  EXPECT_TRUE(isOpening);
  EXPECT_EQ(std::string(tag, tagLength), "true");
  // A self-closing tag is delivered in two reads. The first reports an opening tag and stops on
  // the '/', the second takes "/>" as the closing tag of the same name.
  EXPECT_EQ(t.p.getchar(), '/');
  ASSERT_TRUE(t.p.getNextTag(&tag, &tagLength, &isOpening, &isClosing));
  EXPECT_TRUE(isClosing);
  EXPECT_EQ(std::string(tag, tagLength), "true");
  EXPECT_EQ(t.messages(), "");
}

// One malformed or valid input, the scanner call to make on it and the messages it must leave.
struct ScannerCase
{
  // Becomes part of the test's name in GoogleTest, so it must be unique in the table and hold only
  // letters, digits and underscores.
  const char* name;
  const char* text;
  int op; // 0 getNextTag, 1 getSimpleTag (no name), 2 skipNextTag, 3 getSimpleTag("key"), 4 consumeOpeningTag("dict"), 5 consumeClosingTag("dict")
  // An empty string also states that the call must succeed, as the test derives the expected
  // result from it.
  const char* messages;
};

class ScannerMessages : public ::testing::TestWithParam<ScannerCase>
{
};

TEST_P(ScannerMessages, ExactTextLineAndColumn)
{
  const ScannerCase& c = GetParam();
  Parser t(c.text);
  const char* tag;
  size_t tagLength;
  const char* text;
  size_t textLength;
  bool isOpening, isClosing;
  bool ok = false;
  switch (c.op) {
    case 0: ok = t.p.getNextTag(&tag, &tagLength, &isOpening, &isClosing); break;
    case 1: ok = t.p.getSimpleTag(&tag, &tagLength, &text, &textLength, NULL, true); break;
    case 2: ok = t.p.skipNextTag(); break;
    case 3: ok = t.p.getSimpleTag(&tag, &tagLength, &text, &textLength, "key", true); break;
    case 4: ok = t.p.consumeOpeningTag("dict", true); break;
    case 5: ok = t.p.consumeClosingTag("dict"); break;
  }
  EXPECT_EQ(t.messages(), c.messages);
  // Success, an empty message list and a clear error flag go together: a row that expects a
  // message expects failure and a raised flag too.
  EXPECT_EQ(ok, c.messages[0] == 0);
  EXPECT_EQ(t.p.m_xmlParsingError, c.messages[0] != 0);
}

const ScannerCase scannerCases[] = {
  { "eof", "", 0, "E:Unexpected end of file at line 1 col 1\n|" },
  { "text", "  abc", 0, "E:Unexpected char ' ' at line 1 col 1 while looking for a tag that must start with '<'\n|" },
  { "eofInTag", "<key", 0, "E:Unexpected end of file at line 1 col 5 while looking for closing char '>'\n|" },
  { "attribute", "<plist version=\"1.0\">", 0, "E:Unexpected char ' ' at line 1 col 7 while looking for closing char '>'\n|" },
  { "comment", "<!-- x -->", 0, "E:Unexpected char '-' at line 1 col 3 while looking for closing char '>'\n|" },
  { "closingSlash", "</true/>", 0, "E:unexpected '/' at line 1 col 7. Tag like </true/> are illegal.\n|" },
  { "badSelfClose", "/x", 0, "E:Unexpected char 'x' at line 1 col 2 while looking for closing char '>'\n|" },
  { "closingWhereElement", "</dict>", 3, "E:Unexpected closing tag 'dict' at line 1 col 1. Was expecting <key>.\n|" },
  { "wrongName", "<string>x</string>", 3, "E:Unexpected tag 'string' at line 1 col 1. Was expecting <key>.\n|" },
  { "nestedInSimple", "<integer>1<dict>", 1, "E:Expected closing tag 'integer' at line 1 col 11\n|" },
  { "mismatchedClose", "<integer>1</string>", 1, "E:Expected closing tag 'integer' at line 1 col 11\n|" },
  { "skipTextAndTag", "<data>AA<key>k</key></data>", 2, "E:Tag 'data' cannot contains text AND tag at line 1 col 9\n|" },
  { "skipTextAfterElement", "<dict><key>k</key> junk </dict>", 2,
    "E:Unexpected char 'j' at line 1 col 20 after the end of tag 'key'. The containing tag cannot have text abd tab\n|" },
  { "skipBareTextInArray", "<array><string>a</string>b<string>c</string></array>", 2,
    "E:Unexpected char 'b' at line 1 col 26 after the end of tag 'string'. The containing tag cannot have text abd tab\n|" },
  { "skipWrongClose", "<array>\n<dict></array>", 2, "E:Expected closing tag 'dict' at line 2 col 7\n|" },
  { "skipClosing", "</array>", 2, "E:Expected an opening tag at line 1 col 1\n|" },
  { "skipNested", "<array><dict><key>a</key><array/></dict><string>x</string></array>", 2, "" },
  { "openingIsClosing", "</dict>", 4, "E:Expecting opening tag 'dict' at line 1.|" },
  { "openingOtherName", "<array>\n", 4, "E:Expecting tag 'dict' at line 2.|" },
  { "closingIsOpening", "<dict>", 5, "E:Expecting closing tag 'dict' at line 1.|" },
  { "closingOtherName", "</array>", 5, "E:Expecting tag 'dict' at line 1.|" },
  { "selfClosingDict", "<dict/>", 4, "" },
};

INSTANTIATE_TEST_SUITE_P(Cases, ScannerMessages, ::testing::ValuesIn(scannerCases),
                         [](const ::testing::TestParamInfo<ScannerCase>& info) { return std::string(info.param.name); });

TEST(XmlLiteParserTags, SimpleTagValueChecksNameAndLength)
{
  const char* text;
  size_t textLength;
  XmlParserPosition pos;
  Parser ok("<key>x</key>");
  EXPECT_TRUE(ok.p.getSimpleTagValue("key", 3, &text, &textLength, &pos, true));
  Parser shorter("\n <key>x</key>");
  shorter.p.moveForwardUntilSignificant();
  // The length takes part in the comparison: with 2 the expected name is "ke", which does not
  // match the tag. The message gives the position of the tag's '<', after the line feed and one
  // space.
  EXPECT_FALSE(shorter.p.getSimpleTagValue("key", 2, &text, &textLength, &pos, true));
  EXPECT_EQ(shorter.messages(), "E:Expecting a <key> at line 2 col 2\n|");
}

// The pending "/>" serves as the closing tag, so code that reads a dict needs no special case for
// an empty one.
TEST(XmlLiteParserTags, SelfClosingDictClosesNormally)
{
  Parser t("<dict/>");
  ASSERT_TRUE(t.p.consumeOpeningTag("dict", true));
  EXPECT_TRUE(t.p.nextTagIsClosingTag("dict"));
  EXPECT_TRUE(t.p.consumeClosingTag("dict"));
  EXPECT_EQ(t.messages(), "");
}

// A probe leaves the cursor where it was, whatever its answer, and compares names by case. On
// malformed text it is not silent: "stray" lacks a '<', so merely looking ahead raises the error
// flag.
TEST(XmlLiteParserTags, LookAheadRestoresOrReportsEvenWhenProbing)
{
  Parser t("<key>a</key>");
  EXPECT_TRUE(t.p.nextTagIsOpeningTag("key"));
  EXPECT_FALSE(t.p.nextTagIsOpeningTag("Key"));
  EXPECT_FALSE(t.p.nextTagIsClosingTag("key"));
  t.expectAt(1, 1, '<');
  Parser bad("stray");
  EXPECT_FALSE(bad.p.nextTagIsOpeningTag("key"));
  EXPECT_TRUE(bad.p.m_xmlParsingError);
}

// The words the readers compare tags by: as they were written by hand, and
// as loadWord reads the tag's bytes from a text on this machine.
TEST(XmlLiteParserTags, TagWordsAreTheTagsBytes)
{
  // The first character sits in the lowest byte: '<' is 0x3c, 'k' 0x6b, 'e' 0x65, 'y' 0x79 and '>'
  // 0x3e, which gives 0x3e79656b3c. The mask has 0xff for each of those five bytes and zeros
  // above.
  static_assert(tagWord("<key>") == 0x3e79656b3cull && tagMask("<key>") == 0xffffffffffull, "");
  static_assert(tagWord("</key>") == 0x3e79656b2f3cull && tagMask("</key>") == 0xffffffffffffull, "");
  static_assert(tagWord("<string>") == 0x3e676e697274733cull && tagMask("<string>") == ~0ull, "");
  static_assert(tagWord("<data>") == 0x3e617461643cull && tagMask("<data>") == 0xffffffffffffull, "");
  static_assert(tagWord("<integer") == 0x72656765746e693cull, "");
  static_assert(tagWord("<false/>") == 0x3e2f65736c61663cull, "");
  static_assert(tagWord("<true/>") == 0x3e2f657572743cull && tagMask("<true/>") == 0xffffffffffffffull, "");
  static_assert(tagWord("</") == 0x2f3cull && tagMask("</") == 0xffffull, "");
  // Only bytes under the tag's mask count. "<key>s" matches since its sixth byte is masked out;
  // "<keys>" fails at the fifth, where 's' stands instead of '>'.
  static_assert(!startsWithTag(tagWord("<keys>"), "<key>") && startsWithTag(tagWord("<key>s"), "<key>"), "");
  // The second tag starts at offset 6 and the third at 13. The final line feed is needed: it is
  // the eighth byte of the word loaded at 13, which would otherwise reach past the text's
  // characters.
  const std::string text = "<key>x</key>\n<true/>\n";
  EXPECT_TRUE(startsWithTag(loadWord(text.data()), "<key>"));
  EXPECT_TRUE(startsWithTag(loadWord(text.data() + 6), "</key>"));
  EXPECT_FALSE(startsWithTag(loadWord(text.data() + 6), "<key>"));
  EXPECT_TRUE(startsWithTag(loadWord(text.data() + 13), "<true/>"));
  EXPECT_FALSE(startsWithTag(loadWord(text.data() + 13), "<true/>\t"));
}

// With no tag before the "/>" there is no name to look back for, so the result is a closing tag of
// length 0 rather than a read in front of the text.
TEST(XmlLiteParserTags, SlashAtStartOfTextHasEmptyName)
{
  Parser t("/>");
  const char* tag;
  size_t tagLength;
  bool isOpening, isClosing;
  ASSERT_TRUE(t.p.getNextTag(&tag, &tagLength, &isOpening, &isClosing));
  EXPECT_EQ(tagLength, 0u);
  EXPECT_TRUE(isClosing);
}

// One stack frame per level would be 200000 frames deep here. Each level takes 7 bytes to open and
// 8 to close, hence 15 per level in the expected column. The unclosed <key> behind must be left
// unread, or it would produce a message.
TEST(XmlLiteParserTags, SkipsDeepNestingWithoutRecursion)
{
  const int depth = 200000;
  std::string text;
  for (int i = 0; i < depth; ++i) text += "<array>";
  for (int i = 0; i < depth; ++i) text += "</array>";
  text += "<key>";
  Parser t(text);
  EXPECT_TRUE(t.p.skipNextTag());
  EXPECT_EQ(t.p.column(), depth * 15 + 1);
  EXPECT_EQ(t.messages(), "");
}

} // namespace

namespace {

// The scanner's shortcuts (tags read by pointer, the replayed look-ahead, the
// name kept for a self-closing tag's '/>', the line-and-tabs run) held against
// readings that take none of them: every step of a reader that keeps its
// caches is made again by a fresh reader placed at the same spot, and white
// space is skipped again byte by byte.
struct Step
{
  bool ok;
  // Offset of the name from the start of the reader's own buffer, or -1 for none; raw pointers of
  // two readers could not be compared.
  ptrdiff_t tag;
  size_t tagLength;
  bool opening, closing;
  ptrdiff_t at;
  int32_t line, col;
  std::string messages;
  bool operator==(const Step& o) const
  {
    // After a failed read the tag's details carry no meaning and are ignored, but the cursor and
    // the messages must still agree.
    return ok == o.ok && (!ok || (tag == o.tag && tagLength == o.tagLength && opening == o.opening && closing == o.closing)) &&
           at == o.at && line == o.line && col == o.col && messages == o.messages;
  }
};

// Makes one read, or one look-ahead, and records its outcome. The outputs are initialized first so
// that a failed read still yields defined values.
Step readTag(XmlLiteParser& p, bool peek)
{
  const char* tag = NULL;
  size_t length = 0;
  bool opening = false, closing = false;
  bool ok = peek ? p.peekNextTag(&tag, &length, &opening, &closing) : p.getNextTag(&tag, &length, &opening, &closing);
  return { ok, tag ? tag - p.buffer() : -1, length, opening, closing, p.current() - p.buffer(), p.line(), p.column(), messagesOf(p) };
}

TEST(XmlLiteParserReference, ShortcutsReadAsAFreshReaderDoes)
{
  // Repeated entries make the characters that form tags, and tabs, come up more often.
  const char alphabet[] = { '<', '/', '>', 'd', 'k', '1', '\n', '\t', ' ', '\r', '<', '/', '>', '\t', 'x' };
  const char* const fragments[] = { "<dict/>", "\n\t\t<key>", "</key>", "<a1/>", "\n\t", "\n", " ", "<<b/>", "</c/>", "<k/ >" };
  uint32_t seed = 12345;
  // A fixed seed makes each run produce the same texts, so a failure can be repeated. The low bits
  // of such a generator cycle quickly, hence the shift before the remainder.
  auto next = [&seed](uint32_t n) { seed = seed * 1103515245u + 12345u; return (seed >> 8) % n; };
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    size_t n = 1 + next(30);
    for (size_t i = 0; i < n; ++i) {
      if (next(4) == 0) text += alphabet[next(sizeof alphabet)];
      else text += fragments[next(sizeof fragments / sizeof fragments[0])];
    }
    Parser cached(text);
    for (int step = 0; step < 30; ++step) {
      XmlParserPosition at = cached.p.getPosition();
      ptrdiff_t offset = at.p - cached.p.buffer();
      // The long-lived reader accumulates messages over its steps, so the count before the step
      // marks where the new ones begin.
      size_t before = cached.p.m_messages.size();
      bool peek = next(3) == 0;
      Step got = readTag(cached.p, peek);
      Parser fresh(text);
      // The offset is applied to the fresh reader's own buffer, and line and column are handed
      // over because a reader placed in mid-text has not counted them itself.
      fresh.p.restorePosition({ fresh.p.buffer() + offset, at.line, at.col });
      // The fresh reader's messages: those of the one step.
      Step want = readTag(fresh.p, peek);
      // Replaces the whole list with the messages of this step, in the form that messagesOf gives.
      got.messages.clear();
      for (size_t i = before; i < cached.p.m_messages.size(); ++i)
        got.messages += std::string(cached.p.m_messages[i].type == 1 ? "E:" : "W:") + cached.p.m_messages[i].text() + "|";
      ASSERT_TRUE(got == want) << "text '" << text << "' from offset " << offset << (peek ? " (peek)" : "");
      if (!got.ok) break;
      if (peek) {
        Step again = readTag(cached.p, false); // the look-ahead replayed
        // The fresh reader has looked ahead as well, so both now make the real read from the same
        // state. Messages are cleared since the older ones of the long-lived reader would differ.
        Step plain = readTag(fresh.p, false);
        again.messages = plain.messages = "";
        ASSERT_TRUE(again == plain) << "text '" << text << "' replay from offset " << offset;
      }
    }
    // White space skipped byte by byte from every offset.
    for (size_t offset = 0; offset < text.size(); ++offset) {
      Parser fast(text), slow(text);
      for (size_t i = 0; i < offset; ++i) {
        // Single steps bring both readers to the offset with line and column already counted, so
        // any later difference comes from the skipping itself.
        fast.p.moveForward();
        slow.p.moveForward();
      }
      fast.p.moveForwardUntilSignificant();
      char c = slow.p.getchar();
      while (c == ' ' || c == '\t' || c == '\n' || c == '\r') c = slow.p.moveForward();
      // The slow reader's position is carried over as an offset, since each reader has its own
      // buffer.
      ASSERT_EQ(fast.p.current(), fast.p.buffer() + (slow.p.current() - slow.p.buffer())) << text << " " << offset;
      ASSERT_EQ(fast.p.line(), slow.p.line()) << text << " " << offset;
      ASSERT_EQ(fast.p.column(), slow.p.column()) << text << " " << offset;
    }
  }
}

}
