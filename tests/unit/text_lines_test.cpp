// The line service: lines under both rules of what ends one, columns in
// bytes and UTF-16 units at and inside characters, offsets of columns; then
// the walk that goes on from its last point held against a fresh count of
// every offset of random texts, asked in every order.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "TextLines.h"
#include "Utf8Sequence.h"

namespace {

const std::string emoji = "\xf0\x9f\x98\x80"; // two UTF-16 units

TEST(TextLines, LinesUnderEachRule)
{
  struct
  {
    const char* name;
    std::string text;
    LineBreaks breaks;
    std::vector<uint32_t> starts, ends;
  } cases[] = {
    { "line feeds", "a\nbc\n", LineBreaks::LineFeed, { 0, 2, 5 }, { 1, 4, 5 } },
    { "no break", "abc", LineBreaks::LineFeed, { 0 }, { 3 } },
    { "empty", "", LineBreaks::LineFeed, { 0 }, { 0 } },
    // A carriage return is a byte of its line for the reports...
    { "CR and CRLF, reports", "a\r\nb\rc", LineBreaks::LineFeed, { 0, 3 }, { 2, 6 } },
    // ...and ends one for the protocol, alone or before a line feed.
    { "CR and CRLF, protocol", "a\r\nb\rc", LineBreaks::Any, { 0, 3, 5 }, { 1, 4, 6 } },
    { "LF then CR, protocol", "\n\r\r\n", LineBreaks::Any, { 0, 1, 2, 4 }, { 0, 1, 2, 4 } },
  };
  for (const auto& c : cases) {
    TextLines lines(c.text, c.breaks);
    ASSERT_EQ(lines.lineCount(), c.starts.size()) << c.name;
    for (size_t i = 0; i < c.starts.size(); ++i) {
      EXPECT_EQ(lines.lineStart(i), c.starts[i]) << c.name << " line " << i;
      EXPECT_EQ(lines.lineEnd(i), c.ends[i]) << c.name << " line " << i;
      // Every byte of the line and of its break is the line's.
      uint32_t next = i + 1 < c.starts.size() ? c.starts[i + 1] : (uint32_t)c.text.size() + 1;
      for (uint32_t at = c.starts[i]; at < next; ++at) EXPECT_EQ(lines.lineOf(at), i) << c.name << " offset " << at;
    }
  }
}

TEST(TextLines, ColumnsAtAndInsideCharacters)
{
  // x, U+1F600 (4 bytes, 2 units), e-acute (2 bytes), a byte that is no UTF-8,
  // a CRLF, then a 4-byte lead cut short by the end.
  const std::string text = "x" + emoji + "\xc3\xa9\xff\r\n\xf0\x9f";
  struct
  {
    uint32_t offset;
    LineBreaks breaks;
    uint32_t bytes, units;
  } cases[] = {
    { 0, LineBreaks::LineFeed, 0, 0 },
    { 1, LineBreaks::LineFeed, 1, 1 },
    // Inside the emoji: its start, never between its two halves.
    { 2, LineBreaks::LineFeed, 2, 1 },
    { 4, LineBreaks::LineFeed, 4, 1 },
    { 5, LineBreaks::LineFeed, 5, 3 },
    { 6, LineBreaks::LineFeed, 6, 3 },
    { 7, LineBreaks::LineFeed, 7, 4 },
    { 8, LineBreaks::LineFeed, 8, 5 },
    // The CR is the line's last byte for the reports; for the protocol the
    // LF of the CRLF is inside the break and names the line's end.
    { 9, LineBreaks::LineFeed, 9, 6 },
    { 9, LineBreaks::Any, 8, 5 },
    // A sequence cut short: each byte a unit.
    { 12, LineBreaks::LineFeed, 2, 2 },
    { 12, LineBreaks::Any, 2, 2 },
  };
  for (const auto& c : cases) {
    TextLines lines(text, c.breaks);
    EXPECT_EQ(lines.column(c.offset, ColumnUnit::Byte), c.bytes) << c.offset;
    EXPECT_EQ(lines.column(c.offset, ColumnUnit::Utf16), c.units) << c.offset;
  }
}

TEST(TextLines, OffsetsOfColumns)
{
  const std::string text = "x" + emoji + "y\r\nz";
  TextLines lines(text, LineBreaks::Any);
  struct
  {
    size_t line;
    uint32_t column;
    ColumnUnit unit;
    uint32_t offset;
  } cases[] = {
    { 0, 1, ColumnUnit::Utf16, 1 },
    // Between the surrogate halves: the emoji's start.
    { 0, 2, ColumnUnit::Utf16, 1 },
    { 0, 3, ColumnUnit::Utf16, 5 },
    { 0, 4, ColumnUnit::Utf16, 6 },
    // Past the line's end: its end, before the break.
    { 0, 99, ColumnUnit::Utf16, 6 },
    { 0, 99, ColumnUnit::Byte, 6 },
    { 0, 3, ColumnUnit::Byte, 3 },
    { 1, 0, ColumnUnit::Utf16, 8 },
    // Past the last line: the text's end.
    { 2, 0, ColumnUnit::Byte, 9 },
  };
  for (const auto& c : cases)
    EXPECT_EQ(lines.offsetAt(c.line, c.column, c.unit), c.offset) << c.line << ":" << c.column;
}

TEST(TextLines, ForgottenTextKeepsLinesAndBytes)
{
  std::string text = emoji + "a\nb";
  TextLines lines(text);
  lines.forgetText();
  text.assign(text.size(), '?');
  EXPECT_FALSE(lines.hasText());
  EXPECT_EQ(lines.lineCount(), 2u);
  EXPECT_EQ(lines.lineOf(6), 1u);
  EXPECT_EQ(lines.column(4, ColumnUnit::Utf16), 4u);
}

// The UTF-16 column counted afresh from the line's start, the plain way.
uint32_t countedUnits(const std::string& text, const TextLines& lines, uint32_t offset)
{
  size_t line = lines.lineOf(offset);
  uint32_t end = std::min(offset, lines.lineEnd(line));
  const unsigned char* s = (const unsigned char*)text.data();
  uint32_t units = 0;
  for (uint32_t at = lines.lineStart(line); at < end;) {
    size_t length = utf8SequenceLength(s + at, text.size() - at);
    if (length == 0) length = 1;
    if (at + length > end) break;
    units += length == 4 ? 2 : 1;
    at += (uint32_t)length;
  }
  return units;
}

TEST(TextLines, WalkThatGoesOnAgreesWithAFreshCount)
{
  const std::string pieces[] = { "a", "\n", "\r", "\r\n", "\xc3\xa9", emoji, "\xff", "\xf0\x9f", "<key>" };
  std::mt19937 random(27);
  for (int round = 0; round < 300; ++round) {
    std::string text;
    size_t count = random() % 40;
    for (size_t i = 0; i < count; ++i) text += pieces[random() % (sizeof pieces / sizeof pieces[0])];
    for (LineBreaks breaks : { LineBreaks::LineFeed, LineBreaks::Any }) {
      TextLines lines(text, breaks);
      std::vector<uint32_t> offsets;
      for (uint32_t at = 0; at <= text.size(); ++at) offsets.push_back(at);
      // In order, backwards, then at random: each answer is the fresh one.
      std::vector<uint32_t> order = offsets;
      order.insert(order.end(), offsets.rbegin(), offsets.rend());
      for (size_t i = 0; i < offsets.size(); ++i) order.push_back(offsets[random() % offsets.size()]);
      for (uint32_t at : order) {
        uint32_t units = lines.column(at, ColumnUnit::Utf16);
        ASSERT_EQ(units, countedUnits(text, lines, at)) << round << " at " << at;
        // The column's offset is the start of the character the offset is in.
        size_t line = lines.lineOf(at);
        uint32_t back = lines.offsetAt(line, units, ColumnUnit::Utf16);
        ASSERT_LE(back, at) << round << " at " << at;
        ASSERT_EQ(lines.column(back, ColumnUnit::Utf16), units) << round << " at " << at;
      }
    }
  }
}

// The line starts under the protocol's rule, found by memchr walks, against
// a plain walk of every byte.
TEST(TextLines, ProtocolLineStartsAgreeWithAPlainWalk)
{
  const std::string pieces[] = { "a", "\n", "\r", "\r\n", "\n\r", "\r\r\n", std::string(70, 'x'), "\xc3\xa9" };
  std::mt19937 random(2027);
  for (int round = 0; round < 500; ++round) {
    std::string text;
    size_t count = random() % 30;
    for (size_t i = 0; i < count; ++i) text += pieces[random() % (sizeof pieces / sizeof pieces[0])];
    std::vector<uint32_t> starts = { 0 };
    for (size_t p = 0; p < text.size(); ++p) {
      if (text[p] == '\r' && p + 1 < text.size() && text[p + 1] == '\n') ++p;
      else if (text[p] != '\r' && text[p] != '\n') continue;
      starts.push_back((uint32_t)p + 1);
    }
    TextLines lines(text, LineBreaks::Any);
    ASSERT_EQ(lines.lineCount(), starts.size()) << round;
    for (size_t line = 0; line < starts.size(); ++line) ASSERT_EQ(lines.lineStart(line), starts[line]) << round << " line " << line;
  }
}

} // namespace
