// Owned (or literal-sharing) strings of 8-, 16-, 32-bit and wide units.
// Text is copied, measured and compared character by character, so a malformed
// UTF-8 sequence ends whatever text is copied through these operations.
#pragma once

#include <stdarg.h>
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <wchar.h>

#include "unicode_conversions.h"
#include "panic.h"

// Whether the n bytes at s are all below 0x80. Bytes 1 to 0x7F decode and
// encode to themselves, so such a text (without a NUL) is its own UTF-8 copy.
inline bool isAllAscii(const char* s, size_t n)
{
  uint64_t bits = 0;
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t word;
    memcpy(&word, s + i, 8);
    bits |= word;
  }
  for (; i < n; ++i) bits |= (unsigned char)s[i];
  return (bits & 0x8080808080808080ull) == 0;
}

// Copies the n bytes at s to d when they are all from 1 to 0x7F (isAllAscii
// and no NUL), checked in the same pass; false otherwise, with d written up to
// where it found out. A word's bytes all are exactly when subtracting one
// from each borrows nowhere and sets no top bit. The last word overlaps the
// one before it rather than being copied byte by byte: s and d must not
// overlap.
template<class Word> inline bool copyNulFreeAsciiWord(char* d, const char* s)
{
  const Word ones = (Word)0x0101010101010101ull, tops = (Word)0x8080808080808080ull;
  Word word;
  memcpy(&word, s, sizeof word);
  if (((word - ones) | word) & tops) return false;
  memcpy(d, &word, sizeof word);
  return true;
}

inline bool copyNulFreeAscii(char* d, const char* s, size_t n)
{
  if (n >= 8) {
    for (size_t i = 0; i + 8 < n; i += 8) {
      if (!copyNulFreeAsciiWord<uint64_t>(d + i, s + i)) return false;
    }
    return copyNulFreeAsciiWord<uint64_t>(d + n - 8, s + n - 8);
  }
  if (n >= 4) return copyNulFreeAsciiWord<uint32_t>(d, s) && copyNulFreeAsciiWord<uint32_t>(d + n - 4, s + n - 4);
  for (size_t i = 0; i < n; ++i) {
    unsigned char c = (unsigned char)s[i];
    if (c == 0 || c >= 0x80) return false;
    d[i] = (char)c;
  }
  return true;
}

// Per-unit glue to the converters, so one template serves the four classes.
template<class T> struct XStringUnit;
// Units before the NUL, and before the NUL or the nth unit.
template<class T> inline size_t rawLength(const T* s) { size_t n = 0; while (s[n]) ++n; return n; }
template<class T> inline size_t rawLength(const T* s, size_t max) { size_t n = 0; while (n < max && s[n]) ++n; return n; }
template<> inline size_t rawLength<char>(const char* s) { return ::strlen(s); }
template<> inline size_t rawLength<char>(const char* s, size_t max) { return max == 0 ? 0 : ::strnlen(s, max); }
template<> struct XStringUnit<char> {
  static size_t size(const char* s) { return utf8_size_of_utf8_string(s); }
  static size_t sizeLen(const char* s, size_t n) { return utf8_size_of_utf8_string_len(s, n); }
  static size_t copy(char* d, size_t room, const char* s) { return utf8_string_from_utf8_string(d, room, s); }
  static size_t copyLen(char* d, size_t room, const char* s, size_t n) { return utf8_string_from_utf8_string_len(d, room, s, n); }
  static const char* getChar(const char* s, char32_t* c) { return get_char32_from_utf8_string(s, c); }
};
template<> struct XStringUnit<char16_t> {
  static size_t size(const char16_t* s) { return utf16_size_of_utf16_string(s); }
  static size_t sizeLen(const char16_t* s, size_t n) { return utf16_size_of_utf16_string_len(s, n); }
  static size_t copy(char16_t* d, size_t room, const char16_t* s) { return utf16_string_from_utf16_string(d, room, s); }
  static size_t copyLen(char16_t* d, size_t room, const char16_t* s, size_t n) { return utf16_string_from_utf16_string_len(d, room, s, n); }
  static const char16_t* getChar(const char16_t* s, char32_t* c) { return get_char32_from_utf16_string(s, c); }
};
template<> struct XStringUnit<char32_t> {
  static size_t size(const char32_t* s) { return utf32_size_of_utf32_string(s); }
  static size_t sizeLen(const char32_t* s, size_t n) { return utf32_size_of_utf32_string_len(s, n); }
  static size_t copy(char32_t* d, size_t room, const char32_t* s) { return utf32_string_from_utf32_string(d, room, s); }
  static size_t copyLen(char32_t* d, size_t room, const char32_t* s, size_t n) { return utf32_string_from_utf32_string_len(d, room, s, n); }
  static const char32_t* getChar(const char32_t* s, char32_t* c) { *c = *s; return *s ? s + 1 : s; }
};
template<> struct XStringUnit<wchar_t> {
  static size_t size(const wchar_t* s) { return wchar_size_of_wchar_string(s); }
  static size_t sizeLen(const wchar_t* s, size_t n) { return wchar_size_of_wchar_string_len(s, n); }
  static size_t copy(wchar_t* d, size_t room, const wchar_t* s) { return wchar_string_from_wchar_string(d, room, s); }
  static size_t copyLen(wchar_t* d, size_t room, const wchar_t* s, size_t n) { return wchar_string_from_wchar_string_len(d, room, s, n); }
  static const wchar_t* getChar(const wchar_t* s, char32_t* c) { *c = (char32_t)*s; return *s ? s + 1 : s; }
};

