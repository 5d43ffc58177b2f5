// The one case fold of the program: only ASCII letters fold, whatever the
// locale says, so that a key matches the same names on every system.
#pragma once

#include <stddef.h>

// The character type is kept: bytes, unsigned bytes and code points fold alike.
template <typename C> constexpr C asciiLower(C c)
{
  return c >= 'A' && c <= 'Z' ? (C)(c + ('a' - 'A')) : c;
}
template <typename C> constexpr C asciiUpper(C c)
{
  return c >= 'a' && c <= 'z' ? (C)(c - ('a' - 'A')) : c;
}

// The n bytes at a and at b are the same but for A-Z case.
inline bool asciiEqualIgnoringCase(const char* a, const char* b, size_t n)
{
  for (size_t i = 0; i < n; ++i) {
    unsigned char ca = (unsigned char)a[i], cb = (unsigned char)b[i];
    if (ca != cb && asciiLower(ca) != asciiLower(cb)) return false;
  }
  return true;
}
