/*
 * Builds strings from printf formats, and compares and searches UTF-8 text one code point at a
 * time. The printf engine hands its output in chunks to a callback, which finds the target string
 * through a context pointer. Appending grows the existing string directly, while a new UTF-8
 * string is first put together in a stack buffer and copied out at the end, or as soon as the
 * buffer is too small. The comparisons and the search rely on the end of a text decoding as 0.
 */
#include "XString.h"

#include "AsciiCase.h"
#include "printf_lite.h"

const XString8 NullXString8;
const XStringW NullXStringW;
static const XString16 NullXString16;
static const XString32 NullXString32;

void XString8::transmitS8Printf(const char* buf, unsigned int nbchar, void* context)
{
  ((XString8*)context)->appendRaw(buf, nbchar);
}

namespace {
struct FormattedAppend
{
  XString8* string;
  size_t length; // bytes before the NUL
  bool grownOnce;
};
}

void XString8::appendFormatted(const char* buf, unsigned int nbchar, void* context)
{
  FormattedAppend* append = (FormattedAppend*)context;
  size_t q = strnlen(buf, nbchar);
  if (q == 0) return;
  XString8* s = append->string;
  size_t want = append->length + q;
  // A text made of one chunk gets exactly its size, as every other append does.
  if (append->grownOnce && s->m_allocatedSize < want + 1 && want < 2 * s->m_allocatedSize) want = 2 * s->m_allocatedSize;
  // With 65 allocated, 64 in use and 10 to add after an earlier chunk, want has gone from 74 to
  // 130, so that many small chunks cost few reallocations.
  s->CheckSize(want, 0);
  append->grownOnce = true;
  memcpy(s->m_buffer + append->length, buf, q);
  append->length += q;
  s->m_buffer[append->length] = 0;
}

void XString8::vS8Catf(const char* format, va_list va)
{
  FormattedAppend append = { this, sizeInNativeChars(), false };
  vprintf_with_callback(format, va, appendFormatted, &append);
}

void XString8::S8Catf(const char* format, ...)
{
  va_list va;
  va_start(va, format);
  vS8Catf(format, va);
  va_end(va);
}

namespace {
// A text formatted into a buffer on the stack first: most texts fit, and then
// cost one allocation of their exact size instead of one per growth.
struct StagedFormat
{
  char stage[256];
  size_t staged;
  bool spilled; // past the stage: appended to the string as chunks come
  FormattedAppend append;
};
}

void XString8::appendStaged(const char* buf, unsigned int nbchar, void* context)
{
  StagedFormat* format = (StagedFormat*)context;
  // Each chunk up to its first NUL, as appendFormatted takes it.
  size_t q = strnlen(buf, nbchar);
  if (q == 0) return;
  if (!format->spilled) {
    if (format->staged + q <= sizeof format->stage) {
      memcpy(format->stage + format->staged, buf, q);
      format->staged += q;
      return;
    }
    // The staged bytes must reach the string before this chunk, and later chunks bypass the stage,
    // which keeps the text in order. With 250 bytes staged, a chunk of 10 does not fit in 256 and
    // causes the move.
    format->spilled = true;
    if (format->staged > 0) appendFormatted(format->stage, (unsigned int)format->staged, &format->append);
  }
  appendFormatted(buf, (unsigned int)q, &format->append);
}

// The formats nearly every message uses (text, %s, %.*s, %d, %%) written
// straight into the stage, the bytes the formatter would give: false, and
// nothing to keep, for any other directive or a text longer than the stage.
static bool formatSimply(const char* format, va_list va, StagedFormat* out)
{
  // The whole format is checked before an argument is read: %5d, %ld or a lone % at the end gives
  // false here.
  for (const char* f = strchr(format, '%'); f != NULL; f = strchr(f, '%')) {
    if (f[1] == 's' || f[1] == 'd' || f[1] == '%') f += 2;
    else if (f[1] == '.' && f[2] == '*' && f[3] == 's') f += 4;
    else return false;
  }
  char* o = out->stage;
  char* end = out->stage + sizeof out->stage;
  for (const char* f = format; *f != 0;) {
    const char* run = f;
    const char* directive = strchr(f, '%');
    f = directive != NULL ? directive : f + strlen(f);
    size_t n = (size_t)(f - run);
    if (n > (size_t)(end - o)) return false;
    memcpy(o, run, n);
    o += n;
    if (*f == 0) break;
    char c = f[1];
    if (c == '%') {
      if (o == end) return false;
      *o++ = '%';
      f += 2;
    } else if (c == 'd') {
      long long value = va_arg(va, int);
      // Negating as unsigned cannot overflow: INT_MIN gives 2147483648.
      unsigned long long magnitude = value < 0 ? 0ull - (unsigned long long)value : (unsigned long long)value;
      char digits[24];
      size_t k = 0;
      // Digits come out last first and are copied back in reverse; the do loop gives 0 its one
      // digit.
      do {
        digits[k++] = (char)('0' + magnitude % 10);
        magnitude /= 10;
      } while (magnitude != 0);
      if (k + (value < 0) > (size_t)(end - o)) return false;
      if (value < 0) *o++ = '-';
      while (k > 0) *o++ = digits[--k];
      f += 2;
    } else {
      int precision = -1;
      if (c == '.') {
        precision = va_arg(va, int);
        f += 4;
      } else {
        f += 2;
      }
      const char* text = va_arg(va, const char*);
      // The precision and the pointer are already taken and f has moved on, so skipping a NULL
      // text leaves the next directive its own argument.
      if (text == NULL) continue;
      // With a precision the text need not end in a NUL, as strnlen looks no further than that; a
      // negative one means no limit.
      n = precision < 0 ? strlen(text) : strnlen(text, (size_t)precision);
      if (n > (size_t)(end - o)) return false;
      memcpy(o, text, n);
      o += n;
    }
  }
  out->staged = (size_t)(o - out->stage);
  return true;
}

