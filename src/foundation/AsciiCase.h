// The one case fold of the program: only ASCII letters fold, whatever the
// locale says, so that a key matches the same names on every system. And
// the one white-space test of the markup.
#pragma once

#include <stddef.h>

#include <string>
#include <string_view>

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

// a and b are the same text but for A-Z case (how keys and rule names match).
inline bool asciiEqualIgnoringCase(std::string_view a, std::string_view b)
{
  return a.size() == b.size() && asciiEqualIgnoringCase(a.data(), b.data(), a.size());
}

// The text with A-Z in lower case: the key of a look-up that ignores case.
inline std::string asciiFolded(std::string_view text)
{
  std::string out(text);
  for (char& c : out) c = asciiLower(c);
  return out;
}

// The white space of XML, which the reader passes over between tags: space,
// tab, carriage return and line feed.
constexpr bool isXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// A blank of a line's indentation: space or tab.
constexpr bool isBlank(char c) { return c == ' ' || c == '\t'; }