// GCC 12 loses track of a string leaving emptyText for its own buffer on some
// inlined paths and sizes the text at zero bytes; these warnings are false there.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wstringop-overread"
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#endif
template<class T, class ThisXStringClass>
class XStringAbstract
{
public:
  // The text of every empty string that owns no buffer.
  static constexpr T emptyText[1] = { 0 };

protected:
  const T* m_data;        // the text: m_buffer, or constant text shared
  T* m_buffer;            // the owned buffer; NULL when the text is shared
  size_t m_allocatedSize; // units of m_buffer, NUL included; 0 = text not owned

public:
  XStringAbstract() : m_data(emptyText), m_buffer(NULL), m_allocatedSize(0) {}
  XStringAbstract(const XStringAbstract& other) : m_data(emptyText), m_buffer(NULL), m_allocatedSize(0)
  {
    if (other.m_allocatedSize > 0) strcpy(other.m_data);
    else m_data = other.m_data;
  }
  ~XStringAbstract() { free(m_buffer); }

  XStringAbstract& operator=(const XStringAbstract& other)
  {
    if (this == &other) return *this;
    if (other.m_allocatedSize > 0 || m_allocatedSize > 0) strcpy(other.m_data);
    else m_data = other.m_data;
    return *this;
  }

  // Trades texts and buffers: a text handed on without a copy.
  void swap(XStringAbstract& other)
  {
    const T* data = m_data;
    T* buffer = m_buffer;
    size_t allocatedSize = m_allocatedSize;
    m_data = other.m_data;
    m_buffer = other.m_buffer;
    m_allocatedSize = other.m_allocatedSize;
    other.m_data = data;
    other.m_buffer = buffer;
    other.m_allocatedSize = allocatedSize;
  }

  const T* c_str() const { return m_data; }
  const T* s() const { return m_data; }
  size_t allocatedSize() const { return m_allocatedSize; }
  bool isEmpty() const { return m_data[0] == 0; }
  bool notEmpty() const { return m_data[0] != 0; }
  // Units before the NUL (bytes for XString8).
  size_t sizeInNativeChars() const { return rawLength(m_data); }
  size_t length() const { return sizeInNativeChars(); }

