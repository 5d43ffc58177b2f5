// The value framework driven through a real parser over small texts.
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "XmlArray.h"
#include "XmlComposite.h"
#include "XmlDict.h"
#include "XmlInteger.h"
#include "XmlScalars.h"
#include "XmlUnion.h"
#include "test_support.h"

namespace {

// Reads one value of type T from text with the tag path "/K".
template<class T>
struct Read
{
  XmlLiteParser parser;
  T value;
  bool result;
  std::string messages;
  explicit Read(const std::string& text, bool generateErrors = true)
  {
    parser.init(text.data(), text.size());
    parser.moveForwardUntilSignificant();
    XString8 path = S8Printf("/K");
    result = value.parseFromXmlLite(&parser, path, generateErrors);
    // The messages are copied right after the read, so whatever a later validate adds on the same
    // parser shows up only through a new call of messagesOf.
    messages = messagesOf(parser);
  }
};

struct BoolCase
{
  const char* text;
  bool defined;
  bool value;
  const char* messages;
};

// An element name must match in case while the words inside <string> need not: <TRUE/> is refused,
// but YES, No and TRUE all count. Text inside <true> or <false> gives two messages, one for the
// text and one for the value that could not be read. An undefined boolean is expected to report
// false.
TEST(XmlBoolTest, Table)
{
  const BoolCase cases[] = {
    { "<true/>", true, true, "" },
    { "<true></true>", true, true, "" },
    { "<false/>", true, false, "" },
    { "<string>YES</string>", true, true, "" },
    { "<string>No</string>", true, false, "" },
    { "<string>TRUE</string>", true, true, "" },
    { "<string>1</string>", false, false, "E:Expecting <true/> <false/> or <string> tag containing true, false, yes or no tag '/K:1'|" },
    { "\n<true>x</true>", false, false,
      "E:Tag 'true' cannot contains text at line 2.|E:Expecting <true/> <false/> or <string> tag containing true, false, yes or no tag '/K:2'|" },
    { "<false>x</false>", false, false,
      "E:Tag 'false' cannot contains text at line 1.|E:Expecting <true/> <false/> or <string> tag containing true, false, yes or no tag '/K:1'|" },
    { "<TRUE/>", false, false, "E:Expecting boolean value at line 1.|" },
  };
  for (const BoolCase& c : cases) {
    Read<XmlBool> r(c.text);
    EXPECT_EQ(r.value.isDefined(), c.defined) << c.text;
    EXPECT_EQ(r.value.value(), c.value) << c.text;
    EXPECT_EQ(r.messages, c.messages) << c.text;
  }
}

// "maybe" can only be refused after the tag's content has been looked at, so the probe has to put
// the parser back at the start. Unions depend on this: they probe one alternative after another
// from the same place, and a probe that moved the parser or left a message would spoil the next
// one.
TEST(XmlBoolTest, ProbingIsSilentAndRestores)
{
  XmlLiteParser p;
  std::string text = "<string>maybe</string>";
  p.init(text.data(), text.size());
  XmlBool b;
  EXPECT_FALSE(b.isTheNextTag(&p));
  EXPECT_EQ(p.current(), p.buffer());
  EXPECT_EQ(messagesOf(p), "");
}

TEST(XmlStringAndDataTest, Table)
{
  {
    Read<XmlString8> r("<string>h\xC3\xA9</string>");
    EXPECT_EQ(std::string(r.value.value().c_str()), "h\xC3\xA9");
    EXPECT_TRUE(r.value.isDefined());
  }
  {
    XmlParserPosition pos = { NULL, 1, 1 };
    // Reading accepts an empty string and marks it defined; refusing it is left to validate.
    // XmlString8AllowEmpty differs at that second step. The messages compared below were copied
    // after each read, before validate ran.
    Read<XmlString8> empty("<string/>");
    EXPECT_TRUE(empty.value.isDefined());
    EXPECT_FALSE(empty.value.validate(&empty.parser, NullXString8, pos, true));
    Read<XmlString8AllowEmpty> allowed("<string></string>");
    EXPECT_TRUE(allowed.value.validate(&allowed.parser, NullXString8, pos, true));
    EXPECT_EQ(empty.messages + allowed.messages, "");
  }
  {
    // A wrong element counts as an XML error for a string, and the flag it sets ends the reading
    // of the enclosing dictionaries as well (see XmlErrorStopsEveryLevel). For data, below, the
    // same mistake gives a message but leaves the flag unset.
    Read<XmlString8> wrong("<integer>1</integer>");
    EXPECT_EQ(wrong.messages, "E:Expecting a <string> tag following key '/K' at line 1.|");
    EXPECT_TRUE(wrong.parser.m_xmlParsingError);
    Read<XmlKey> key("<string>a</string>");
    EXPECT_EQ(key.messages, "E:Expecting a <key> tag in '/K' at line 1.|");
  }
  {
    // The text of a <string> is taken byte for byte, without base64 decoding: "abc" stays three
    // bytes, where decoding it would give two. Only <data> is decoded, so TWFu becomes "Man".
    Read<XmlData> s("<string>abc</string>");
    ASSERT_EQ(s.value.value().size(), 3u);
    EXPECT_EQ(memcmp(s.value.value().data(), "abc", 3), 0);
    Read<XmlData> d("<data>TWFu</data>");
    ASSERT_EQ(d.value.value().size(), 3u);
    EXPECT_EQ(memcmp(d.value.value().data(), "Man", 3), 0);
    Read<XmlData> none("<data></data>");
    EXPECT_TRUE(none.value.isDefined());
    EXPECT_EQ(none.value.value().size(), 0u);
    Read<XmlData> wrong("<integer>1</integer>");
    EXPECT_EQ(wrong.messages, "E:Expecting a <data> tag following key '/K' at line 1.|");
    EXPECT_FALSE(wrong.parser.m_xmlParsingError);
  }
}

// The message says that the previous value is ignored, and that is what happens: the second read
// replaces "a" with "b". This warning appears although generateErrors is false in both calls.
TEST(XmlScalarTest, SecondReadWarnsEvenWhenSilent)
{
  XmlLiteParser p;
  std::string text = "<string>a</string><string>b</string>";
  p.init(text.data(), text.size());
  XmlString8 s;
  s.parseFromXmlLite(&p, S8Printf("/K"), false);
  s.parseFromXmlLite(&p, S8Printf("/K"), false);
  EXPECT_EQ(messagesOf(p), "W:Tag '/K:1' is already defined. Previous value ignored.|");
  EXPECT_EQ(std::string(s.value().c_str()), "b");
}

// One data value read again and again, reset between, as a free-key
// dictionary's pair is: each read holds exactly its own bytes, whether it
// decodes into the buffer a longer read left or needs a larger one.
TEST(XmlScalarTest, DataReadAgainHoldsOnlyItsOwnBytes)
{
  // The order of the rows matters. Ten bytes followed by three would show seven stale bytes if the
  // size were not set anew. "====" is text that decodes to nothing and must not leave "Man"
  // behind. The 27 bytes of the sixth row are the longest so far, and the two bytes after them
  // follow the largest leftover.
  const struct { const char* text; const char* bytes; } reads[] = {
    { "<data>TWFueSBoYW5kcw==</data>", "Many hands" },
    { "<data>TWFu</data>", "Man" },
    { "<data>====</data>", "" },
    { "<string>xy</string>", "xy" },
    { "<data></data>", "" },
    { "<data>TWFueSBoYW5kcyBtYWtlIGxpZ2h0IHdvcmsu</data>", "Many hands make light work." },
    { "<data>aGk=</data>", "hi" },
  };
  std::string text;
  for (const auto& r : reads) text += r.text;
  XmlLiteParser p;
  p.init(text.data(), text.size());
  XmlData d;
  for (const auto& r : reads) {
    // Without the reset, the second read would find the value already defined and add a warning,
    // and the check after the loop expects no message at all.
    d.reset();
    ASSERT_TRUE(d.parseFromXmlLite(&p, S8Printf("/K"), true)) << r.text;
    EXPECT_TRUE(d.isDefined()) << r.text;
    EXPECT_EQ(std::string((const char*)d.value().data(), d.value().size()), r.bytes) << r.text;
  }
  EXPECT_EQ(messagesOf(p), "");
}

// ok is the expected return value and also the expected defined state. value is compared only when
// ok is true, so the 0 in failing rows says nothing about what the object holds.
struct IntegerCase
{
  const char* text;
  bool ok;
  long long value;
  const char* messages;
};

template<class T>
void checkIntegers(const IntegerCase* cases, size_t n)
{
  for (size_t i = 0; i < n; ++i) {
    const IntegerCase& c = cases[i];
    Read<T> r(c.text);
    EXPECT_EQ(r.result, c.ok) << c.text;
    EXPECT_EQ(r.value.isDefined(), c.ok) << c.text;
    if (c.ok) {
      // Widening to long long lets one table type serve the signed and the smaller unsigned
      // widths. Unsigned 64-bit values above INT64_MAX do not fit, so the largest ones are checked
      // by hand in RangesOfOtherWidths.
      EXPECT_EQ((long long)r.value.value(), c.value) << c.text;
    }
    EXPECT_EQ(r.messages, c.messages) << c.text;
  }
}

TEST(XmlIntegerTest, UInt8)
{
  // Form and range are refused with different messages. -1 and 0x100 are well formed and fail on
  // the range; "-" and "0x" lack a digit; 12a and 0xG1 have a wrong digit for their base; an empty
  // text or +5 has a wrong start. -0 is accepted as 0 with a warning, even for an unsigned type.
  const IntegerCase cases[] = {
    { "<integer>255</integer>", true, 255, "" },
    { "<integer>0xFF</integer>", true, 255, "" },
    { "<integer>007</integer>", true, 7, "" },
    { "<string>42</string>", true, 42, "" },
    { "<integer>256</integer>", false, 0, "E:Expecting an integer between 0 and 255 for tag '/K:1'.|" },
    { "<integer>0x100</integer>", false, 0, "E:Expecting an integer between 0 and 255 for tag '/K:1'.|" },
    { "<integer>-1</integer>", false, 0, "E:Expecting an integer between 0 and 255 for tag '/K:1'.|" },
    { "<integer>-0</integer>", true, 0, "W:Integer is -0. It's mathematically correct but looks like a mistake for tag '/K:1'. Corrected to 0.|" },
    { "<integer></integer>", false, 0, "E:Expecting an integer starting with a decimal digit, a minus sign or '0x' for tag '/K:1'.|" },
    { "<integer>+5</integer>", false, 0, "E:Expecting an integer starting with a decimal digit, a minus sign or '0x' for tag '/K:1'.|" },
    { "<integer>-</integer>", false, 0, "E:Expecting at least one digit for integer for tag '/K:1'.|" },
    { "<integer>0x</integer>", false, 0, "E:Expecting at least one digit for integer for tag '/K:1'.|" },
    { "<integer>12a</integer>", false, 0, "E:Expecting decimal digits for tag '/K:1'.|" },
    { "<integer>0xG1</integer>", false, 0, "E:Expecting hex digits for tag '/K:1'.|" },
    { "<real>1</real>", false, 0, "E:Expecting a <integer> tag following key '/K' for tag '/K:1'.|" },
  };
  checkIntegers<XmlUInt8>(cases, sizeof(cases) / sizeof(cases[0]));
}

TEST(XmlIntegerTest, RangesOfOtherWidths)
{
  const IntegerCase int8[] = {
    { "<integer>-128</integer>", true, -128, "" },
    { "<integer>-129</integer>", false, 0, "E:Expecting an integer between -128 and 127 for tag '/K:1'.|" },
  };
  checkIntegers<XmlInt8>(int8, 2);
  // The sign has to be checked against the range before any conversion: -1 cast to 32 unsigned
  // bits would become 4294967295, which lies within the range.
  const IntegerCase uint32[] = {
    { "<integer>-1</integer>", false, 0, "E:Expecting an integer between 0 and 4294967295 for tag '/K:1'.|" },
  };
  checkIntegers<XmlUInt32>(uint32, 1);
  // The negative side reaches one further than the positive. The digits 9223372036854775808 are
  // valid with a minus sign and out of range without it, so building the positive number in a
  // signed 64-bit variable and negating it afterwards would overflow.
  const IntegerCase int64[] = {
    { "<integer>-9223372036854775808</integer>", true, INT64_MIN, "" },
    { "<integer>9223372036854775808</integer>", false, 0,
      "E:Expecting an integer between -9223372036854775808 and 9223372036854775807 for tag '/K:1'.|" },
  };
  checkIntegers<XmlInt64>(int64, 2);

  Read<XmlUInt64> maxDec("<integer>18446744073709551615</integer>");
  EXPECT_EQ(maxDec.value.value(), UINT64_MAX);
  Read<XmlUInt64> maxHex("<integer>0xFFFFFFFFFFFFFFFF</integer>");
  EXPECT_EQ(maxHex.value.value(), UINT64_MAX);
  // This is the largest value plus one, which is 0 in wrapping 64-bit arithmetic. The overflow
  // must be noticed while the digits are gathered, since the wrapped result would look valid. The
  // hex text below does the same with a seventeenth digit.
  Read<XmlUInt64> over("<integer>18446744073709551616</integer>");
  EXPECT_EQ(over.messages, "E:Expecting an integer between 0 and 18446744073709551615 for tag '/K:1'.|");
  Read<XmlUInt64> overHex("<integer>0x10000000000000000</integer>");
  EXPECT_EQ(overHex.messages, "E:Expecting an integer between 0 and 18446744073709551615 for tag '/K:1'.|");
}

// The probe answers whether the element is an integer, not whether it fits. A union therefore
// settles on the integer for a number that is too large and reports its range, instead of trying
// the next alternative; ChoosesByProbing shows this with 5000000000.
TEST(XmlIntegerTest, StringHoldingIntegerCountsForProbing)
{
  XmlLiteParser p;
  std::string text = "<string>70000</string>";
  p.init(text.data(), text.size());
  XmlUInt8 i;
  EXPECT_TRUE(i.isTheNextTag(&p)); // the range is checked only by the real read
  EXPECT_EQ(p.current(), p.buffer());
  EXPECT_EQ(messagesOf(p), "");
}

// A small dictionary with one key of several kinds.
class TestDict : public XmlDict
{
public:
  XmlBool m_Debug;
  // A dictionary without Name fails its validation, while Debug, Count and List may be missing.
  // Texts below that expect the section to survive therefore give it a Name.
  XmlString8 m_Name;
  XmlUInt8 m_Count;
  XmlString8Array m_List;
  XML_FIELDS(4) = {
    { "Debug", m_Debug },
    { "Name", m_Name },
    { "Count", m_Count },
    { "List", m_List },
  };
};

// Puts TestDict one level down, so that the tests can see what a parent does with a child that
// fails: go on, reset it, or stop.
class Root : public XmlDict
{
public:
  TestDict m_Section;
  XML_FIELDS(1) = { { "Section", m_Section } };
};

struct DictRun
{
  XmlLiteParser parser;
  Root root;
  bool ok;
  std::string messages;
  explicit DictRun(const std::string& text)
  {
    parser.init(text.data(), text.size());
    // The path starts empty, so the messages begin with "/Section". Unlike Read, nothing is
    // skipped before the first tag: the text has to begin with <dict>.
    ok = root.parseFromXmlLite(&parser, XString8(), true);
    messages = messagesOf(parser);
  }
};

// The index finds what a walk over the table with strnIsEqualIC finds: the
// first name equal but for ASCII case, also among names that share a bucket
// (same length, same first and last letters) or differ only by case.
TEST(XmlDictTest, FieldIndexFindsTheFirstNameAsTheWalkDoes)
{
  XmlBool b[8];
  XmlDictField table[] = {
    { "Abc", b[0] }, { "aBC", b[1] }, { "AXC", b[2] }, { "A", b[3] },
    { "Long_Name", b[4] }, { "long_name", b[5] }, { "L_n", b[6] }, { "Z9", b[7] },
  };
  const size_t count = sizeof table / sizeof table[0];
  XmlFieldIndex<XmlDictField> index(table, count);
  // The odd keys try the limits of case folding and of length. "[" comes right after "Z" and is no
  // letter; \xc1 equals "A" in its low seven bits only; "A\0c" and "Z9\0" contain a NUL that must
  // count as a byte rather than end the key.
  std::vector<std::string> keys = { "", "a", "A", "ab", "abc", "ABC", "aBc", "axc", "AxC", "abd", "Abcd",
                                    "long_name", "LONG_NAME", "Long_Nam", "l_N", "z9", "Z", "9", "[bc",
                                    std::string("A\0c", 3), std::string("Z9\0", 3), "\xc1" "bc" };
  // A shorter table than the index was made for is walked instead.
  for (size_t n : { count, count - 3 }) {
    for (const std::string& key : keys) {
      // n stands for "not found", as it does in find. The key "z9" gives 7 with all eight names,
      // but 5 with the first five, because its row is then outside the table. "ABC" gives 0 and
      // not 1, as the first of two equal names wins.
      size_t expected = n;
      for (size_t i = 0; i < n && expected == n; ++i) {
        if (strnIsEqualIC(key.data(), key.size(), table[i].m_name)) expected = i;
      }
      EXPECT_EQ(index.find(table, n, key.data(), key.size()), expected) << "key '" << key << "', " << n << " names";
    }
  }
}

// Names are compared a word at a time: a key differing from the name in any
// one byte, at any length, is told apart, and one differing only by A-Z case
// still matches.
TEST(XmlDictTest, KeyIsNameAtEveryLengthAndPosition)
{
  const std::string letters = "AbcDefGhiJklMnoPqrStuVwxYz0123456789";
  // Running to 33 covers whole words and leftover bytes alike, for example four words of eight
  // bytes and one byte more.
  for (size_t n = 0; n <= 33; ++n) {
    const std::string name = letters.substr(0, n);
    EXPECT_TRUE(XmlFieldIndex<XmlDictField>::keyIsName(name.data(), n, name.c_str(), n)) << name;
    for (size_t at = 0; at < n; ++at) {
      std::string other = name;
      // Flipping the lowest bit always makes a real difference: upper and lower case differ in bit
      // 0x20, so the result can never be the same letter in the other case.
      other[at] = (char)(other[at] ^ 0x01);
      EXPECT_FALSE(XmlFieldIndex<XmlDictField>::keyIsName(other.data(), n, name.c_str(), n)) << name << " at " << at;
      std::string cased = name;
      // Bit 0x20 switches the case of a letter. The range from "A" to "z" also spans some
      // punctuation, but letters contains none of it; digits fall outside and stay as they are.
      cased[at] = (char)(cased[at] ^ ((cased[at] >= 'A' && cased[at] <= 'z') ? 0x20 : 0));
      EXPECT_TRUE(XmlFieldIndex<XmlDictField>::keyIsName(cased.data(), n, name.c_str(), n)) << cased;
    }
    if (n > 0) {
      // All the bytes given agree with the name, so only the comparison of lengths can refuse this
      // key.
      EXPECT_FALSE(XmlFieldIndex<XmlDictField>::keyIsName(name.data(), n - 1, name.c_str(), n)) << name;
    }
  }
}

TEST(XmlDictTest, WalkReportsAndGoesOn)
{
  // Foo is skipped with its whole array, while "#c" and the empty key are passed over without a
  // message. "debug" and "DEBUG" both reach m_Debug, and the later false wins. The first Count
  // fails and stays undefined, so the second is read without a repetition warning. Paths show the
  // key as the text spells it.
  DictRun r("<dict><key>Section</key><dict>\n"
            "<key>Foo</key><array><string>x</string></array>\n"
            "<key>#c</key><string>x</string><key></key><string>y</string>\n"
            "<key>debug</key><true/>\n"
            "<key>DEBUG</key><false/>\n"
            "<key>Count</key><data>AA==</data>\n"
            "<key>Count</key><integer>3</integer>\n"
            "<key>Name</key><string>n</string>\n"
            "</dict></dict>");
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.messages,
            "W:Unknown key '/Section/Foo:2'. Skipped.|"
            "W:Tag '/Section/DEBUG:5' is previously defined. Previous value ignored.|"
            "E:Expecting a <integer> tag following key '/Section/Count' for tag '/Section/Count:6'.|");
  EXPECT_TRUE(r.root.m_Section.isDefined());
  EXPECT_FALSE(r.root.m_Section.m_Debug.value());
  EXPECT_EQ(r.root.m_Section.m_Count.value(), 3);
}

