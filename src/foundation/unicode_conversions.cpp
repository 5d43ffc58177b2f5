/*
 * Converts text between UTF-8, UTF-16, UTF-32 and wide strings, measures the units a conversion
 * needs, and reads or writes single characters. Apart from ASCII bytes, which take a short cut, a
 * character goes through its code point: Codec<S>::read decodes it from the source, then
 * Codec<D>::size and put encode it for the target. The loops sizeOf and convert are built on that,
 * and most exported functions only fix the two types. Malformed input is not reported: it yields
 * code point 0 and ends the work as a terminator would. Sizes leave out the terminator, so a
 * caller measures, provides one unit more, then calls a terminating conversion.
 */
#include "unicode_conversions.h"

#include <type_traits>

// Wide text is UTF-32 where wchar_t has 32 bits and UTF-16 where it has 16
// (Windows).
static_assert(sizeof(wchar_t) == 4 || sizeof(wchar_t) == 2, "wide text is UTF-32 or UTF-16");

namespace {

// The largest size_t, passed as a character count to mean no limit. The loops still count it down,
// but the terminator or a full buffer stops them long before it could reach 0.
const size_t ALL = ~(size_t)0;

inline bool isContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// Per-encoding reading and writing. read() returns the pointer after the
// character and stores its code point, or stores 0 at the end of the text; it
// never looks at a unit past a terminator or past the unit that made the
// sequence invalid. size() and put() are only used for non-zero code points,
// except by the single-character writers, where 0 takes one unit.
template<class T> struct Codec;

template<> struct Codec<char>
{
  // The lead byte alone decides how many bytes are read, and the payload bits are then joined six
  // at a time. E2 82 AC gives (2 << 12) | (2 << 6) | 0x2C = 0x20AC and a pointer 3 bytes on. For a
  // broken sequence the result is 0 with p unmoved, which callers cannot tell from the end of the
  // text.
  static inline const char* read(const char* p, char32_t* out)
  {
    // Plain char may be signed, and then bytes from 0x80 up would be negative and pass the ASCII
    // test below. Reading them as unsigned avoids that.
    const unsigned char* s = (const unsigned char*)p;
    unsigned char b0 = s[0];
    if (b0 < 0x80) { *out = b0; return p + (b0 != 0); }
    // Each byte is looked at only after the one before it proved to be a
    // lead or continuation byte, so a NUL stops the reading where it is.
    if (!isContinuation(s[1])) { *out = 0; return p; }
    char32_t c;
    size_t len;
    // Three set top bits mean a sequence of three or four bytes, so anything less is handled here
    // as two bytes. The 0xF0 test further down separates three from four in the same way.
    if ((b0 & 0xE0) != 0xE0) {
      c = ((char32_t)(b0 & 0x1F) << 6) | (s[1] & 0x3F);
      len = 2;
    } else {
      if (!isContinuation(s[2])) { *out = 0; return p; }
      if ((b0 & 0xF0) != 0xF0) {
        c = ((char32_t)(b0 & 0x0F) << 12) | ((char32_t)(s[1] & 0x3F) << 6) | (s[2] & 0x3F);
        len = 3;
      } else {
        // Lead bytes from F8 up have no four-byte meaning and are refused before the fourth byte
        // is looked at.
        if ((b0 & 0xF8) != 0xF0 || !isContinuation(s[3])) { *out = 0; return p; }
        c = ((char32_t)(b0 & 0x07) << 18) | ((char32_t)(s[1] & 0x3F) << 12)
          | ((char32_t)(s[2] & 0x3F) << 6) | (s[3] & 0x3F);
        len = 4;
      }
    }
    // An over-long zero (C0 80 and the like) ends the text like a real NUL,
    // without being counted as read.
    *out = c;
    return c ? p + len : p;
  }
  // The limits follow the payload each length can hold: 7 bits in one byte, 11 in two, 16 in
  // three. 0x7FF therefore takes two bytes and 0x800 takes three.
  static inline size_t size(char32_t c) { return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4; }
  // The caller passes the value size(c) gave and has already checked that this many bytes fit;
  // nothing is checked here. For 0x20AC, need is 3 and the bytes are E2 82 AC.
  static inline void put(char* d, char32_t c, size_t need)
  {
    switch (need) {
      case 1:
        d[0] = (char)c;
        break;
      case 2:
        d[0] = (char)(0xC0 | (c >> 6));
        d[1] = (char)(0x80 | (c & 0x3F));
        break;
      case 3:
        d[0] = (char)(0xE0 | (c >> 12));
        d[1] = (char)(0x80 | ((c >> 6) & 0x3F));
        d[2] = (char)(0x80 | (c & 0x3F));
        break;
      default:
        // The mask keeps three bits, so the lead byte stays within F0 to F7 even for a value above
        // the Unicode range, which unchecked UTF-32 input can supply.
        d[0] = (char)(0xF0 | ((c >> 18) & 0x07));
        d[1] = (char)(0x80 | ((c >> 12) & 0x3F));
        d[2] = (char)(0x80 | ((c >> 6) & 0x3F));
        d[3] = (char)(0x80 | (c & 0x3F));
        break;
    }
  }
};

// A template because char16_t and a 16-bit wchar_t are distinct types, although their units are
// read and written alike.
template<class T> struct Codec16
{
  static inline const T* read(const T* p, char32_t* out)
  {
    char32_t u = (char16_t)p[0];
    if ((u & 0xF800) != 0xD800) { *out = u; return p + (u != 0); }
    if (u >= 0xDC00) { *out = 0; return p; }            // unpaired low: stays
    // The high unit is not 0, so p[1] is at worst the terminator. The constant below removes both
    // surrogate bases and adds 0x10000 in one step: (0xD800 << 10) + 0xDC00 - 0x10000 = 0x35FDC00.
    // For D83D DE00 that makes 0x360F400 + 0xDE00 - 0x35FDC00 = 0x1F600.
    char32_t v = (char16_t)p[1];
    if ((v & 0xFC00) != 0xDC00) { *out = 0; return p + 1; } // unpaired high: skipped
    *out = (u << 10) + v - 0x35FDC00;
    return p + 2;
  }
  static inline size_t size(char32_t c) { return c < 0x10000 ? 1 : 2; }
  static inline void put(T* d, char32_t c, size_t need)
  {
    if (need == 1) {
      d[0] = (T)c;
    } else {
      // Splits the 20 bits left after subtracting 0x10000 into two halves of ten. 0x1F600 leaves
      // 0xF600, whose upper part 0x3D gives D83D and whose lower part 0x200 gives DE00.
      d[0] = (T)(((c - 0x10000) >> 10) + 0xD800);
      d[1] = (T)(((c - 0x10000) & 0x3FF) | 0xDC00);
    }
  }
};
template<> struct Codec<char16_t> : Codec16<char16_t> {};

// UTF-32 and 32-bit wide text: every unit is a code point, unchecked; only 0
// ends.
template<class T> struct Codec32
{
  static inline const T* read(const T* p, char32_t* out)
  {
    *out = (char32_t)*p;
    return p + (*p != 0);
  }
  // One unit whatever the value, so in a 32-bit target the unit count equals the character count.
  static inline size_t size(char32_t) { return 1; }
  static inline void put(T* d, char32_t c, size_t) { d[0] = (T)c; }
};
template<> struct Codec<char32_t> : Codec32<char32_t> {};
// Chosen by the width of wchar_t at compile time, so the wide functions below need no platform
// tests of their own.
template<> struct Codec<wchar_t>
  : std::conditional<sizeof(wchar_t) == 2, Codec16<wchar_t>, Codec32<wchar_t>>::type {};

// 1 to 0x7F: one unit in every encoding, so UTF-8 sources skip decoding it.
inline bool isAscii(char b) { return (unsigned)(unsigned char)b - 1u < 0x7Fu; }

// Units of D needed for at most n characters of s. Within one encoding this is
// the source units read, up to where reading left the pointer.
template<class D, class S>
inline size_t sizeOf(const S* s, size_t n)
{
  // A null source measures as empty, in line with the conversions, which write no characters for
  // one.
  if (s == nullptr) return 0;
  char32_t c;
  if constexpr (std::is_same<D, S>::value) {
    const S* p = s;
    while (n != 0) {
      if constexpr (std::is_same<S, char>::value) {
        // A NUL fails isAscii, because 0 - 1u wraps to the largest unsigned value, so the
        // terminator is left for read() to find.
        if (isAscii(*p)) { ++p; --n; continue; }
      }
      p = Codec<S>::read(p, &c);
      if (c == 0) break;
      --n;
    }
    // A pointer difference can exceed what convert would write. The over-long pair C1 81 measures
    // 2 bytes, yet convert decodes it to 0x41 and writes one. An unpaired high surrogate is
    // counted too, since read() steps over it.
    return (size_t)(p - s);
  } else {
    // Between different encodings the target units are summed per character, and the one that ends
    // the loop adds nothing. With n = 2, the UTF-8 bytes of U+20AC followed by "uro" measure 2
    // units in UTF-16.
    size_t total = 0;
    while (n != 0) {
      if constexpr (std::is_same<S, char>::value) {
        if (isAscii(*s)) { ++s; ++total; --n; continue; }
      }
      s = Codec<S>::read(s, &c);
      if (c == 0) break;
      total += Codec<D>::size(c);
      --n;
    }
    return total;
  }
}

// Whole characters, at most n of them, into at most room units; no terminator.
template<class D, class S>
inline size_t convert(D* dst, size_t room, const S* src, size_t n)
{
  // The result counts units written to dst, not characters read, and does not say whether a full
  // buffer, the limit n or the end of the source stopped the loop.
  D* d = dst;
  char32_t c;
  while (room != 0 && n != 0) {
    if constexpr (std::is_same<S, char>::value) {
      if (isAscii(*src)) { *d++ = (D)*src++; --room; --n; continue; }
    }
    const S* next = Codec<S>::read(src, &c);
    if (c == 0) break;
    size_t need = Codec<D>::size(c);
    // Stops at the first character that does not fit rather than trying later, shorter ones, so
    // the output is always an unbroken beginning of the text. Some room may be left unused.
    if (need > room) break;
    Codec<D>::put(d, c, need);
    d += need;
    room -= need;
    src = next;
    --n;
  }
  return (size_t)(d - dst);
}

template<class D, class S>
inline size_t convertNoTerminator(D* dst, size_t dstSize, const S* src)
{
  // With no terminator written, the returned count is the only mark of where the output ends. A
  // null source leaves dst untouched.
  if (dstSize == 0 || dst == nullptr || src == nullptr) return 0;
  return convert(dst, dstSize, src, ALL);
}

// A filled room gives up its last unit to the terminator, even if that cuts a
// character; the cut shows up as an invalid sequence to later readers.
template<class D, class S>
inline size_t convertTerminated(D* dst, size_t dstSize, const S* src)
{
  if (dstSize == 0 || dst == nullptr) return 0;
  // A null source still produces an empty, terminated string. The whole buffer is offered to
  // convert, so a result equal to dstSize means no unit is left for the terminator.
  size_t written = src ? convert(dst, dstSize, src, ALL) : 0;
  if (written < dstSize) {
    dst[written] = 0;
    return written;
  }
  // Take "ab" and U+20AC in UTF-8. With dstSize 5 all 5 bytes are written, the last becomes NUL,
  // and 61 62 E2 82 remains with 4 returned. With dstSize 4 the third character never fitted, so
  // the branch above returns 2.
  dst[dstSize - 1] = 0;
  return dstSize - 1;
}

// Keeps the last unit for the terminator up front, so no character is cut.
template<class D, class S>
inline size_t convertTerminatedLen(D* dst, size_t dstSize, const S* src, size_t n)
{
  // This check must come first, since dstSize - 1 would wrap for 0. A dstSize of 1 leaves no room
  // for text and yields just the terminator.
  if (dstSize == 0 || dst == nullptr) return 0;
  size_t written = (src && n) ? convert(dst, dstSize - 1, src, n) : 0;
  dst[written] = 0;
  return written;
}

// Finds a character by walking from the start, because characters vary in length; calling it for
// successive positions repeats the walk each time. In "abc", pos 2 passes a and b and returns c. A
// position past the end gives 0, as does one behind a malformed sequence.
template<class T>
inline char32_t charAt(const T* s, size_t pos)
{
  if (s == nullptr) return 0;
  char32_t c;
  for (;;) {
    s = Codec<T>::read(s, &c);
    if (c == 0 || pos == 0) return c;
    --pos;
  }
}

template<class T>
inline T* putChar(T* dst, size_t* room, char32_t c)
{
  // Meant to be chained: the returned pointer and the reduced room go into the next call. Once
  // room is 0 further calls change nothing, so the caller can check once at the end. Passing c = 0
  // writes a terminator, which uses up one unit of room like any other.
  if (dst == nullptr || room == nullptr || *room == 0) return dst;
  size_t need = Codec<T>::size(c);
  // Without clearing the room, a later, shorter character could still fit and the output would
  // have a gap. With room 2 in UTF-8, U+20AC needs 3, so a following "a" is refused as well.
  if (need > *room) {
    *room = 0; // ends the conversion in progress
    return dst;
  }
  Codec<T>::put(dst, c, need);
  *room -= need;
  return dst + need;
}

// One step of a measuring loop run by the caller, who must set *sum beforehand, as it is added to
// and not reset. At the terminator neither the pointer nor the sum moves, while an unpaired high
// surrogate moves the pointer by one unit and adds nothing.
template<class T>
inline const T* addUtf8Size(const T* p, size_t* sum)
{
  if (p == nullptr) return p;
  char32_t c;
  const T* next = Codec<T>::read(p, &c);
  if (c != 0) *sum += Codec<char>::size(c);
  return next;
}

} // namespace

