// The length of one valid UTF-8 sequence, strictly: no overlong form, no
// surrogate, nothing above U+10FFFF. The writers and the column conversions
// count a byte that starts none as one unit of its own.
#pragma once

#include <stddef.h>

// Length of the valid UTF-8 sequence at s[0..n), 0 when there is none.
inline size_t utf8SequenceLength(const unsigned char* s, size_t n)
{
  unsigned char c = s[0];
  if (c < 0x80) return 1;
  size_t length;
  unsigned char low = 0x80, high = 0xBF; // the allowed range of the second byte
  if (c >= 0xC2 && c <= 0xDF) length = 2;
  else if (c == 0xE0) length = 3, low = 0xA0;
  else if (c == 0xED) length = 3, high = 0x9F; // no surrogates
  else if (c >= 0xE1 && c <= 0xEF) length = 3;
  else if (c == 0xF0) length = 4, low = 0x90;
  else if (c >= 0xF1 && c <= 0xF3) length = 4;
  else if (c == 0xF4) length = 4, high = 0x8F;
  else return 0;
  if (n < length || s[1] < low || s[1] > high) return 0;
  for (size_t i = 2; i < length; ++i)
    if (s[i] < 0x80 || s[i] > 0xBF) return 0;
  return length;
}
