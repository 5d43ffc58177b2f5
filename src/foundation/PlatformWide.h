// The C library's wide-string functions under names of their own, with the
// C signatures whatever overloads the C++ headers add.
#pragma once

#include <stddef.h>
#include <wchar.h>

size_t wcslen_fixed(const wchar_t* s);
int wcsncmp_fixed(const wchar_t* s1, const wchar_t* s2, size_t n);
wchar_t* wcsstr_fixed(const wchar_t* haystack, const wchar_t* needle);