const char* get_char32_from_utf8_string(const char* p, char32_t* out)
{
  // Even for a null pointer *out is set, so a loop that tests the code point ends normally.
  if (p == nullptr) { *out = 0; return p; }
  return Codec<char>::read(p, out);
}

const char16_t* get_char32_from_utf16_string(const char16_t* p, char32_t* out)
{
  if (p == nullptr) { *out = 0; return p; }
  return Codec<char16_t>::read(p, out);
}

// In these four, pos counts characters, not bytes or units, and a null string gives 0.
char32_t get_char32_from_utf8_string_at_pos(const char* s, size_t pos) { return charAt(s, pos); }
char32_t get_char32_from_utf16_string_at_pos(const char16_t* s, size_t pos) { return charAt(s, pos); }
char32_t get_char32_from_utf32_string_at_pos(const char32_t* s, size_t pos) { return charAt(s, pos); }
char32_t get_char32_from_wchar_string_at_pos(const wchar_t* s, size_t pos) { return charAt(s, pos); }

// In these three, room is counted in units of the target encoding and is updated in place.
char* get_utf8_from_char32(char* dst, size_t* room, char32_t c) { return putChar(dst, room, c); }
char16_t* get_utf16_from_char32(char16_t* dst, size_t* room, char32_t c) { return putChar(dst, room, c); }
char32_t* get_utf32_from_char32(char32_t* dst, size_t* room, char32_t c) { return putChar(dst, room, c); }

