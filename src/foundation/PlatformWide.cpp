/*
 * Plain forwarding; the const_cast restores the C result type where C++ overloads return const.
 */
#include "PlatformWide.h"

size_t wcslen_fixed(const wchar_t* s)
{
  return wcslen(s);
}

int wcsncmp_fixed(const wchar_t* s1, const wchar_t* s2, size_t n)
{
  return wcsncmp(s1, s2, n);
}

wchar_t* wcsstr_fixed(const wchar_t* haystack, const wchar_t* needle)
{
  return const_cast<wchar_t*>(wcsstr(haystack, needle));
}
