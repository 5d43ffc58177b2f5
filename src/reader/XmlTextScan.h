// The byte classes the tag readers scan by, and the scan of a text to its
// end: for the reader's own files.
#pragma once

#include <stddef.h>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "XmlNameBytes.h"

inline bool isWhiteSpace(char c)
{
  // Bits 9, 10, 13 and 32: tab, line feed, carriage return, space.
  unsigned char u = (unsigned char)c;
  return u <= ' ' && ((0x100002600ull >> u) & 1) != 0;
}

inline bool isAlnum(char c)
{
  return xmlNameBytes.is[(unsigned char)c];
}

// The bytes that end or interrupt the scan of a text: NUL, line feed, '<'.
struct XmlTextStopTable
{
  bool is[256];
  constexpr XmlTextStopTable() : is()
  {
    is[0] = true;
    is[(unsigned char)'\n'] = true;
    is[(unsigned char)'<'] = true;
  }
};
inline constexpr XmlTextStopTable xmlTextStops{};

// The first byte from p (at most the text's NUL) on that ends or interrupts
// a text. Sixteen bytes at a time where the vector compare is at hand: the
// padding after the NUL holds the last load.
inline const char* findTextStop(const char* p)
{
#ifdef __SSE2__
  const __m128i lt = _mm_set1_epi8('<'), lf = _mm_set1_epi8('\n'), nul = _mm_setzero_si128();
  for (;; p += 16) {
    __m128i w = _mm_loadu_si128((const __m128i*)p);
    __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(w, lt), _mm_cmpeq_epi8(w, lf)), _mm_cmpeq_epi8(w, nul));
    int mask = _mm_movemask_epi8(hit);
    if (mask != 0) return p + __builtin_ctz((unsigned)mask);
  }
#else
  while (!xmlTextStops.is[(unsigned char)*p]) ++p;
  return p;
#endif
}