// Zero counts as no bytes here, although get_utf8_from_char32 writes it as one byte and the UTF-16
// counterpart below returns 1 for it. A sum built from this function leaves out the terminator.
size_t utf8_size_of_utf32_char(char32_t c) { return c == 0 ? 0 : Codec<char>::size(c); }
size_t utf16_size_of_utf32_char(char32_t c) { return Codec<char16_t>::size(c); }

const char32_t* utf8_size_of_utf32_char_ptr(const char32_t* p, size_t* sum) { return addUtf8Size(p, sum); }
const char16_t* utf8_size_of_utf16_char_ptr(const char16_t* p, size_t* sum) { return addUtf8Size(p, sum); }

void get_char16_from_char32(char32_t c, char16_t* high, char16_t* low)
{
  // A low of 0 tells the caller that high stands alone. This is unambiguous, since the second half
  // of a pair is at least 0xDC00. Both pointers are written in either case, so neither may be
  // null.
  if (c > 0xFFFF) {
    *high = (char16_t)(((c - 0x10000) >> 10) + 0xD800);
    *low = (char16_t)(((c - 0x10000) & 0x3FF) | 0xDC00);
  } else {
    *high = (char16_t)c;
    *low = 0;
  }
}

// Reverses get_char16_from_char32. The second unit is ignored unless the first is a high
// surrogate, so it may be whatever follows in the text. A low surrogate in first, or a high one
// without its partner, gives 0.
char32_t get_char32_from_char16(char16_t first, char16_t second)
{
  char32_t u = first;
  if ((u & 0xF800) != 0xD800) return u;
  if (u < 0xDC00 && (second & 0xFC00) == 0xDC00) return (u << 10) + second - 0x35FDC00;
  return 0;
}