TEST(XmlDictTest, FailedValidationDropsSilently)
{
  // Name missing: the section's own check fails and the root resets it.
  DictRun r("<dict><key>Section</key><dict><key>Debug</key><true/></dict></dict>");
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.messages, "");
  // Resetting the section also resets its members: Debug had been read as true, and it must not
  // survive in a section that counts as absent.
  EXPECT_FALSE(r.root.m_Section.isDefined());
  EXPECT_FALSE(r.root.m_Section.m_Debug.isDefined());
  // An array with an empty string element fails its check and is dropped.
  DictRun a("<dict><key>Section</key><dict><key>Name</key><string>n</string>"
            "<key>List</key><array><string>a</string><string/></array></dict></dict>");
  EXPECT_EQ(a.messages, "");
  EXPECT_TRUE(a.root.m_Section.isDefined());
  EXPECT_FALSE(a.root.m_Section.m_List.isDefined());
  EXPECT_EQ(a.root.m_Section.m_List.size(), 0u);
}

TEST(XmlDictTest, XmlErrorStopsEveryLevel)
{
  // The wrong element for Name ends the walk in both dictionaries. Debug is never read, and the
  // unknown key Other gets no warning because the root does not reach it.
  DictRun r("<dict><key>Section</key><dict><key>Name</key><integer>1</integer>"
            "<key>Debug</key><true/></dict><key>Other</key><true/></dict>");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.messages, "E:Expecting a <string> tag following key '/Section/Name' at line 1.|");
  EXPECT_FALSE(r.root.m_Section.m_Debug.isDefined());
}

