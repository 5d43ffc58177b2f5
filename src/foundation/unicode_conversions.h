// Measuring, reading and converting NUL-terminated text between UTF-8 (char),
// UTF-16 (char16_t), UTF-32 (char32_t) and wide text (wchar_t: UTF-32 where it
// has 32 bits, UTF-16 where it has 16, as on Windows).
//
// Common rules:
// - A source ends at its terminator or at its first invalid sequence; nothing
//   after that point is read. A null source is an empty text.
// - Sizes and results count units of the destination, never a terminator.
//   `n` counts characters of the source; `dstSize` counts destination units,
//   the terminator included where one is written.
// - Nothing is written beyond dstSize units. A zero dstSize writes nothing.
// - <dst>_stringnn_from_*: converts whole characters while they fit; no terminator.
// - <dst>_string_from_*: as stringnn, then terminates. When the room was filled
//   the last unit written becomes the terminator (a multi-unit character may be
//   cut there; readers see an invalid sequence and stop).
// - <dst>_string_from_*_len: at most n characters in at most dstSize-1 units,
//   never cutting a character, then the terminator.
// - Within one encoding a size is the number of source units read; across
//   encodings it is the sum of the destination sizes of the characters.
#pragma once

#include <stddef.h>

// Single characters.

// Reads one character: returns the pointer after it and stores the code point,
// or stores 0 and returns p unmoved at the end of the text or on an invalid
// sequence (an over-long form of 0 included).
const char* get_char32_from_utf8_string(const char* p, char32_t* out);
// As above; an unpaired high surrogate is skipped (the pointer moves past it),
// an unpaired low one is not. Both end the text.
const char16_t* get_char32_from_utf16_string(const char16_t* p, char32_t* out);

// Code point of the character at index pos (from 0); 0 past the end or for null.
char32_t get_char32_from_utf8_string_at_pos(const char* s, size_t pos);
char32_t get_char32_from_utf16_string_at_pos(const char16_t* s, size_t pos);
char32_t get_char32_from_utf32_string_at_pos(const char32_t* s, size_t pos);
char32_t get_char32_from_wchar_string_at_pos(const wchar_t* s, size_t pos);

// Writes one code point when it fits whole in *room units, decreasing *room;
// when it does not fit nothing is written and *room becomes 0. Returns the
// pointer after what was written.
char* get_utf8_from_char32(char* dst, size_t* room, char32_t c);
char16_t* get_utf16_from_char32(char16_t* dst, size_t* room, char32_t c);
char32_t* get_utf32_from_char32(char32_t* dst, size_t* room, char32_t c);

// 0 for 0, then 1 to 4 bytes.
size_t utf8_size_of_utf32_char(char32_t c);
// 1 below 0x10000 (0 included), 2 otherwise.
size_t utf16_size_of_utf32_char(char32_t c);

// Reads one character, adds its UTF-8 size to *sum and returns the pointer after
// it; at the end nothing is added and the pointer is where reading left it.
const char32_t* utf8_size_of_utf32_char_ptr(const char32_t* p, size_t* sum);
const char16_t* utf8_size_of_utf16_char_ptr(const char16_t* p, size_t* sum);

// Above 0xFFFF the surrogate pair; otherwise *high = c and *low = 0.
void get_char16_from_char32(char32_t c, char16_t* high, char16_t* low);
// first when it is not a surrogate, the combined code point of a high/low pair,
// 0 otherwise.
char32_t get_char32_from_char16(char16_t first, char16_t second);

// Units before the terminator; 0 for null.
size_t length_of_wchar_string(const wchar_t* s);

// Strings. For every (destination, source) pair:
//   <dst>_size_of_<src>_string(s)                            units needed
//   <dst>_size_of_<src>_string_len(s, n)                     the same for the first n characters
//   <dst>_stringnn_from_<src>_string(dst, dstSize, s)        units written, no terminator
//   <dst>_string_from_<src>_string(dst, dstSize, s)          units written before the terminator
//   <dst>_string_from_<src>_string_len(dst, dstSize, s, n)   the same for at most n characters
//                                                            (not between utf32 and wchar)