// Counts raw units up to the NUL without decoding. Where wchar_t has 16 bits a surrogate pair
// counts as 2, and an unpaired surrogate does not end the count as it would in
// wchar_size_of_wchar_string.
size_t length_of_wchar_string(const wchar_t* s)
{
  if (s == nullptr) return 0;
  const wchar_t* p = s;
  while (*p) ++p;
  return (size_t)(p - s);
}

// To utf8.
size_t utf8_size_of_utf8_string(const char* s) { return sizeOf<char>(s, ALL); }
// In the _len functions n limits the characters taken from the source, not its bytes or units,
// while dstSize and the results are in target units. A terminator before the nth character still
// ends the text.
size_t utf8_size_of_utf8_string_len(const char* s, size_t n) { return sizeOf<char>(s, n); }
size_t utf8_stringnn_from_utf8_string(char* dst, size_t dstSize, const char* s) { return convertNoTerminator(dst, dstSize, s); }
size_t utf8_string_from_utf8_string(char* dst, size_t dstSize, const char* s) { return convertTerminated(dst, dstSize, s); }
// Unlike the version without _len, this one does not cut a character when the buffer is too small;
// it leaves the whole character out.
size_t utf8_string_from_utf8_string_len(char* dst, size_t dstSize, const char* s, size_t n) { return convertTerminatedLen(dst, dstSize, s, n); }
size_t utf8_size_of_utf16_string(const char16_t* s) { return sizeOf<char>(s, ALL); }
size_t utf8_size_of_utf16_string_len(const char16_t* s, size_t n) { return sizeOf<char>(s, n); }
size_t utf8_stringnn_from_utf16_string(char* dst, size_t dstSize, const char16_t* s) { return convertNoTerminator(dst, dstSize, s); }
size_t utf8_string_from_utf16_string(char* dst, size_t dstSize, const char16_t* s) { return convertTerminated(dst, dstSize, s); }
size_t utf8_string_from_utf16_string_len(char* dst, size_t dstSize, const char16_t* s, size_t n) { return convertTerminatedLen(dst, dstSize, s, n); }
size_t utf8_size_of_utf32_string(const char32_t* s) { return sizeOf<char>(s, ALL); }
size_t utf8_size_of_utf32_string_len(const char32_t* s, size_t n) { return sizeOf<char>(s, n); }
size_t utf8_stringnn_from_utf32_string(char* dst, size_t dstSize, const char32_t* s) { return convertNoTerminator(dst, dstSize, s); }
size_t utf8_string_from_utf32_string(char* dst, size_t dstSize, const char32_t* s) { return convertTerminated(dst, dstSize, s); }
size_t utf8_string_from_utf32_string_len(char* dst, size_t dstSize, const char32_t* s, size_t n) { return convertTerminatedLen(dst, dstSize, s, n); }
size_t utf8_size_of_wchar_string(const wchar_t* s) { return sizeOf<char>(s, ALL); }
size_t utf8_size_of_wchar_string_len(const wchar_t* s, size_t n) { return sizeOf<char>(s, n); }
size_t utf8_stringnn_from_wchar_string(char* dst, size_t dstSize, const wchar_t* s) { return convertNoTerminator(dst, dstSize, s); }
size_t utf8_string_from_wchar_string(char* dst, size_t dstSize, const wchar_t* s) { return convertTerminated(dst, dstSize, s); }
size_t utf8_string_from_wchar_string_len(char* dst, size_t dstSize, const wchar_t* s, size_t n) { return convertTerminatedLen(dst, dstSize, s, n); }