TEST(XmlDictTest, MissingClosingTagReportsTwice)
{
  DictRun r("<dict><key>Section</key><dict/>\n");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.messages, "E:Unexpected end of file at line 2 col 1\n|E:Unexpected end of file at line 2 col 1\n|");
}

TEST(XmlDictTest, EmptyDictAndArrays)
{
  DictRun r("<dict><key>Section</key><dict><key>Name</key><string>n</string><key>List</key><array/></dict></dict>");
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.messages, "");
  EXPECT_TRUE(r.root.m_Section.m_List.isDefined());
  // A value other than <array> stops the whole read, whereas the wrong element for Count in
  // WalkReportsAndGoesOn only costs that one value.
  DictRun notArray("<dict><key>Section</key><dict><key>List</key><integer>1</integer></dict></dict>");
  EXPECT_FALSE(notArray.ok);
  EXPECT_EQ(notArray.messages, "E:Expecting tag 'array' at line 1.|");
}

class Element : public XmlDict
{
public:
  XmlString8 m_Name;
  XML_FIELDS(1) = { { "Name", m_Name } };
};

TEST(XmlArrayTest, ElementPathsAndValidation)
{
  // Element paths count from zero, so the unknown key in the second dictionary is reported under
  // /K[1]. That dictionary and the empty one after it both lack Name and would fail validation.
  Read<XmlArray<Element>> r("<array><dict><key>Name</key><string>a</string></dict>"
                            "<dict><key>Nope</key><true/></dict><dict/></array>");
  EXPECT_TRUE(r.result);
  EXPECT_EQ(r.messages, "W:Unknown key '/K[1]/Nope:1'. Skipped.|");
  // Kept: only the first element that fails validation; the one before it
  // passes silently, the one after it is never validated.
  EXPECT_EQ(r.value.size(), 1u);
  XmlParserPosition pos = { NULL, 7, 1 };
  // The kept element is what makes the array fail here. If it were dropped during the read like
  // its neighbours, a bad array would pass.
  EXPECT_FALSE(r.value.validate(&r.parser, S8Printf("/K"), pos, true));
}

