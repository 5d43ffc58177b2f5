// The formatter made for a format at compile time against the printf
// engine (S8Printf) on the same arguments: every conversion it writes
// itself, the texts whose length it is told, what it leaves to the engine (a
// %c of NUL, a conversion it does not know), and a sink that fills up
// while a text is written into it.
#include <gtest/gtest.h>
#include <limits.h>
#include <stdint.h>

#include <random>
#include <string>

#include "AppendPrintf.h"
#include "XString.h"

namespace {

#define FORMAT(Name, text)                                              \
  struct Name                                                            \
  {                                                                      \
    static constexpr PreparedFormat value = prepareFormat(text);        \
  }

FORMAT(Everything, "a%sb%.*sc%dd%%e%cf%lldg%llu'");
FORMAT(OnlyText, "%s");
FORMAT(NoConversion, "Tag 'true' cannot contains text");
FORMAT(Percents, "%%%%x%%");
FORMAT(Empty, "");
FORMAT(LeadingNumbers, "%d%d%.*s");
FORMAT(Unknown, "%x and %s");

std::string old(const char* format, ...)
{
  va_list va;
  va_start(va, format);
  XString8 s = vS8Printf(format, va);
  va_end(va);
  return std::string(s.c_str(), s.sizeInNativeChars());
}

std::string randomText(std::mt19937& rng)
{
  size_t length = rng() % 10 == 0 ? 200 + rng() % 5000 : rng() % 40;
  std::string text;
  for (size_t i = 0; i < length; ++i) text += (char)(rng() % 4 == 0 ? 0x80 + rng() % 0x80 : 'a' + rng() % 26);
  return text;
}

TEST(AppendPrintf, PreparedFormatsWriteWhatTheEngineWrites)
{
  std::mt19937 rng(7);
  static const int ints[] = { 0, 1, -1, 9, 10, 99, 100, 12345678, INT_MAX, INT_MIN };
  static const long long wides[] = { 0, -1, LLONG_MIN, LLONG_MAX, 4294967295ll, 4294967296ll, -4294967296ll };
  for (int round = 0; round < 2000; ++round) {
    SCOPED_TRACE(round);
    std::string a = randomText(rng), b = randomText(rng);
    const char* s = rng() % 8 == 0 ? NULL : a.c_str();
    const char* t = rng() % 8 == 0 ? NULL : b.c_str();
    int precision = rng() % 6 == 0 ? -1 : (int)(rng() % 50);
    int d = ints[rng() % 10];
    // A NUL now and then: the engine ends its chunk there.
    int c = rng() % 5 == 0 ? 0 : (int)(rng() % 256) - 128;
    long long wide = wides[rng() % 7];
    unsigned long long u = (unsigned long long)wides[rng() % 7];
    // Written after what the string holds already.
    std::string before = rng() % 2 ? "" : randomText(rng);

    std::string out = before;
    appendFormatted<Everything>(out, s, precision, t, d, c, wide, u);
    EXPECT_EQ(out, before + old(Everything::value.format, s, precision, t, d, c, wide, u));

    out = before;
    appendFormatted<OnlyText>(out, s);
    EXPECT_EQ(out, before + old("%s", s));

    out = before;
    appendFormatted<LeadingNumbers>(out, d, c, precision, t);
    EXPECT_EQ(out, before + old(LeadingNumbers::value.format, d, c, precision, t));

    // Texts whose length is known print those bytes.
    size_t printed = t == NULL ? 0 : precision < 0 ? b.size() : std::min(b.size(), (size_t)precision);
    out = before;
    appendFormatted<Everything>(out, KnownText{ s, s != NULL ? a.size() : 0 }, precision, KnownText{ t, printed }, d, c, wide, u);
    EXPECT_EQ(out, before + old(Everything::value.format, s, precision, t, d, c, wide, u));

    out = before;
    appendFormatted<Unknown>(out, d, s);
    EXPECT_EQ(out, before + old(Unknown::value.format, d, s));
  }
  std::string out;
  appendFormatted<NoConversion>(out);
  appendFormatted<Percents>(out);
  appendFormatted<Empty>(out);
  EXPECT_EQ(out, "Tag 'true' cannot contains text%%x%");
  EXPECT_FALSE(Unknown::value.plain);
  EXPECT_TRUE(Everything::value.plain);
}

// A sink nearly full when a text starts: it goes on in the string, and a text
// the engine writes after all leaves nothing of the first try behind.
TEST(AppendPrintf, ASinkThatFillsWhileATextIsWritten)
{
  for (size_t pending = 4060; pending <= 4096; ++pending) {
    SCOPED_TRACE(pending);
    std::string out = "start";
    std::string want = "start" + std::string(pending, '.');
    // Longer than a string keeps in itself: on the heap.
    const std::string some = "some text, long enough", more = "more text, long enough";
    const char* s = some.c_str();
    const char* t = more.c_str();
    {
      TextSink sink(out);
      sink.put(std::string(pending, '.').data(), pending);
      appendFormatted<Everything>(sink, s, 4, t, 123, 0, -5ll, 6ull);
      want += old(Everything::value.format, s, 4, t, 123, 0, -5ll, 6ull);
      appendFormatted<Everything>(sink, s, 4, t, 123, 'c', -5ll, 6ull);
      want += old(Everything::value.format, s, 4, t, 123, 'c', -5ll, 6ull);
      EXPECT_EQ(sink.size(), want.size());
    }
    EXPECT_EQ(out, want);
  }
}

} // namespace
