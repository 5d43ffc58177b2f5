// A document's text as the protocol sees it: lines and positions in UTF-8 or
// UTF-16 code units. The checker counts bytes; the conversion happens here,
// at the edge, from the same text.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <string_view>
#include <vector>

enum class PositionEncoding : uint8_t { Utf8, Utf16 };

struct Position
{
  uint32_t line = 0;      // 0-based
  uint32_t character = 0; // 0-based, in code units of the encoding
};

class LineIndex
{
public:
  void reset(const std::string& text);
  size_t lineCount() const { return m_starts.size(); }
  uint32_t lineStart(size_t line) const { return m_starts[line]; }
  // The offset of the line's end, before its line feed (and a carriage return before it).
  uint32_t lineEnd(const std::string& text, size_t line) const;
  // The line that holds the offset (0-based).
  size_t lineOf(uint32_t offset) const;

  // The offset of a position; a character past the line's end means its
  // end, a line past the last means the text's end, as the protocol says.
  uint32_t offsetOf(const std::string& text, Position position, PositionEncoding encoding) const;
  Position positionOf(const std::string& text, uint32_t offset, PositionEncoding encoding) const;
  // The offset of a 1-based line and byte column as the checker counts them,
  // kept on the line.
  uint32_t offsetOfColumn(const std::string& text, int32_t line, int32_t column) const;

private:
  std::vector<uint32_t> m_starts;
  // positionOf's last UTF-16 point, reached without cutting a sequence: a
  // later offset of that line goes on from it (findings and symbols come in
  // the order of the text, and a minified file is one long line).
  mutable size_t m_lastLine = SIZE_MAX;
  mutable uint32_t m_lastOffset = 0;
  mutable uint32_t m_lastUnits = 0;
};