// Passes, with a warning when its Name is "warn".
class WarningElement : public Element
{
public:
  bool validate(XmlLiteParser* parser, const XmlPath& tagPath, const XmlParserPosition& keyPos, bool generateErrors) override
  {
    // The base check goes first, so an element without a Name fails without adding the warning.
    if (!Element::validate(parser, tagPath, keyPos, generateErrors)) return false;
    if (strcmp(m_Name.value().c_str(), "warn") == 0) parser->addWarning<MessageId::WasAlreadyDefined>(generateErrors, tagPath.c_str(), keyPos.line);
    return true;
  }
};

TEST(XmlArrayTest, ElementsThatValidationStillNeedsAreKept)
{
  // Elements that pass adding a message are kept, up to the first failing
  // one; the checks made while reading leave no message behind.
  Read<XmlArray<WarningElement>> r("<array><dict><key>Name</key><string>warn</string></dict>"
                                   "<dict><key>Name</key><string>a</string></dict>"
                                   "<dict><key>Name</key><string>warn</string></dict><dict/>"
                                   "<dict><key>Name</key><string>warn</string></dict></array>");
  EXPECT_TRUE(r.result);
  EXPECT_EQ(r.messages, "");
  // Five elements are read and three kept: the two "warn" ones before the failure, and the empty
  // dictionary that fails. "a" passes without a message and is not needed again; the last "warn"
  // comes after the failure, where validation would never get to it.
  EXPECT_EQ(r.value.size(), 3u);
  XmlParserPosition pos = { NULL, 7, 1 };
  EXPECT_FALSE(r.value.validate(&r.parser, S8Printf("/K"), pos, true));
  EXPECT_EQ(messagesOf(r.parser), "W:Tag '/K:7' was already defined. Previous value ignored.|W:Tag '/K:7' was already defined. Previous value ignored.|");
}