// To utf16.
size_t utf16_size_of_utf8_string(const char* s) { return sizeOf<char16_t>(s, ALL); }
// A four-byte UTF-8 sequence becomes a surrogate pair: "a" and U+1F600 take 5 bytes in UTF-8 and
// measure 3 units here.
size_t utf16_size_of_utf8_string_len(const char* s, size_t n) { return sizeOf<char16_t>(s, n); }
size_t utf16_stringnn_from_utf8_string(char16_t* dst, size_t dstSize, const char* s) { return convertNoTerminator(dst, dstSize, s); }
size_t utf16_string_from_utf8_string(char16_t* dst, size_t dstSize, const char* s) { return convertTerminated(dst, dstSize, s); }
size_t utf16_string_from_utf8_string_len(char16_t* dst, size_t dstSize, const char* s, size_t n) { return convertTerminatedLen(dst, dstSize, s, n); }
size_t utf16_size_of_utf16_string(const char16_t* s) { return sizeOf<char16_t>(s, ALL); }
size_t utf16_size_of_utf16_string_len(const char16_t* s, size_t n) { return sizeOf<char16_t>(s, n); }
size_t utf16_stringnn_from_utf16_string(char16_t* dst, size_t dstSize, const char16_t* s) { return convertNoTerminator(dst, dstSize, s); }
// Truncation can split a pair. "a" and U+1F600 fill a buffer of 3, the low half gives way to the
// terminator, and D83D is left at the end with 2 returned. The _len version below would return 1
// and keep only the "a".
size_t utf16_string_from_utf16_string(char16_t* dst, size_t dstSize, const char16_t* s) { return convertTerminated(dst, dstSize, s); }
size_t utf16_string_from_utf16_string_len(char16_t* dst, size_t dstSize, const char16_t* s, size_t n) { return convertTerminatedLen(dst, dstSize, s, n); }
size_t utf16_size_of_utf32_string(const char32_t* s) { return sizeOf<char16_t>(s, ALL); }
size_t utf16_size_of_utf32_string_len(const char32_t* s, size_t n) { return sizeOf<char16_t>(s, n); }
size_t utf16_stringnn_from_utf32_string(char16_t* dst, size_t dstSize, const char32_t* s) { return convertNoTerminator(dst, dstSize, s); }
size_t utf16_string_from_utf32_string(char16_t* dst, size_t dstSize, const char32_t* s) { return convertTerminated(dst, dstSize, s); }
size_t utf16_string_from_utf32_string_len(char16_t* dst, size_t dstSize, const char32_t* s, size_t n) { return convertTerminatedLen(dst, dstSize, s, n); }
size_t utf16_size_of_wchar_string(const wchar_t* s) { return sizeOf<char16_t>(s, ALL); }
size_t utf16_size_of_wchar_string_len(const wchar_t* s, size_t n) { return sizeOf<char16_t>(s, n); }
size_t utf16_stringnn_from_wchar_string(char16_t* dst, size_t dstSize, const wchar_t* s) { return convertNoTerminator(dst, dstSize, s); }
size_t utf16_string_from_wchar_string(char16_t* dst, size_t dstSize, const wchar_t* s) { return convertTerminated(dst, dstSize, s); }
size_t utf16_string_from_wchar_string_len(char16_t* dst, size_t dstSize, const wchar_t* s, size_t n) { return convertTerminatedLen(dst, dstSize, s, n); }

