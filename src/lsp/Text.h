// The protocol's units of a position: a document's lines and columns come
// from the foundation's line service (TextLines), with the protocol's line
// breaks (a carriage return, a line feed, or the two together).
#pragma once

#include <stdint.h>

#include "TextLines.h"

enum class PositionEncoding : uint8_t { Utf8, Utf16 };

inline ColumnUnit columnUnit(PositionEncoding encoding)
{
  return encoding == PositionEncoding::Utf8 ? ColumnUnit::Byte : ColumnUnit::Utf16;
}

struct Position
{
  uint32_t line = 0;      // 0-based
  uint32_t character = 0; // 0-based, in code units of the encoding
};