TEST(XmlUnionTest, ChoosesByProbing)
{
  // The alternatives are probed in order. The string "2" goes to the integer, "yes" is no integer
  // and goes to the boolean. When nothing matches, the parser must still stand at the element, as
  // the check on current() below requires.
  Read<XmlInt64OrBool> i("<integer>3</integer>");
  EXPECT_TRUE(i.value.m_int64.isDefined());
  EXPECT_EQ(i.value.m_int64.value(), 3);
  Read<XmlInt64OrBool> b("<string>yes</string>");
  EXPECT_TRUE(b.value.m_bool.isDefined());
  EXPECT_TRUE(b.value.m_bool.value());
  Read<XmlInt64OrBool> s("<string>2</string>");
  EXPECT_EQ(s.value.m_int64.value(), 2);
  Read<XmlInt64OrBool> none("<data>AA==</data>");
  EXPECT_FALSE(none.value.isDefined());
  EXPECT_EQ(none.messages, "E:Expecting int64 or bool for tag '/K:1'|");
  EXPECT_EQ(none.parser.current(), none.parser.buffer());

  Read<XmlInt64OrString> hex("<string>0x10</string>");
  EXPECT_EQ(hex.value.m_int64.value(), 16);
  // "0x" has no digit after the prefix, so the integer probe refuses it and the string takes it as
  // it stands. "0x10" above is a complete number and becomes 16.
  Read<XmlInt64OrString> str("<string>0x</string>");
  EXPECT_EQ(std::string(str.value.m_string.value().c_str()), "0x");
  Read<XmlInt32OrData> range("<string>5000000000</string>");
  EXPECT_FALSE(range.value.isDefined());
  EXPECT_FALSE(range.value.m_data.isDefined());
  EXPECT_EQ(range.messages, "E:Expecting an integer between -2147483648 and 2147483647 for tag '/K:1'.|");
  Read<XmlInt32OrBoolOrData> data("<string>abc</string>");
  EXPECT_EQ(data.value.m_data.value().size(), 3u);
}