// To utf32.
size_t utf32_size_of_utf8_string(const char* s) { return sizeOf<char32_t>(s, ALL); }
size_t utf32_size_of_utf8_string_len(const char* s, size_t n) { return sizeOf<char32_t>(s, n); }
size_t utf32_stringnn_from_utf8_string(char32_t* dst, size_t dstSize, const char* s) { return convertNoTerminator(dst, dstSize, s); }
// With one unit per character, truncation into UTF-32 drops whole characters: "abcd" into 4 units
// keeps "abc" and returns 3.
size_t utf32_string_from_utf8_string(char32_t* dst, size_t dstSize, const char* s) { return convertTerminated(dst, dstSize, s); }
size_t utf32_string_from_utf8_string_len(char32_t* dst, size_t dstSize, const char* s, size_t n) { return convertTerminatedLen(dst, dstSize, s, n); }
size_t utf32_size_of_utf16_string(const char16_t* s) { return sizeOf<char32_t>(s, ALL); }
size_t utf32_size_of_utf16_string_len(const char16_t* s, size_t n) { return sizeOf<char32_t>(s, n); }
size_t utf32_stringnn_from_utf16_string(char32_t* dst, size_t dstSize, const char16_t* s) { return convertNoTerminator(dst, dstSize, s); }
size_t utf32_string_from_utf16_string(char32_t* dst, size_t dstSize, const char16_t* s) { return convertTerminated(dst, dstSize, s); }
size_t utf32_string_from_utf16_string_len(char32_t* dst, size_t dstSize, const char16_t* s, size_t n) { return convertTerminatedLen(dst, dstSize, s, n); }
size_t utf32_size_of_utf32_string(const char32_t* s) { return sizeOf<char32_t>(s, ALL); }
size_t utf32_size_of_utf32_string_len(const char32_t* s, size_t n) { return sizeOf<char32_t>(s, n); }
size_t utf32_stringnn_from_utf32_string(char32_t* dst, size_t dstSize, const char32_t* s) { return convertNoTerminator(dst, dstSize, s); }
size_t utf32_string_from_utf32_string(char32_t* dst, size_t dstSize, const char32_t* s) { return convertTerminated(dst, dstSize, s); }
size_t utf32_string_from_utf32_string_len(char32_t* dst, size_t dstSize, const char32_t* s, size_t n) { return convertTerminatedLen(dst, dstSize, s, n); }
size_t utf32_size_of_wchar_string(const wchar_t* s) { return sizeOf<char32_t>(s, ALL); }
size_t utf32_size_of_wchar_string_len(const wchar_t* s, size_t n) { return sizeOf<char32_t>(s, n); }
size_t utf32_stringnn_from_wchar_string(char32_t* dst, size_t dstSize, const wchar_t* s) { return convertNoTerminator(dst, dstSize, s); }
size_t utf32_string_from_wchar_string(char32_t* dst, size_t dstSize, const wchar_t* s) { return convertTerminated(dst, dstSize, s); }

