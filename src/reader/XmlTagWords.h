// Tags compared as one 64-bit word: up to eight bytes of the text against
// the word of a literal, the first byte in the lowest.
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <string.h>

// The eight bytes at p as one word, the first in the lowest byte.
inline uint64_t loadWord(const char* p)
{
  uint64_t w;
  memcpy(&w, p, 8);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
  w = __builtin_bswap64(w);
#endif
  return w;
}

// The word of a literal of at most eight bytes, as loadWord reads them.
template <size_t N> constexpr uint64_t tagWord(const char (&text)[N])
{
  static_assert(N >= 2 && N - 1 <= 8, "a tag word holds one to eight bytes");
  uint64_t w = 0;
  for (size_t i = 0; i + 1 < N; ++i) w |= (uint64_t)(unsigned char)text[i] << (8 * i);
  return w;
}

// The bytes of a word that a literal's word covers.
template <size_t N> constexpr uint64_t tagMask(const char (&)[N])
{
  static_assert(N >= 2 && N - 1 <= 8, "a tag word holds one to eight bytes");
  return N - 1 == 8 ? ~0ull : (1ull << (8 * (N - 1))) - 1;
}

// Whether the word w starts with the bytes of the literal.
template <size_t N> constexpr bool startsWithTag(uint64_t w, const char (&text)[N])
{
  return (w & tagMask(text)) == tagWord(text);
}
