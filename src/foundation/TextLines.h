// The lines of a text and the columns of its offsets, as each surface counts
// them: one index over a buffer (it holds no copy), its line starts made when
// first asked for. Columns are in bytes or in UTF-16 code units; a UTF-16
// column goes on from the last one asked for on the same line, since places
// are asked for in the order of the text and a minified file is one line.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string_view>
#include <vector>

enum class LineBreaks : uint8_t
{
  LineFeed, // only a line feed ends a line: the reports' lines, as the reader counts them
  Any,      // a carriage return, a line feed, or the two together: the editors' protocol's lines
};

enum class ColumnUnit : uint8_t { Byte, Utf16 };

class TextLines
{
public:
  TextLines() = default;
  explicit TextLines(std::string_view text, LineBreaks breaks = LineBreaks::LineFeed) { reset(text, breaks); }

  void reset(std::string_view text, LineBreaks breaks = LineBreaks::LineFeed);
  // The same bytes at another address (their owner moved them): the index stays.
  void rebind(std::string_view sameText) { m_text = sameText; }
  // Keeps the index and forgets the text, which is about to go: lines and
  // byte columns are still told, a UTF-16 column is then the byte column.
  void forgetText();
  bool hasText() const { return m_text.data() != NULL; }
  std::string_view text() const { return m_text; }
  uint32_t size() const { return m_size; }

  size_t lineCount() const;
  // Lines are 0-based. The offset where the line starts, and where its
  // break starts (the text's end for the last line).
  uint32_t lineStart(size_t line) const;
  uint32_t lineEnd(size_t line) const;
  // The line that holds the offset (an offset past the end: the last); the
  // bytes of a line break belong to the line they end.
  size_t lineOf(uint32_t offset) const;

  // The 0-based column of the offset on its line. In UTF-16 units an offset
  // inside a UTF-8 sequence names the start of its character (never the
  // middle of a surrogate pair), and a byte that starts no valid sequence
  // counts as one unit. An offset inside a line break names its line's end.
  uint32_t column(uint32_t offset, ColumnUnit unit) const;
  // The offset of a 0-based line and column: a column past the line's end
  // names the end, a line past the last the text's end; a UTF-16 column
  // inside a surrogate pair names the start of its character.
  uint32_t offsetAt(size_t line, uint32_t column, ColumnUnit unit) const;

private:
  void index() const;
  // Walks the line's characters from its start (or the last point reached on
  // it) while they end at or before to and the units stay within units;
  // gives the offset reached and sets *counted to its units.
  uint32_t walkUtf16(size_t line, uint32_t to, uint32_t units, uint32_t* counted) const;

  std::string_view m_text;
  uint32_t m_size = 0;
  LineBreaks m_breaks = LineBreaks::LineFeed;
  mutable bool m_indexed = false;
  mutable std::vector<uint32_t> m_starts;
  // The last point a UTF-16 walk reached, at a character's start.
  mutable size_t m_walkLine = SIZE_MAX;
  mutable uint32_t m_walkOffset = 0;
  mutable uint32_t m_walkUnits = 0;
};