// To wchar.
size_t wchar_size_of_utf8_string(const char* s) { return sizeOf<wchar_t>(s, ALL); }
// The result depends on the platform for characters above 0xFFFF: U+1F600 measures 1 where wchar_t
// has 32 bits and 2 where it has 16, so sizes should not be carried from one to the other.
size_t wchar_size_of_utf8_string_len(const char* s, size_t n) { return sizeOf<wchar_t>(s, n); }
size_t wchar_stringnn_from_utf8_string(wchar_t* dst, size_t dstSize, const char* s) { return convertNoTerminator(dst, dstSize, s); }
size_t wchar_string_from_utf8_string(wchar_t* dst, size_t dstSize, const char* s) { return convertTerminated(dst, dstSize, s); }
size_t wchar_string_from_utf8_string_len(wchar_t* dst, size_t dstSize, const char* s, size_t n) { return convertTerminatedLen(dst, dstSize, s, n); }
size_t wchar_size_of_utf16_string(const char16_t* s) { return sizeOf<wchar_t>(s, ALL); }
size_t wchar_size_of_utf16_string_len(const char16_t* s, size_t n) { return sizeOf<wchar_t>(s, n); }
size_t wchar_stringnn_from_utf16_string(wchar_t* dst, size_t dstSize, const char16_t* s) { return convertNoTerminator(dst, dstSize, s); }
size_t wchar_string_from_utf16_string(wchar_t* dst, size_t dstSize, const char16_t* s) { return convertTerminated(dst, dstSize, s); }
size_t wchar_string_from_utf16_string_len(wchar_t* dst, size_t dstSize, const char16_t* s, size_t n) { return convertTerminatedLen(dst, dstSize, s, n); }
size_t wchar_size_of_utf32_string(const char32_t* s) { return sizeOf<wchar_t>(s, ALL); }
size_t wchar_size_of_utf32_string_len(const char32_t* s, size_t n) { return sizeOf<wchar_t>(s, n); }
size_t wchar_stringnn_from_utf32_string(wchar_t* dst, size_t dstSize, const char32_t* s) { return convertNoTerminator(dst, dstSize, s); }
size_t wchar_string_from_utf32_string(wchar_t* dst, size_t dstSize, const char32_t* s) { return convertTerminated(dst, dstSize, s); }
size_t wchar_size_of_wchar_string(const wchar_t* s) { return sizeOf<wchar_t>(s, ALL); }
// With 32-bit wchar_t this is the smaller of n and the string length; with 16-bit units a pair
// uses up one of n but adds 2 to the result.
size_t wchar_size_of_wchar_string_len(const wchar_t* s, size_t n) { return sizeOf<wchar_t>(s, n); }
size_t wchar_stringnn_from_wchar_string(wchar_t* dst, size_t dstSize, const wchar_t* s) { return convertNoTerminator(dst, dstSize, s); }
size_t wchar_string_from_wchar_string(wchar_t* dst, size_t dstSize, const wchar_t* s) { return convertTerminated(dst, dstSize, s); }
size_t wchar_string_from_wchar_string_len(wchar_t* dst, size_t dstSize, const wchar_t* s, size_t n) { return convertTerminatedLen(dst, dstSize, s, n); }