// A union reads its element once when it can; where the element is broken the
// alternatives still probe it one by one, and a reading error is reported by
// every probe that meets it (twice for the end of the file in the closing tag
// of an int32|data, once by the probe and once by the data).
TEST(XmlUnionTest, BrokenElementsReportAsTheProbesDo)
{
  struct Case
  {
    const char* text;
    bool intOrData;
    bool boolStringOrData;
    const char* messages; // of XmlInt32OrData, '#', of XmlBoolOrStringOrData
  };
  // The columns follow from the texts: "<data>AA==</data" has 16 characters, so the end is met at
  // column 17, and "<string>1</string" has 17, giving 18. "<data>AA==" takes up ten, so the
  // closing tag is expected at column 11.
  const char* eof17 = "E:Unexpected end of file at line 1 col 17 while looking for closing char '>'\n|";
  const char* eof18 = "E:Unexpected end of file at line 1 col 18 while looking for closing char '>'\n|";
  const char* close11 = "E:Expected closing tag 'data' at line 1 col 11\n|";
  // Each row holds the text and then the messages of both unions, divided by "#". In the last row
  // an <integer> element is claimed by int32 even though its content is no number, so the
  // integer's own error appears instead of the list of alternatives.
  const std::string cases[][2] = {
    { "<data>AA==</data", std::string(eof17) + eof17 + "#" + eof17 },
    { "<data>AA==</dat>", std::string(close11) + "#" + close11 },
    { "<data>AA==<data>", std::string(close11) + "#" + close11 },
    { "<string>1</string", std::string(eof18) + eof18 + "#" + eof18 + eof18 },
    { "</dict>", "E:Expecting int32|data for tag '/K:1'|#E:Expecting bool|string|data for tag '/K:1'|" },
    { "<integer>x</integer>", "E:Expecting an integer starting with a decimal digit, a minus sign or '0x' for tag '/K:1'.|"
                              "#E:Expecting bool|string|data for tag '/K:1'|" },
  };
  for (const auto& c : cases) {
    Read<XmlInt32OrData> r(c[0]);
    Read<XmlBoolOrStringOrData> b(c[0]);
    EXPECT_FALSE(r.result) << c[0];
    EXPECT_FALSE(b.result) << c[0];
    EXPECT_EQ(r.messages + "#" + b.messages, c[1]) << c[0];
  }
  // The probe's -0 is silent; the real reading warns once.
  Read<XmlInt32OrData> zero("<string>-0</string>");
  EXPECT_TRUE(zero.result);
  EXPECT_EQ(zero.messages, "W:Integer is -0. It's mathematically correct but looks like a mistake for tag '/K:1'. Corrected to 0.|");
  EXPECT_EQ(zero.value.m_int32.value(), 0);
}