XString8 vS8Printf(const char* format, va_list va)
{
  XString8 s;
  StagedFormat staged;
  staged.staged = 0;
  staged.spilled = false;
  staged.append = { &s, 0, false };
  va_list simple;
  // formatSimply may use up arguments before it gives up, so it works on a copy and the formatter
  // can still start from the first.
  va_copy(simple, va);
  bool done = formatSimply(format, simple, &staged);
  va_end(simple);
  if (!done) {
    staged.staged = 0;
    vprintf_with_callback(format, va, XString8::appendStaged, &staged);
  }
  // The stage holds no NUL (each chunk went in up to its first), so its bytes
  // are copied without measuring them again.
  if (!staged.spilled) s.setRawPieces(staged.stage, staged.staged, NULL, 0, NULL, 0);
  return s;
}

XString8 S8Printf(const char* format, ...)
{
  va_list va;
  va_start(va, format);
  XString8 s = vS8Printf(format, va);
  va_end(va);
  return s;
}

void XStringW::transmitSPrintf(const wchar_t* buf, unsigned int nbchar, void* context)
{
  ((XStringW*)context)->appendRaw(buf, nbchar);
}

XStringW SWPrintf(const char* format, ...)
{
  XStringW s;
  va_list va;
  va_start(va, format);
  vwprintf_with_callback_timestamp(format, va, XStringW::transmitSPrintf, &s, NULL, 0);
  va_end(va);
  return s;
}

static inline char32_t fold(char32_t c, bool ignoreCase)
{
  return ignoreCase ? asciiLower(c) : c;
}

// NULL and empty are equal and come before any other text. Order is by code point value, and the
// end counts as 0, so ab comes before abc.
int XStringAbstract__compare(const char* a, const char* b, bool ignoreCase)
{
  if (a == NULL || *a == 0) return (b == NULL || *b == 0) ? 0 : -1;
  if (b == NULL || *b == 0) return 1;
  char32_t ca, cb;
  a = get_char32_from_utf8_string(a, &ca);
  b = get_char32_from_utf8_string(b, &cb);
  ca = fold(ca, ignoreCase);
  cb = fold(cb, ignoreCase);
  while (ca == cb && ca != 0) {
    a = get_char32_from_utf8_string(a, &ca);
    b = get_char32_from_utf8_string(b, &cb);
    ca = fold(ca, ignoreCase);
    cb = fold(cb, ignoreCase);
  }
  if (ca == cb) return 0;
  return ca > cb ? 1 : -1;
}

// n counts code points, not bytes. The first pair is decoded before the loop, hence i starts at 1:
// abcd and abxy with n = 2 compare equal.
int XStringAbstract__ncompare(const char* a, const char* b, size_t n, bool ignoreCase)
{
  if (n == 0) return 0;
  char32_t ca, cb;
  a = get_char32_from_utf8_string(a, &ca);
  b = get_char32_from_utf8_string(b, &cb);
  ca = fold(ca, ignoreCase);
  cb = fold(cb, ignoreCase);
  size_t i = 1;
  while (ca == cb && ca != 0 && i < n) {
    a = get_char32_from_utf8_string(a, &ca);
    b = get_char32_from_utf8_string(b, &cb);
    ca = fold(ca, ignoreCase);
    cb = fold(cb, ignoreCase);
    ++i;
  }
  if (ca == cb) return 0;
  return ca > cb ? 1 : -1;
}

// Tries the needle at each code point in turn. pos is only added to the result, so *text must
// already stand there. A match leaves *text at its start: bc in xabc with pos 0 returns 2. An
// empty needle matches at once; no match gives all ones.
uint64_t XStringAbstract__indexOf(const char** text, const char* needle, uint64_t pos, bool ignoreCase)
{
  uint64_t skipped = 0;
  for (;;) {
    const char* t = *text;
    const char* n = needle;
    char32_t ct, cn;
    for (;;) {
      const char* nextN = get_char32_from_utf8_string(n, &cn);
      if (cn == 0) return pos + skipped;
      const char* nextT = get_char32_from_utf8_string(t, &ct);
      if (ct == 0 || fold(ct, ignoreCase) != fold(cn, ignoreCase)) break;
      n = nextN;
      t = nextT;
    }
    char32_t c;
    *text = get_char32_from_utf8_string(*text, &c);
    if (c == 0) return ~(uint64_t)0;
    ++skipped;
  }
}