  // Sets the owned capacity to exactly n units.
  void Alloc(size_t n)
  {
    size_t previous = m_allocatedSize;
    T* p = (T*)realloc(m_buffer, n * sizeof(T));
    if (p == NULL) {
      panic("XStringAbstract::Alloc(%zu) : Xrealloc(%lu, %lu, %zd) returned NULL. System halted\n",
            n, 0ul, (unsigned long)(n * sizeof(T)), (ssize_t)(previous * sizeof(T)));
    }
    m_data = m_buffer = p;
    m_allocatedSize = n;
  }

  // Room for nNewSize units plus the NUL; true when it had to allocate.
  bool CheckSize(size_t nNewSize, size_t nGrowBy = 0)
  {
    if (m_allocatedSize >= nNewSize + 1) return false;
    if (m_allocatedSize > 0) {
      Alloc(nNewSize + nGrowBy + 1);
    } else {
      const T* current = m_data;
      size_t currentLen = 0;
      while (current[currentLen]) ++currentLen;
      size_t want = nNewSize + nGrowBy + 1;
      if (want < currentLen + 1) want = currentLen + 1;
      Alloc(want);
      memcpy(m_buffer, current, (currentLen + 1) * sizeof(T));
    }
    return true;
  }

  void setEmpty()
  {
    if (m_allocatedSize > 0) m_buffer[0] = 0;
    else m_data = emptyText;
  }

  void strcpy(const T* src)
  {
    if (src == NULL || *src == 0) { setEmpty(); return; }
    if constexpr (sizeof(T) == 1) {
      size_t n = rawLength(src);
      if (isAllAscii(src, n)) {
        CheckSize(n, 0);
        memmove(m_buffer, src, n);
        m_buffer[n] = 0;
        return;
      }
    }
    size_t k = XStringUnit<T>::size(src);
    if (k == 0) { setEmpty(); return; }
    CheckSize(k, 0);
    XStringUnit<T>::copy(m_buffer, k + 1, src);
    m_buffer[k] = 0;
  }

  // At most the first n characters of src.
  void strncpy(const T* src, size_t n)
  {
    if (src == NULL || *src == 0 || n == 0) { setEmpty(); return; }
    size_t k = XStringUnit<T>::sizeLen(src, n);
    if (k == 0) { setEmpty(); return; }
    CheckSize(k, 0);
    XStringUnit<T>::copyLen(m_buffer, k + 1, src, n);
    m_buffer[k] = 0;
  }

  // The characters that lie wholly within the first nUnits units of src, which
  // need not be NUL-terminated there (a slice of a larger text), copied as
  // every other copy is. All nUnits units must be readable, a NUL among them
  // included: they are read a word at a time. src lies outside this string.
  // Inline, as every value read comes here; the rest is out of line.
  __attribute__((always_inline)) void strsicpy(const T* src, size_t nUnits)
  {
    if (src == NULL || nUnits == 0 || *src == 0) { setEmpty(); return; }
    if constexpr (sizeof(T) == 1) {
      // Values are nearly all ASCII: checked while they are copied, rather
      // than checked first and copied after.
      CheckSize(nUnits, 0);
      if (copyNulFreeAscii(m_buffer, src, nUnits)) {
        m_buffer[nUnits] = 0;
        return;
      }
    }
    strsicpyByCharacter(src, nUnits);
  }

  __attribute__((noinline)) void strsicpyByCharacter(const T* src, size_t nUnits)
  {
    const T* end = src + nUnits;
    const T* p = src;
    size_t nChars = 0;
    while (p < end) {
      char32_t c;
      const T* next = XStringUnit<T>::getChar(p, &c);
      if (c == 0 || next > end) break;
      p = next;
      ++nChars;
    }
    strncpy(src, nChars);
  }

  void strcat(const T* src)
  {
    if (src == NULL || *src == 0) return;
    size_t q = XStringUnit<T>::size(src);
    if (q == 0) return;
    size_t p = sizeInNativeChars();
    CheckSize(p + q, 0);
    XStringUnit<T>::copy(m_buffer + p, q + 1, src);
    m_buffer[p + q] = 0;
  }

