// Positions of the protocol against byte offsets, in both encodings: the
// characters of one, two, three and four bytes, a byte that is not UTF-8,
// CRLF line ends and positions past a line's or the text's end.
#include <gtest/gtest.h>

#include "Text.h"

namespace {

struct Case
{
  const char* what;
  uint32_t offset;
  uint32_t line, utf8, utf16;
};

TEST(LspText, OffsetsAndPositions)
{
  // Line 1: "aö€😀b" is 1 + 2 + 3 + 4 + 1 bytes, 1 + 1 + 1 + 2 + 1 UTF-16 units.
  const std::string text = "<key>\r\na\xC3\xB6\xE2\x82\xAC\xF0\x9F\x98\x80" "b\r\n\xFFz";
  LineIndex lines;
  lines.reset(text);
  ASSERT_EQ(lines.lineCount(), 3u);
  const Case cases[] = {
    { "start", 0, 0, 0, 0 },
    { "before CRLF", 5, 0, 5, 5 },
    { "line start after CRLF", 7, 1, 0, 0 },
    { "after a", 8, 1, 1, 1 },
    { "after o umlaut", 10, 1, 3, 2 },
    { "after euro", 13, 1, 6, 3 },
    { "after emoji", 17, 1, 10, 5 },
    { "line end", 18, 1, 11, 6 },
    { "after a byte that is not UTF-8", 21, 2, 1, 1 },
    { "text end", 22, 2, 2, 2 },
  };
  for (const Case& c : cases) {
    Position p8 = lines.positionOf(text, c.offset, PositionEncoding::Utf8);
    Position p16 = lines.positionOf(text, c.offset, PositionEncoding::Utf16);
    EXPECT_EQ(p8.line, c.line) << c.what;
    EXPECT_EQ(p8.character, c.utf8) << c.what;
    EXPECT_EQ(p16.line, c.line) << c.what;
    EXPECT_EQ(p16.character, c.utf16) << c.what;
    EXPECT_EQ(lines.offsetOf(text, p8, PositionEncoding::Utf8), c.offset) << c.what;
    EXPECT_EQ(lines.offsetOf(text, p16, PositionEncoding::Utf16), c.offset) << c.what;
  }
  // Past the line's end: its end, before the CR; past the last line: the text's end.
  EXPECT_EQ(lines.offsetOf(text, Position{ 0, 99 }, PositionEncoding::Utf16), 5u);
  EXPECT_EQ(lines.offsetOf(text, Position{ 1, 99 }, PositionEncoding::Utf8), 18u);
  EXPECT_EQ(lines.offsetOf(text, Position{ 7, 0 }, PositionEncoding::Utf16), 22u);
  // Inside the emoji's surrogate pair: after the whole character.
  EXPECT_EQ(lines.offsetOf(text, Position{ 1, 4 }, PositionEncoding::Utf16), 17u);
  // The checker's 1-based byte columns, kept on their line.
  EXPECT_EQ(lines.offsetOfColumn(text, 2, 4), 10u);
  EXPECT_EQ(lines.offsetOfColumn(text, 2, 99), 18u);
  EXPECT_EQ(lines.offsetOfColumn(text, 9, 1), 22u);
}

} // namespace