// To utf8.
size_t utf8_size_of_utf8_string(const char* s);
size_t utf8_size_of_utf8_string_len(const char* s, size_t n);
size_t utf8_stringnn_from_utf8_string(char* dst, size_t dstSize, const char* s);
size_t utf8_string_from_utf8_string(char* dst, size_t dstSize, const char* s);
size_t utf8_string_from_utf8_string_len(char* dst, size_t dstSize, const char* s, size_t n);
size_t utf8_size_of_utf16_string(const char16_t* s);
size_t utf8_size_of_utf16_string_len(const char16_t* s, size_t n);
size_t utf8_stringnn_from_utf16_string(char* dst, size_t dstSize, const char16_t* s);
size_t utf8_string_from_utf16_string(char* dst, size_t dstSize, const char16_t* s);
size_t utf8_string_from_utf16_string_len(char* dst, size_t dstSize, const char16_t* s, size_t n);
size_t utf8_size_of_utf32_string(const char32_t* s);
size_t utf8_size_of_utf32_string_len(const char32_t* s, size_t n);
size_t utf8_stringnn_from_utf32_string(char* dst, size_t dstSize, const char32_t* s);
size_t utf8_string_from_utf32_string(char* dst, size_t dstSize, const char32_t* s);
size_t utf8_string_from_utf32_string_len(char* dst, size_t dstSize, const char32_t* s, size_t n);
size_t utf8_size_of_wchar_string(const wchar_t* s);
size_t utf8_size_of_wchar_string_len(const wchar_t* s, size_t n);
size_t utf8_stringnn_from_wchar_string(char* dst, size_t dstSize, const wchar_t* s);
size_t utf8_string_from_wchar_string(char* dst, size_t dstSize, const wchar_t* s);
size_t utf8_string_from_wchar_string_len(char* dst, size_t dstSize, const wchar_t* s, size_t n);

// To utf16.
size_t utf16_size_of_utf8_string(const char* s);
size_t utf16_size_of_utf8_string_len(const char* s, size_t n);
size_t utf16_stringnn_from_utf8_string(char16_t* dst, size_t dstSize, const char* s);
size_t utf16_string_from_utf8_string(char16_t* dst, size_t dstSize, const char* s);
size_t utf16_string_from_utf8_string_len(char16_t* dst, size_t dstSize, const char* s, size_t n);
size_t utf16_size_of_utf16_string(const char16_t* s);
size_t utf16_size_of_utf16_string_len(const char16_t* s, size_t n);
size_t utf16_stringnn_from_utf16_string(char16_t* dst, size_t dstSize, const char16_t* s);
size_t utf16_string_from_utf16_string(char16_t* dst, size_t dstSize, const char16_t* s);
size_t utf16_string_from_utf16_string_len(char16_t* dst, size_t dstSize, const char16_t* s, size_t n);
size_t utf16_size_of_utf32_string(const char32_t* s);
size_t utf16_size_of_utf32_string_len(const char32_t* s, size_t n);
size_t utf16_stringnn_from_utf32_string(char16_t* dst, size_t dstSize, const char32_t* s);
size_t utf16_string_from_utf32_string(char16_t* dst, size_t dstSize, const char32_t* s);
size_t utf16_string_from_utf32_string_len(char16_t* dst, size_t dstSize, const char32_t* s, size_t n);
size_t utf16_size_of_wchar_string(const wchar_t* s);
size_t utf16_size_of_wchar_string_len(const wchar_t* s, size_t n);
size_t utf16_stringnn_from_wchar_string(char16_t* dst, size_t dstSize, const wchar_t* s);
size_t utf16_string_from_wchar_string(char16_t* dst, size_t dstSize, const wchar_t* s);
size_t utf16_string_from_wchar_string_len(char16_t* dst, size_t dstSize, const wchar_t* s, size_t n);

