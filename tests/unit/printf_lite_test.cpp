/*
 * Checks the text that the formatter gives for each directive, how it splits output into chunks,
 * what the bounded buffers keep, and how carriage returns and time stamps are put in. Output
 * arrives through callbacks that append to a sink, which keeps both the joined text and the size
 * of each call. The small wrappers fmt and wfmt turn one format call into a string, so most tests
 * are tables of results and expectations. The time stamp tests pass a newline flag by pointer, and
 * its value carries over from one call to the next. The last test checks the monotonic clock
 * against clock_gettime.
 */
#include <gtest/gtest.h>

#include <ctype.h>
#include <limits.h>
#include <math.h>
#include <stdarg.h>
#include <stdint.h>
#include <string.h>
#include <time.h>

#include <string>
#include <vector>

#include "MonotonicClock.h"
#include "printf_lite.h"

namespace {

// The text is joined over all callback calls, and chunks holds one length per call, so a test can
// check the content and the split points separately.
struct Sink {
  std::string text;
  std::vector<unsigned int> chunks;
};

struct WSink {
  std::wstring text;
  std::vector<unsigned int> chunks;
};

// Appends exactly nbchar characters and so needs no terminating NUL in buf. The context must be a
// Sink.
void collect(const char* buf, unsigned int nbchar, void* context)
{
  Sink* sink = static_cast<Sink*>(context);
  sink->text.append(buf, nbchar);
  sink->chunks.push_back(nbchar);
}

void wcollect(const wchar_t* buf, unsigned int nbchar, void* context)
{
  WSink* sink = static_cast<WSink*>(context);
  sink->text.append(buf, nbchar);
  sink->chunks.push_back(nbchar);
}

// Uses up va without ending it; the caller that started the list also ends it.
Sink vformat(const char* format, va_list va)
{
  Sink sink;
  vprintf_with_callback(format, va, collect, &sink);
  return sink;
}

std::string fmt(const char* format, ...)
{
  va_list va;
  va_start(va, format);
  Sink sink = vformat(format, va);
  va_end(va);
  return sink.text;
}

// The format is narrow UTF-8 although the output is wide. The NULL flag and the 0 after it ask for
// no line tracking and no time stamps.
std::wstring wfmt(const char* format, ...)
{
  WSink sink;
  va_list va;
  va_start(va, format);
  vwprintf_with_callback_timestamp(format, va, wcollect, &sink, NULL, 0);
  va_end(va);
  return sink.text;
}

// The got text is already formatted when the table is built; expectCases just compares. The what
// text names the row in a failure, as a loop gives every row the same line.
struct Case {
  std::string got;
  std::string want;
  const char* what;
};

void expectCases(const std::vector<Case>& cases)
{
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

TEST(PrintfLite, Integers)
{
  // The h and hh sizes narrow the unsigned forms but not %d: 70000 - 65536 is 4464 and 300 - 256
  // is 44, while %hd still prints 70000. A width counts the minus, so %05d of -42 has two zeros. A
  // star width reads no argument, so in "%*d|%d" the 5 goes to the first %d and the 42 to the
  // second. The texts for LONG_MAX and SIZE_MAX need 64-bit types.
  expectCases({
    {fmt("%d", INT_MIN), "-2147483648", "d INT_MIN"},
    {fmt("%d", 0), "0", "d zero"},
    {fmt("%lld", (long long)INT64_MIN), "-9223372036854775808", "lld INT64_MIN"},
    {fmt("%ld", LONG_MAX), "9223372036854775807", "ld LONG_MAX"},
    {fmt("%5d", -42), "  -42", "width with minus"},
    {fmt("%05d", -42), "-0042", "zero pad puts the minus first"},
    {fmt("%5d", 123456), "123456", "wider than width"},
    {fmt("%10d", 7), "         7", "two-digit width"},
    {fmt("%hd", 70000), "70000", "h does not narrow d"},
    {fmt("%hhd", 300), "300", "hh does not narrow d"},
    {fmt("%u", 4294967295u), "4294967295", "u max"},
    {fmt("%hu", 70000), "4464", "h narrows u to 16 bits"},
    {fmt("%hhu", 300), "44", "hh narrows u to 8 bits"},
    {fmt("%llu", (unsigned long long)UINT64_MAX), "18446744073709551615", "llu max"},
    {fmt("%zu", (size_t)SIZE_MAX), "18446744073709551615", "zu max"},
    {fmt("%zd", (size_t)-5), "-5", "zd is signed"},
    {fmt("%x", 255), "ff", "x"},
    {fmt("%X", 255), "FF", "X"},
    {fmt("%hhx", 511), "ff", "hhx"},
    {fmt("%hx", 74565), "2345", "hx"},
    {fmt("%llx", 0x123456789abcdef0ull), "123456789abcdef0", "llx"},
    {fmt("%lX", 0xabcdefUL), "ABCDEF", "lX"},
    {fmt("%08X", 0xBEEFu), "0000BEEF", "zero-padded X"},
    {fmt("%X%x", 0xABu, 0xABu), "ABab", "case is per directive"},
    {fmt("%*d|%d", 5, 42), "5|42", "star width takes no argument and pads nothing"},
    {fmt("%s:%d", "/ACPI/DSDT", 120), "/ACPI/DSDT:120", "tag and line"},
  });
}

TEST(PrintfLite, CharactersAndStrings)
{
  // One character for each UTF-8 length from one to four bytes. The last one needs a wchar_t wider
  // than 16 bits.
  const wchar_t wide[] = {L'h', 0xE9, 0x20AC, 0x1F600, 0};
  // The precision of %s counts bytes and may cut a character in two: two bytes of "h\xC3\xA9llo"
  // end after \xC3. The precision of %ls counts characters, so two of them give three bytes. A
  // null string prints as nothing.
  expectCases({
    {fmt("%c", 65), "A", "c"},
    {fmt("%c", 0x141), "A", "c keeps the low byte"},
    {fmt("%lc", 0x41), "A", "lc ASCII"},
    {fmt("%lc", 0xE9), "\xC3\xA9", "lc two bytes"},
    {fmt("%lc", 0x20AC), "\xE2\x82\xAC", "lc three bytes"},
    {fmt("%lc", 0x1F600), "\xF0\x9F\x98\x80", "lc four bytes"},
    {fmt("%s", "abc"), "abc", "s"},
    {fmt("%.*s", 3, "abcdef"), "abc", "star precision"},
    {fmt("%.*s", 0, "abcdef"), "", "star precision 0"},
    {fmt("%.*s", -1, "abcdef"), "abcdef", "negative star precision"},
    {fmt("%.2s|%d", "abc", 9), "ab|9", "digit precision"},
    {fmt("%.*s", 2, "h\xC3\xA9llo"), "h\xC3", "precision counts bytes"},
    {fmt("%5s", "ab"), "ab", "width ignored by s"},
    {fmt("[%s]", (const char*)NULL), "[]", "null string"},
    {fmt("[%ls]", (const wchar_t*)NULL), "[]", "null wide string"},
    {fmt("%ls", wide), "h\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", "ls to UTF-8"},
    {fmt("%.2ls", wide), "h\xC3\xA9", "ls precision counts characters"},
    {fmt("a\xC3\xA9z"), "a\xC3\xA9z", "UTF-8 in the format passes through"},
  });
}

TEST(PrintfLite, PlainTextAndUnknownDirectives)
{
  // An unknown directive comes out as the percent sign and its letter, with the width lost. In
  // "%-5d" the minus is that unknown letter, so "5d" follows as plain text and the argument is not
  // read. A directive that the end of the format cuts off leaves no output.
  expectCases({
    {fmt("100%%"), "100%", "double percent"},
    {fmt("%q"), "%q", "unknown directive echoed"},
    {fmt("%5q"), "%q", "width of an unknown directive dropped"},
    {fmt("%-5d", 3), "%-5d", "minus flag does not exist"},
    {fmt("ab%"), "ab", "lone percent at the end dropped"},
    {fmt("ab%05l"), "ab", "unfinished directive dropped"},
    {fmt(""), "", "empty format"},
  });
}

TEST(PrintfLite, FixedPoint)
{
  // The width covers sign, digits, point and fraction: "3.142" has five characters, so %8.3f adds
  // three spaces. A value too large to convert prints a fixed text but still uses up its argument,
  // as the 4 after the 1e19 shows.
  expectCases({
    {fmt("%f", 3.14159), "3.141590", "default precision"},
    {fmt("%.0f", 1.5), "2", "precision 0 rounds"},
    {fmt("%.2f", -0.5), "-0.50", "negative below one"},
    {fmt("%.1f", 0.05), "0.1", "rounding carries"},
    {fmt("%.3f", 2.0), "2.000", "trailing zeros"},
    {fmt("%8.3f", 3.14159), "   3.142", "width covers the fraction"},
    {fmt("%08.2f", -1.5), "-0001.50", "zero pad"},
    {fmt("%f|%d", 1e19, 4), "<large double>|4", "large"},
    {fmt("%f", -1e19), "-<large double>", "large negative"},
    {fmt("%f", (double)INFINITY), "<large double>", "infinity"},
    {fmt("%f", (double)NAN), "<large double>", "NaN cannot be converted either"},
  });
}

TEST(PrintfLite, WideDriver)
{
  const wchar_t wide[] = {L'x', 0x20AC, 0};
  struct WCase {
    std::wstring got;
    std::wstring want;
    const char* what;
  };
  // The format is decoded from UTF-8, and a broken sequence is dropped while the character after
  // it is kept. A complete multi-byte character in the middle of a directive is put out at once
  // and the directive goes on: "%\xC3\xA9" "d" with 7 gives the letter and then 7. Some literals
  // are split in two because a following b or d would be read as another hexadecimal digit.
  const WCase cases[] = {
    {wfmt("a\xC3\xA9%d", 5), L"a\u00E9" L"5", "two-byte character in the format"},
    {wfmt("\xE2\x82\xAC"), L"\u20AC", "three bytes"},
    {wfmt("\xF0\x9F\x98\x80!"), L"\U0001F600!", "four bytes"},
    {wfmt("a\xC3" "b"), L"ab", "lead byte without continuation skipped"},
    {wfmt("a\xE2\x82" "b"), L"ab", "truncated sequence skipped"},
    {wfmt("\xF8x"), L"x", "invalid four-byte lead skipped"},
    {wfmt("a\xE2\x82"), L"a", "NUL inside a sequence ends the format"},
    {wfmt("%\xC3\xA9" "d", 7), L"\u00E9" L"7", "multi-byte character is never part of a directive"},
    {wfmt("%s", "h\xC3\xA9llo"), L"h\u00E9llo", "s decodes UTF-8"},
    {wfmt("%.2s", "h\xC3\xA9llo"), L"h\u00E9", "s precision counts characters"},
    {wfmt("%s", "a\xC3z"), L"az", "broken UTF-8 in an argument skipped"},
    {wfmt("%ls", wide), L"x\u20AC", "ls unchanged"},
    {wfmt("%c%c", 0x20AC, 'A'), L"\u20ACA", "c is one wide character"},
    {wfmt("%05d|%x|%X", -42, 255, 255), L"-0042|ff|FF", "integers"},
    {wfmt("%.2f", 2.5), L"2.50", "fixed point"},
    {wfmt("a\nb"), L"a\nb", "never a CR"},
    {wfmt("%q%"), L"%q", "unknown and unfinished directives"},
  };
  for (const WCase& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

TEST(PrintfLite, Chunking)
{
  const std::string s199(199, 'a');
  const std::string s200(200, 'b');
  const std::string s201(201, 'c');
  const std::string s450(450, 'd');
  // The two-byte character begins at byte 199, so the first chunk of 200 bytes ends between its
  // halves, and the second chunk holds the other half and the z.
  const std::string straddle = s199 + "\xC3\xA9" + "z";
  struct ChunkCase {
    std::string text;
    std::vector<unsigned int> chunks;
  };
  // Empty output makes no callback call at all, and exactly 200 bytes make one call with no empty
  // one after it.
  const ChunkCase cases[] = {
    {"", {}},
    {s200, {200}},
    {s201, {200, 1}},
    {s450, {200, 200, 50}},
    {straddle, {200, 2}},
  };
  for (const ChunkCase& c : cases) {
    // Each text goes through twice, once as the format and once as the argument of %s. As none of
    // them holds a percent sign, both ways must give the same bytes and the same chunks.
    Sink fromFormat;
    printf_with_callback(c.text.c_str(), collect, &fromFormat);
    EXPECT_EQ(fromFormat.text, c.text);
    EXPECT_EQ(fromFormat.chunks, c.chunks) << "format of " << c.text.size() << " bytes";

    Sink fromArgument;
    printf_with_callback("%s", collect, &fromArgument, c.text.c_str());
    EXPECT_EQ(fromArgument.text, c.text);
    EXPECT_EQ(fromArgument.chunks, c.chunks) << "argument of " << c.text.size() << " bytes";
  }

  WSink wide;
  wprintf_with_callback("%s", wcollect, &wide, NULL, 0, s201.c_str());
  EXPECT_EQ(wide.text, std::wstring(201, L'c'));
  // The wide driver also hands over its output after 200 characters.
  EXPECT_EQ(wide.chunks, (std::vector<unsigned int>{200, 1}));
}

TEST(PrintfLite, BoundedBuffers)
{
  char buf[8];
  // The X filling makes it visible which bytes a call has left alone.
  memset(buf, 'X', sizeof buf);
  // The size includes the terminating NUL, so 4 leaves room for three characters. The result is
  // the length of the full text, as with snprintf.
  EXPECT_EQ(snprintfl(buf, 4, "%s", "abcdef"), 6);
  EXPECT_STREQ(buf, "abc");

  memset(buf, 'X', sizeof buf);
  // With size 0 nothing is written, not even a NUL, which is why the next call may pass a null
  // buffer just to measure.
  EXPECT_EQ(snprintfl(buf, 0, "abcdef"), 6);
  EXPECT_EQ(buf[0], 'X');
  EXPECT_EQ(snprintfl(NULL, 0, "%d", 12345), 5);

  memset(buf, 'X', sizeof buf);
  // Size 1 has room for the NUL alone, and the byte after it must stay untouched.
  EXPECT_EQ(snprintfl(buf, 1, "abc"), 3);
  EXPECT_EQ(buf[0], '\0');
  EXPECT_EQ(buf[1], 'X');

  // An exact fit: six characters and the NUL take all 7 places, and nothing is cut.
  EXPECT_EQ(snprintfl(buf, 7, "ab%dc", 123), 6);
  EXPECT_STREQ(buf, "ab123c");

  // The count covers every chunk, the copy stops at the room.
  const std::string long450(450, 'z');
  char big[300];
  EXPECT_EQ(snprintfl(big, sizeof big, "%s", long450.c_str()), 450);
  EXPECT_EQ(std::string(big), std::string(299, 'z'));

  wchar_t wbuf[8];
  wmemset(wbuf, L'X', 8);
  // Size and result count wide characters here, not the bytes of the format: its seven bytes make
  // six characters, of which three fit beside the NUL.
  EXPECT_EQ(snwprintfl(wbuf, 4, "\xC3\xA9" "bcdef"), 6);
  EXPECT_EQ(std::wstring(wbuf), L"\u00E9" L"bc");
  wmemset(wbuf, L'X', 8);
  EXPECT_EQ(snwprintfl(wbuf, 0, "abc"), 3);
  EXPECT_EQ(wbuf[0], L'X');
  EXPECT_EQ(snwprintfl(wbuf, 8, "%d-%s", 42, "x"), 4);
  EXPECT_EQ(std::wstring(wbuf), L"42-x");
}

TEST(PrintfLite, EmitCR)
{
  Sink sink;
  // The last number turns the carriage returns on; the NULL and 0 before it leave time stamps off.
  printf_with_callback_timestamp_emitcr("a\nb\n", collect, &sink, NULL, 0, 1);
  EXPECT_EQ(sink.text, "a\r\nb\r\n");

  // The CR takes a place in the chunk like any other byte.
  Sink chunked;
  const std::string text = std::string(199, 'a') + "\n";
  // The line feed comes from the argument, so argument text gets its CR as well. With 199 letters
  // before it the CR is byte 200, which fills the chunk and leaves the line feed alone in the
  // second one.
  printf_with_callback_timestamp_emitcr("%s", collect, &chunked, NULL, 0, 1, text.c_str());
  EXPECT_EQ(chunked.text, std::string(199, 'a') + "\r\n");
  EXPECT_EQ(chunked.chunks, (std::vector<unsigned int>{200, 1}));

  Sink off;
  printf_with_callback_timestamp_emitcr("a\nb", collect, &off, NULL, 0, 0);
  EXPECT_EQ(off.text, "a\nb");
}

// "HHH:MM:SS.mmm - ", the hours possibly one digit longer.
size_t timestampLength(const std::string& s, size_t at)
{
  // Gives the length of the stamp found at this index, or 0 when there is none. "000:01:02.345 - "
  // has 16 characters, and a fourth hour digit makes 17.
  size_t i = at;
  size_t hours = 0;
  while (i < s.size() && isdigit((unsigned char)s[i]) && hours < 4) ++i, ++hours;
  if (hours < 3) return 0;
  // Each d in the pattern stands for one digit; the other characters must match exactly.
  const char* rest = ":dd:dd.ddd - ";
  for (const char* r = rest; *r != 0; ++r, ++i) {
    if (i >= s.size()) return 0;
    if (*r == 'd' ? !isdigit((unsigned char)s[i]) : s[i] != *r) return 0;
  }
  // The tens digit of the minutes follows the first colon, and that of the seconds comes three
  // places later. The pattern has matched by now, so both indexes lie inside the string.
  if (s[at + hours + 1] > '5' || s[at + hours + 4] > '5') return 0; // minutes and seconds below 60
  return i - at;
}

// Starts and ends the argument list for the driver that takes a va_list. The flag behind newline
// is read and also updated by the call.
void printTimestamped(Sink* sink, int* newline, int timestamp, const char* format, ...)
{
  va_list va;
  va_start(va, format);
  vprintf_with_callback_timestamp(format, va, collect, sink, newline, timestamp);
  va_end(va);
}

TEST(PrintfLite, Timestamps)
{
  // A flag of 1 says that the next output begins a line, so a stamp is due before the very first
  // character.
  int newline = 1;
  Sink sink;
  printf_with_callback_timestamp_emitcr("a\nb", collect, &sink, &newline, 1, 0);
  size_t first = timestampLength(sink.text, 0);
  ASSERT_NE(first, 0u) << sink.text;
  // Makes sure that "a\n" and something after it are there before the text is sliced.
  ASSERT_GT(sink.text.size(), first + 2);
  EXPECT_EQ(sink.text.substr(first, 2), "a\n");
  size_t second = timestampLength(sink.text, first + 2);
  ASSERT_NE(second, 0u) << sink.text;
  EXPECT_EQ(sink.text.substr(first + 2 + second), "b");
  // The output ended in the middle of a line, so the flag is cleared.
  EXPECT_EQ(newline, 0);

  // A final line feed arms the flag; the stamp waits for the next output, in
  // the next call, and leaves the directive's padding alone.
  Sink padded;
  newline = 0;
  printf_with_callback_timestamp_emitcr("x\n", collect, &padded, &newline, 1, 1);
  EXPECT_EQ(padded.text, "x\r\n");
  EXPECT_EQ(newline, 1);
  printf_with_callback_timestamp_emitcr("%5d", collect, &padded, &newline, 1, 1, 42);
  // The search starts at 3, the length of "x\r\n" from the first call, as both calls append to one
  // sink.
  size_t stamp = timestampLength(padded.text, 3);
  ASSERT_NE(stamp, 0u) << padded.text;
  EXPECT_EQ(padded.text.substr(3 + stamp), "   42");

  // With time stamps off the flag is still kept.
  Sink plain;
  newline = 1;
  printTimestamped(&plain, &newline, 0, "a\n");
  EXPECT_EQ(plain.text, "a\n");
  EXPECT_EQ(newline, 1);

  WSink wide;
  newline = 1;
  wprintf_with_callback("\xC3\xA9\n", wcollect, &wide, &newline, 1);
  std::string narrowed;
  // Each wide character becomes exactly one narrow one, so a stamp length found in narrowed is
  // also a valid index into wide.text.
  for (wchar_t c : wide.text) narrowed += c < 0x80 ? (char)c : '?';
  size_t wstamp = timestampLength(narrowed, 0);
  ASSERT_NE(wstamp, 0u) << narrowed;
  EXPECT_EQ(wide.text.substr(wstamp), L"\u00E9\n");
}

uint64_t monotonicNanoseconds()
{
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return (uint64_t)ts.tv_sec * 1000000000u + (uint64_t)ts.tv_nsec;
}

TEST(MonotonicClock, TimeBaseAndUptime)
{
  mach_timebase_info_data_t info = {0, 0};
  // A ratio of 1 to 1 means that the ticks of mach_absolute_time are nanoseconds already.
  EXPECT_EQ(mach_timebase_info(&info), 0);
  EXPECT_EQ(info.numer, 1u);
  EXPECT_EQ(info.denom, 1u);

  // The order of the four readings matters: the clock does not run backwards, so the two in the
  // middle must lie between the outer ones. For the uptime both bounds are cut to whole
  // milliseconds first, since the uptime has lost its fraction too.
  uint64_t before = monotonicNanoseconds();
  uint64_t ticks = mach_absolute_time();
  uint64_t uptime = getUptimeInMilliseconds();
  uint64_t after = monotonicNanoseconds();
  EXPECT_LE(before, ticks);
  EXPECT_LE(ticks, after);
  EXPECT_LE(before / 1000000, uptime);
  EXPECT_LE(uptime, after / 1000000);
  EXPECT_LE(ticks, mach_absolute_time());
}

} // namespace