class BoolOrDict : public XmlUnion
{
public:
  XmlBool m_bool;
  Element m_dict;
  XML_FIELDS(2) = { { m_bool }, { m_dict } };
};

TEST(XmlUnionTest, GenericDescription)
{
  BoolOrDict u;
  // The description is put together from those of the members, joined by "|" for a union, where
  // one of them applies, and by "+" for a key and value, where both are needed.
  EXPECT_STREQ(u.getDescription(), "boolean|dict");
  XmlKeyAndValue<XmlString8> kv;
  EXPECT_STREQ(kv.getDescription(), "key+string");
}

class Renames : public XmlFreeKeyDict<XmlKeyAndValue<XmlString8>>
{
};

TEST(XmlFreeKeyDictTest, ReadsEveryPairIntoOne)
{
  // A repeated key is no repetition here, and the pair reused for the next
  // entry starts empty (no "already defined" warning, no value carried over).
  Read<Renames> r("<dict><key>_SB.PCI0</key><string>PCI1</string><key>_SB.PCI0</key><string></string>"
                  "<key>#x</key><string>y</string></dict>");
  // entries() holds one pair after three were read, and it is the last one. Its key "#x" is kept
  // as data, whereas an XmlDict passes over keys beginning with "#".
  EXPECT_TRUE(r.result);
  EXPECT_EQ(r.messages, "");
  ASSERT_EQ(r.value.entries().size(), 1u);
  EXPECT_STREQ(r.value.entries()[0].keyText().c_str(), "#x");
  EXPECT_STREQ(r.value.entries()[0].value().value().c_str(), "y");
  // The key was read before its value failed, so it already appears in the path; the half-read
  // pair must not remain in entries().
  Read<Renames> bad("<dict><key>a</key><integer>1</integer></dict>");
  EXPECT_FALSE(bad.result);
  EXPECT_EQ(bad.messages, "E:Expecting a <string> tag following key '/K/a' at line 1.|");
  EXPECT_EQ(bad.value.entries().size(), 0u);
}

