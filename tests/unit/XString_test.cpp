#include <gtest/gtest.h>

#include <climits>
#include <string.h>
#include <string>

#include "AsciiCase.h"
#include "XBuffer.h"
#include "XObjArray.h"
#include "XString.h"
#include "XStringArray.h"
#include "test_support.h"

namespace {

TEST(XString8Test, ConstantAndOwnedStates)
{
  XString8 s;
  EXPECT_EQ(s.c_str(), XString8::emptyText);
  EXPECT_EQ(s.allocatedSize(), 0u);
  s.strcpy("");
  s.strcpy(NULL);
  EXPECT_EQ(s.c_str(), XString8::emptyText);

  s.strcat("abc");
  EXPECT_EQ(s.allocatedSize(), 4u); // exact growth, no slack
  s.strcat("de");
  EXPECT_EQ(s.allocatedSize(), 6u);
  EXPECT_STREQ(s.c_str(), "abcde");
  const char* buffer = s.c_str();
  s.strcpy("");
  EXPECT_EQ(s.c_str(), buffer); // an owner keeps its buffer when emptied
  EXPECT_TRUE(s.isEmpty());
}

TEST(XString8Test, CopiesShareLiteralsAndDuplicateOwnedText)
{
  static const char literal[] = "literal";
  XString8 lit;
  lit.takeLiteral(literal);
  XString8 copyOfLiteral(lit);
  EXPECT_EQ(copyOfLiteral.c_str(), literal);
  EXPECT_EQ(copyOfLiteral.allocatedSize(), 0u);

  XString8 owned = S8Printf("%d", 42);
  XString8 copyOfOwned(owned);
  EXPECT_NE(copyOfOwned.c_str(), owned.c_str());
  EXPECT_STREQ(copyOfOwned.c_str(), "42");
  XString8& same = copyOfOwned; // a self-assignment the compiler does not flag
  copyOfOwned = same;
  EXPECT_STREQ(copyOfOwned.c_str(), "42");
}

TEST(XString8Test, CountsAreCharactersAndMalformedTextEnds)
{
  XString8 s;
  s.strncpy("h\xC3\xA9llo", 2);
  EXPECT_STREQ(s.c_str(), "h\xC3\xA9");
  s.strcpy("ab\xE9" "cd");
  EXPECT_STREQ(s.c_str(), "ab");
  s.strncat("xyz", 2);
  EXPECT_STREQ(s.c_str(), "abxy");
  s.strcat('!');
  s.strcat('\0');
  EXPECT_STREQ(s.c_str(), "abxy!");
  // A slice of a larger text: only what lies within the byte count.
  const char text[] = "d\xC3\xA9j\xC3\xA0</string>";
  s.strsicpy(text, 6);
  EXPECT_STREQ(s.c_str(), "d\xC3\xA9j\xC3\xA0");
  s.strsicpy(text, 2); // cuts é in half: only d remains
  EXPECT_STREQ(s.c_str(), "d");
}

TEST(XString8Test, FormattedTextAcrossChunkBoundary)
{
  std::string big(199, 'a');
  big += "\xC3\xA9tail";
  XString8 s = S8Printf("%s", big.c_str());
  EXPECT_EQ(std::string(s.c_str()), big);
  s.S8Catf("[%zu]", (size_t)7);
  EXPECT_EQ(std::string(s.c_str()), big + "[7]");
}

// S8Printf gathers its first bytes on the stack; S8Catf on an empty string
// grows the string chunk by chunk. Both must give the same bytes at every
// length around the stage's size, a NUL inside a chunk ending that chunk only.
TEST(XString8Test, StagedFormatMatchesGrowingFormat)
{
  const size_t lengths[] = { 0, 1, 200, 255, 256, 257, 300, 511, 512, 513, 2000 };
  for (size_t n : lengths) {
    for (size_t split = 0; split <= n; split += n / 3 + 1) {
      std::string a(split, 'x');
      std::string b(n - split, '\xE9'); // not UTF-8: kept as bytes
      XString8 staged = S8Printf("%s%c|%s:%d", a.c_str(), 0, b.c_str(), (int)n);
      XString8 grown;
      grown.S8Catf("%s%c|%s:%d", a.c_str(), 0, b.c_str(), (int)n);
      EXPECT_EQ(std::string(staged.c_str()), std::string(grown.c_str())) << n << " " << split;
    }
  }
}

// The directives S8Printf writes itself (%s, %.*s, %d, %%) against the
// formatter, which S8Catf always goes through: the same bytes for every value
// that reaches them, other directives and long texts included.
TEST(XString8Test, DirectFormatMatchesTheFormatter)
{
  const char* texts[] = { "", "a", "/ACPI/DSDT/Patches[3]", "\xE9\xFF\xC3", NULL };
  const int numbers[] = { 0, 7, -1, 123456, INT_MIN, INT_MAX };
  const int precisions[] = { -5, -1, 0, 1, 2, 3, 1000 };
  std::string longText(300, 'z');
  auto same = [](const XString8& a, const XString8& b, const char* what) {
    EXPECT_EQ(std::string(a.c_str()), std::string(b.c_str())) << what;
  };
  for (const char* t : texts) {
    for (int n : numbers) {
      for (int p : precisions) {
        XString8 grown;
        grown.S8Catf("Unknown key '%s/%.*s:%d'. Skipped.", t, p, t, n);
        same(S8Printf("Unknown key '%s/%.*s:%d'. Skipped.", t, p, t, n), grown, "unknown key");
      }
      XString8 grown;
      grown.S8Catf("%d%%%s%d %x %c|%zu", n, t, n, (unsigned)n, 'q', (size_t)n);
      same(S8Printf("%d%%%s%d %x %c|%zu", n, t, n, (unsigned)n, 'q', (size_t)n), grown, "other directives");
    }
  }
  XString8 grown;
  grown.S8Catf("Tag '%s:%d' %s", longText.c_str(), 5, longText.c_str());
  same(S8Printf("Tag '%s:%d' %s", longText.c_str(), 5, longText.c_str()), grown, "longer than the stage");
  same(S8Printf("%s", ""), XString8(), "empty");
  EXPECT_EQ(S8Printf("%s", "").allocatedSize(), 0u);
}

struct CompareCase
{
  const char* a;
  const char* b;
  bool ignoreCase;
  int expected;
};

// The one-pass test and copy holds against its two-pass definition on every
// length and offset of texts with a NUL or a byte above 0x7F at each
// position, and of bytes next to the edges (0x01, 0x7F, 0x80, 0xFF) that a
// word trick could misread; what it accepts, it copies byte for byte, as
// strsicpy does.
TEST(XString8Test, NulFreeAsciiIsAsciiWithoutNul)
{
  const unsigned char specials[] = { 0x00, 0x01, 0x7F, 0x80, 0xFF, 'a' };
  for (size_t n = 0; n <= 27; ++n) {
    for (size_t at = 0; at <= n; ++at) {
      for (unsigned char special : specials) {
        std::string text(n, 'x');
        if (at < n) text[at] = (char)special;
        for (size_t skip : { (size_t)0, (size_t)1 }) {
          if (skip > n) continue;
          const char* s = text.data() + skip;
          size_t len = n - skip;
          bool expected = strnlen(s, len) == len && isAllAscii(s, len);
          std::string copied(len, '?');
          bool accepted = copyNulFreeAscii(&copied[0], s, len);
          EXPECT_EQ(accepted, expected) << n << " " << at << " " << (int)special << " " << skip;
          if (accepted) {
            EXPECT_EQ(copied, std::string(s, len)) << n << " " << at << " " << (int)special << " " << skip;
          }
        }
      }
    }
  }
  XString8 copy;
  const char accepted[] = "abc\x7f" "\x01" "def";
  copy.strsicpy(accepted, sizeof accepted - 1);
  EXPECT_EQ(std::string(copy.c_str()), accepted);
  const char withNul[] = "ab\0cdefghij";
  copy.strsicpy(withNul, sizeof withNul - 1);
  EXPECT_EQ(std::string(copy.c_str()), "ab");
}

TEST(XStringCompareTest, Table)
{
  const CompareCase cases[] = {
    { NULL, "", false, 0 },       { "", "a", false, -1 },        { "a", NULL, false, 1 },
    { "ABC", "abc", true, 0 },    { "ABC", "abc", false, -1 },   { "ab", "abc", false, -1 },
    { "abd", "abc", false, 1 },   { "\xC3\x89", "\xC3\xA9", true, -1 }, // only A-Z fold
    { "Apple", "apple", true, 0 },
  };
  for (const CompareCase& c : cases) {
    EXPECT_EQ(XStringAbstract__compare(c.a, c.b, c.ignoreCase), c.expected) << (c.a ? c.a : "(null)") << " / " << (c.b ? c.b : "(null)");
  }
  EXPECT_EQ(XStringAbstract__ncompare("abc", "abd", 2, false), 0);
  EXPECT_EQ(XStringAbstract__ncompare("abc", "abd", 3, false), -1);
  EXPECT_EQ(XStringAbstract__ncompare("x", "y", 0, false), 0);
  EXPECT_EQ(XStringAbstract__ncompare("AbC", "abc", 3, true), 0);
}

// The program's one case fold: A-Z and a-z only, so that the bytes next to
// the letters and those of other scripts stay apart whatever the locale.
TEST(AsciiCaseTest, OnlyLettersFold)
{
  struct Case { const char* a; const char* b; bool equal; };
  const Case cases[] = {
    { "XhciPortLimit", "xhciportlimit", true }, { "AZ", "az", true },  { "az", "AZ", true },
    { "@[`{", "`{@[", false },                   { "[", "{", false },  { "@", "`", false },
    { "\xC3\x89", "\xC3\xA9", false },           { "\xC9", "\xE9", false }, { "a1_", "A1_", true },
  };
  for (const Case& c : cases) {
    EXPECT_EQ(asciiEqualIgnoringCase(c.a, c.b, strlen(c.a)), c.equal) << c.a << " / " << c.b;
  }
  EXPECT_EQ(asciiLower('Q'), 'q');
  EXPECT_EQ(asciiUpper('q'), 'Q');
  EXPECT_EQ(asciiLower((char)0xC9), (char)0xC9);
  EXPECT_EQ(asciiLower(U'\u00C9'), U'\u00C9');
  EXPECT_EQ(asciiLower(U'Z'), U'z');
}

TEST(XStringIndexOfTest, Table)
{
  struct Case { const char* text; const char* needle; uint64_t pos; bool ic; uint64_t expected; };
  const Case cases[] = {
    { "xEn", "en", 0, true, 1 },
    { "xEn", "en", 0, false, ~(uint64_t)0 },
    { "abc", "", 5, false, 5 },
    { "", "a", 0, false, ~(uint64_t)0 },
    { "\xC3\xA9zh_CN", "zh_cn", 0, true, 1 }, // index in characters
    { "ab", "abc", 0, false, ~(uint64_t)0 },
  };
  for (const Case& c : cases) {
    const char* p = c.text;
    EXPECT_EQ(XStringAbstract__indexOf(&p, c.needle, c.pos, c.ic), c.expected) << c.text << " / " << c.needle;
  }
}

struct Counted
{
  static int live;
  Counted() { ++live; }
  virtual ~Counted() { --live; }
};
int Counted::live = 0;

TEST(XObjArrayTest, GrowthAndOwnership)
{
  {
    XObjArray<Counted> a;
    a.AddReference(new Counted, true);
    EXPECT_EQ(a.AllocatedSize(), 10u);
    for (int i = 1; i < 10; ++i) a.AddReference(new Counted, true);
    EXPECT_EQ(a.AllocatedSize(), 10u);
    a.AddReference(new Counted, true);
    EXPECT_EQ(a.AllocatedSize(), 20u);
    EXPECT_EQ(Counted::live, 11);
    a.setEmpty();
    EXPECT_EQ(a.size(), 0u);
    EXPECT_EQ(a.AllocatedSize(), 20u);
    EXPECT_EQ(Counted::live, 0);
    Counted notOwned;
    a.AddReference(&notOwned, false);
    a.AddReference(new Counted, true);
  }
  EXPECT_EQ(Counted::live, 0);
}

TEST(XObjArrayTest, LongListsGrowGeometrically)
{
  XObjArray<Counted> a;
  size_t reallocations = 0, capacity = 0;
  for (int i = 0; i < 100000; ++i) {
    a.AddReference(new Counted, true);
    if (a.AllocatedSize() != capacity) {
      capacity = a.AllocatedSize();
      ++reallocations;
    }
  }
  EXPECT_LT(reallocations, 40u);
}

TEST(XStringArrayTest, EmptyInstances)
{
  EXPECT_EQ(NullXString8Array.size(), 0u);
  EXPECT_EQ(NullXString8Array.AllocatedSize(), 0u);
  EXPECT_EQ(NullXStringWArray.size(), 0u);
  XString8Array a;
  XString8* s = new XString8;
  s->strcpy("x");
  a.AddReference(s, true);
  EXPECT_STREQ(a[0].c_str(), "x");
}

TEST(XBufferTest, SizingAndTakingOver)
{
  XBuffer<unsigned char> b;
  b.CheckSize(0, 16);
  EXPECT_EQ(b.AllocatedSize(), 0u);
  EXPECT_EQ(b.data(), nullptr);
  b.CheckSize(5, 16);
  EXPECT_EQ(b.AllocatedSize(), 21u);
  EXPECT_EQ(b.size(), 0u);
  unsigned char* block = (unsigned char*)malloc(3);
  memcpy(block, "xyz", 3);
  b.stealValueFrom(block, 3);
  EXPECT_EQ(b.size(), 3u);
  EXPECT_EQ(b.data(), block);
  EXPECT_EQ(b.AllocatedSize(), 3u);
  b.stealValueFrom((unsigned char*)malloc(8), 2, 8);
  EXPECT_EQ(b.size(), 2u);
  EXPECT_EQ(b.AllocatedSize(), 8u);
  b.stealValueFrom((unsigned char*)malloc(4), 0);
  EXPECT_EQ(b.size(), 0u);
  EXPECT_EQ(b.AllocatedSize(), 0u);
  b.Initialize((const unsigned char*)"abcd", 4, 0);
  EXPECT_EQ(b.size(), 4u);
  EXPECT_EQ(memcmp(b.data(), "abcd", 4), 0);
}

TEST(PanicTest, PrintsMessageAndClosingLineThenExitsWithOne)
{
  auto withMessage = runInChild([] { panic("oops %d", 7); });
  EXPECT_EQ(withMessage.first, "oops 7\nA fatal error happened. System halted.\n");
  EXPECT_EQ(withMessage.second, 1);
  auto bare = runInChild([] { panic(); });
  EXPECT_EQ(bare.first, "\nA fatal error happened. System halted.\n");
  EXPECT_EQ(bare.second, 1);
  auto aborted = runInChild([] { abort(); });
  EXPECT_EQ(aborted.first, "A fatal error happened. System halted\n");
  EXPECT_EQ(aborted.second, 1);
}

} // namespace
