// Comparisons of a name read from the text (a tag, a key, a word: bytes with
// a length, no NUL) with another one or with a NUL-terminated name; the _IC
// forms fold ASCII case only.
#pragma once

#include <stddef.h>
#include <string.h>

// Inline: the skipping compares every closing tag with its opening one.
inline bool strnnIsEqual(const char* s1, size_t s1len, const char* s2, size_t s2len)
{
  if (s1len != s2len) return false;
  return strncmp(s1, s2, s1len) == 0;
}
bool strnIsEqualLoop(const char* s, size_t slen, const char* name);
// Most names compared are literals: their length is known where the call is
// inlined, and the comparison is one length test and a fixed-size compare.
inline bool strnIsEqual(const char* s, size_t slen, const char* name)
{
  if (__builtin_constant_p(__builtin_strlen(name))) {
    size_t n = __builtin_strlen(name);
    return slen == n && memcmp(s, name, n) == 0;
  }
  return strnIsEqualLoop(s, slen, name);
}
bool strnnIsEqualIC(const char* s1, size_t s1len, const char* s2, size_t s2len);
bool strnIsEqualIC(const char* s, size_t slen, const char* name);