class NoFields : public XmlDict
{
public:
  // An empty table with no index stands for a class that never declared its fields. The panic
  // cases below need such a class of each kind.
  const XmlFieldIndex<TableField>* tableAndIndex(Table* table) override
  {
    table->m_first = NULL;
    table->m_count = 0;
    return NULL;
  }
};

class NoAlternatives : public XmlUnion
{
public:
  const XmlFieldIndex<TableField>* tableAndIndex(Table* table) override
  {
    table->m_first = NULL;
    table->m_count = 0;
    return NULL;
  }
};

class NoMembers : public XmlComposite
{
public:
  const XmlFieldIndex<TableField>* tableAndIndex(Table* table) override
  {
    table->m_first = NULL;
    table->m_count = 0;
    return NULL;
  }
};

// Programming errors that no input can cause end the process through panic.
TEST(FrameworkPanicTest, ProgrammingErrorsStopTheProgram)
{
  const std::string halted = "\nA fatal error happened. System halted.\n";
  struct Case
  {
    const char* name;
    // A plain function pointer, so the lambdas below cannot capture anything and each one builds
    // its own objects.
    void (*run)();
    const char* message;
  };
  const Case cases[] = {
    { "setDefined twice", [] { XmlBool b; b.setDefined(); b.setDefined(); }, "m_isDefined" },
    { "dict without table",
      [] {
        XmlLiteParser p;
        // The length is counted by hand and has to follow the literal if that changes. The
        // dictionary needs a key because the expected message names it, as /D/a.
        p.init("<dict><key>a</key><true/></dict>", 32);
        NoFields d;
        d.parseFromXmlLite(&p, S8Printf("/D"), true);
      },
      "Dict '/D/a' has no field defined" },
    { "union description", [] { NoAlternatives u; u.getDescription(); }, "nb==0" },
    { "union read", [] { XmlLiteParser p; p.init("<true/>", 7); NoAlternatives u; u.parseFromXmlLite(&p, NullXString8, true); },
      "XmlUnion::parseFromXmlLite() : no field defined" },
    { "union reset", [] { NoAlternatives u; u.reset(); }, "XmlUnion::reset() : no field defined" },
    { "composite description", [] { NoMembers c; c.getDescription(); }, "nb==0" },
    { "composite probe", [] { XmlLiteParser p; p.init("<key/>", 6); NoMembers c; c.isTheNextTag(&p); },
      "XmlComposite::isTheNextTag() : no field defined" },
    { "composite read", [] { XmlLiteParser p; p.init("<key/>", 6); NoMembers c; c.parseFromXmlLite(&p, NullXString8, true); },
      "XmlComposite::parseFromXmlLite() : no field defined" },
    { "composite reset", [] { NoMembers c; c.reset(); }, "XmlComposite::reset() : no field defined" },
    { "backward onto a line feed off column 1",
      [] {
        XmlLiteParser p;
        p.init("a\nb", 3);
        XmlParserPosition wrong = { p.buffer() + 2, 2, 5 };
        p.restorePosition(wrong);
        p.moveBackward();
      },
      "bug" },
  };
  for (const Case& c : cases) {
    // Panic ends the process, so each case runs in a child; its output and its exit status of 1
    // are compared here.
    auto result = runInChild(c.run);
    EXPECT_EQ(result.first, std::string(c.message) + halted) << c.name;
    EXPECT_EQ(result.second, 1) << c.name;
  }
}

} // namespace