  void strcat(T c)
  {
    if (c == 0) return;
    size_t p = sizeInNativeChars();
    CheckSize(p + 1, 0);
    m_buffer[p] = c;
    m_buffer[p + 1] = 0;
  }

  void strncat(const T* src, size_t n)
  {
    if (src == NULL || *src == 0 || n == 0) return;
    size_t q = XStringUnit<T>::sizeLen(src, n);
    if (q == 0) return;
    size_t p = sizeInNativeChars();
    CheckSize(p + q, 0);
    XStringUnit<T>::copyLen(m_buffer + p, q + 1, src, n);
    m_buffer[p + q] = 0;
  }

  // Replaces the text with the units of three pieces as they are (no
  // decoding), in one growth at most; the caller vouches that they hold no NUL.
  void setRawPieces(const T* a, size_t na, const T* b, size_t nb, const T* c, size_t nc)
  {
    size_t n = na + nb + nc;
    if (n == 0) { setEmpty(); return; }
    CheckSize(n, 0);
    // An empty piece may come without text at all.
    if (na > 0) memcpy(m_buffer, a, na * sizeof(T));
    if (nb > 0) memcpy(m_buffer + na, b, nb * sizeof(T));
    if (nc > 0) memcpy(m_buffer + na + nb, c, nc * sizeof(T));
    m_buffer[n] = 0;
  }

  // Appends units as they are (no decoding), up to the first NUL among them.
  void appendRaw(const T* src, size_t nUnits)
  {
    size_t q = rawLength(src, nUnits);
    if (q == 0) return;
    size_t p = sizeInNativeChars();
    CheckSize(p + q, 0);
    memcpy(m_buffer + p, src, q * sizeof(T));
    m_buffer[p + q] = 0;
  }

  // Constant text that the string shares and never frees (a literal).
  void takeLiteral(const T* literal)
  {
    if (m_allocatedSize > 0) { strcpy(literal); return; }
    m_data = literal ? literal : emptyText;
  }
};

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

class XString8 : public XStringAbstract<char, XString8>
{
public:
  XString8() {}
  XString8(const XString8& other) = default;
  XString8& operator=(const XString8& other) = default;

  void S8Catf(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void vS8Catf(const char* format, va_list va);
  // Output callback of the formatter: appends exactly nbchar bytes (to the first NUL).
  static void transmitS8Printf(const char* buf, unsigned int nbchar, void* context);

private:
  // The same for S8Catf, which keeps the length at hand and, past the first
  // chunk, grows geometrically, so that a long text costs linear time.
  static void appendFormatted(const char* buf, unsigned int nbchar, void* context);

public:
  // S8Printf's: the first bytes gathered on the stack, then appendFormatted.
  static void appendStaged(const char* buf, unsigned int nbchar, void* context);
};

class XString16 : public XStringAbstract<char16_t, XString16> {};
class XString32 : public XStringAbstract<char32_t, XString32> {};

class XStringW : public XStringAbstract<wchar_t, XStringW>
{
public:
  static void transmitSPrintf(const wchar_t* buf, unsigned int nbchar, void* context);
};

// Non-owning view of constant text.
class LString8
{
  const char* m_text;
public:
  LString8(const char* text) : m_text(text) {}
  const char* c_str() const { return m_text; }
  const char* s() const { return m_text; }
  operator const char*() const { return m_text; }
};

XString8 S8Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
XString8 vS8Printf(const char* format, va_list va);
XStringW SWPrintf(const char* format, ...);

extern const XString8 NullXString8;
extern const XStringW NullXStringW;

// 0 when equal, 1 when a sorts after b, -1 before; only A-Z fold when asked.
int XStringAbstract__compare(const char* a, const char* b, bool ignoreCase);
int XStringAbstract__ncompare(const char* a, const char* b, size_t n, bool ignoreCase);
// Character index of the first occurrence of needle, counted from pos; ~0 when absent.
// *text is advanced while searching.
uint64_t XStringAbstract__indexOf(const char** text, const char* needle, uint64_t pos, bool ignoreCase);
