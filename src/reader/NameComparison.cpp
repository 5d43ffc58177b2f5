#include "NameComparison.h"

#include "AsciiCase.h"

// The name's length is learnt while comparing: a shorter name meets its NUL
// first, a longer one has none at slen. Field tables are scanned key by key,
// so most names differ at the first byte.
bool strnIsEqualLoop(const char* s, size_t slen, const char* name)
{
  for (size_t i = 0; i < slen; ++i) {
    if (name[i] == 0 || s[i] != name[i]) return false;
  }
  return name[slen] == 0;
}

bool strnnIsEqualIC(const char* s1, size_t s1len, const char* s2, size_t s2len)
{
  if (s1len != s2len) return false;
  return asciiEqualIgnoringCase(s1, s2, s1len);
}

bool strnIsEqualIC(const char* s, size_t slen, const char* name)
{
  for (size_t i = 0; i < slen; ++i) {
    unsigned char cs = (unsigned char)s[i], cn = (unsigned char)name[i];
    if (cn == 0) return false;
    if (cs != cn && asciiLower(cs) != asciiLower(cn)) return false;
  }
  return name[slen] == 0;
}