// To utf32.
size_t utf32_size_of_utf8_string(const char* s);
size_t utf32_size_of_utf8_string_len(const char* s, size_t n);
size_t utf32_stringnn_from_utf8_string(char32_t* dst, size_t dstSize, const char* s);
size_t utf32_string_from_utf8_string(char32_t* dst, size_t dstSize, const char* s);
size_t utf32_string_from_utf8_string_len(char32_t* dst, size_t dstSize, const char* s, size_t n);
size_t utf32_size_of_utf16_string(const char16_t* s);
size_t utf32_size_of_utf16_string_len(const char16_t* s, size_t n);
size_t utf32_stringnn_from_utf16_string(char32_t* dst, size_t dstSize, const char16_t* s);
size_t utf32_string_from_utf16_string(char32_t* dst, size_t dstSize, const char16_t* s);
size_t utf32_string_from_utf16_string_len(char32_t* dst, size_t dstSize, const char16_t* s, size_t n);
size_t utf32_size_of_utf32_string(const char32_t* s);
size_t utf32_size_of_utf32_string_len(const char32_t* s, size_t n);
size_t utf32_stringnn_from_utf32_string(char32_t* dst, size_t dstSize, const char32_t* s);
size_t utf32_string_from_utf32_string(char32_t* dst, size_t dstSize, const char32_t* s);
size_t utf32_string_from_utf32_string_len(char32_t* dst, size_t dstSize, const char32_t* s, size_t n);
size_t utf32_size_of_wchar_string(const wchar_t* s);
size_t utf32_size_of_wchar_string_len(const wchar_t* s, size_t n);
size_t utf32_stringnn_from_wchar_string(char32_t* dst, size_t dstSize, const wchar_t* s);
size_t utf32_string_from_wchar_string(char32_t* dst, size_t dstSize, const wchar_t* s);

// To wchar.
size_t wchar_size_of_utf8_string(const char* s);
size_t wchar_size_of_utf8_string_len(const char* s, size_t n);
size_t wchar_stringnn_from_utf8_string(wchar_t* dst, size_t dstSize, const char* s);
size_t wchar_string_from_utf8_string(wchar_t* dst, size_t dstSize, const char* s);
size_t wchar_string_from_utf8_string_len(wchar_t* dst, size_t dstSize, const char* s, size_t n);
size_t wchar_size_of_utf16_string(const char16_t* s);
size_t wchar_size_of_utf16_string_len(const char16_t* s, size_t n);
size_t wchar_stringnn_from_utf16_string(wchar_t* dst, size_t dstSize, const char16_t* s);
size_t wchar_string_from_utf16_string(wchar_t* dst, size_t dstSize, const char16_t* s);
size_t wchar_string_from_utf16_string_len(wchar_t* dst, size_t dstSize, const char16_t* s, size_t n);
size_t wchar_size_of_utf32_string(const char32_t* s);
size_t wchar_size_of_utf32_string_len(const char32_t* s, size_t n);
size_t wchar_stringnn_from_utf32_string(wchar_t* dst, size_t dstSize, const char32_t* s);
size_t wchar_string_from_utf32_string(wchar_t* dst, size_t dstSize, const char32_t* s);
size_t wchar_size_of_wchar_string(const wchar_t* s);
size_t wchar_size_of_wchar_string_len(const wchar_t* s, size_t n);
size_t wchar_stringnn_from_wchar_string(wchar_t* dst, size_t dstSize, const wchar_t* s);
size_t wchar_string_from_wchar_string(wchar_t* dst, size_t dstSize, const wchar_t* s);
size_t wchar_string_from_wchar_string_len(wchar_t* dst, size_t dstSize, const wchar_t* s, size_t n);
