// Formatting straight into a std::string, byte for byte as S8Printf formats:
// for a writer that makes a message's text where it writes it.
#pragma once

#include <stdarg.h>
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <string>
#include <type_traits>

// Appends what S8Printf(format, ...) gives, through the same engine.
void appendPrintf(std::string& out, const char* format, ...);
void vAppendPrintf(std::string& out, const char* format, va_list va);

// A format split once into its literal runs and its conversions.
struct PreparedFormat
{
  enum Conversion : uint8_t { None, Text, SizedText, Int, Char, LongLong, UnsignedLongLong };
  static constexpr size_t maxRuns = 12;
  const char* format;
  // Only the conversions above, in at most maxRuns runs: else the engine
  // writes it all.
  bool plain;
  uint8_t count; // runs, each followed by its conversion (None after the last)
  uint16_t start[maxRuns];
  uint16_t length[maxRuns];
  Conversion conversion[maxRuns];
};

constexpr PreparedFormat prepareFormat(const char* format)
{
  PreparedFormat prepared = {};
  prepared.format = format;
  prepared.plain = true;
  size_t runStart = 0;
  for (size_t i = 0;; ++i) {
    char c = format[i];
    if (c != 0 && c != '%') continue;
    PreparedFormat::Conversion conversion = PreparedFormat::None;
    size_t next = i;
    if (c == '%') {
      const char* f = format + i + 1;
      if (f[0] == '%') next = i + 2; // the run ends with the first '%'
      else if (f[0] == 's') conversion = PreparedFormat::Text, next = i + 2;
      else if (f[0] == '.' && f[1] == '*' && f[2] == 's') conversion = PreparedFormat::SizedText, next = i + 4;
      else if (f[0] == 'd') conversion = PreparedFormat::Int, next = i + 2;
      else if (f[0] == 'c') conversion = PreparedFormat::Char, next = i + 2;
      else if (f[0] == 'l' && f[1] == 'l' && f[2] == 'd') conversion = PreparedFormat::LongLong, next = i + 4;
      else if (f[0] == 'l' && f[1] == 'l' && f[2] == 'u') conversion = PreparedFormat::UnsignedLongLong, next = i + 4;
      else return prepared.plain = false, prepared;
    }
    if (prepared.count == PreparedFormat::maxRuns || i >= UINT16_MAX) return prepared.plain = false, prepared;
    prepared.start[prepared.count] = (uint16_t)runStart;
    prepared.length[prepared.count] = (uint16_t)(i - runStart + (c == '%' && format[i + 1] == '%' ? 1 : 0));
    prepared.conversion[prepared.count++] = conversion;
    if (c == 0) return prepared;
    runStart = next;
    i = next - 1;
  }
}

namespace printfDetail {

// n bytes, most often a few: copied by words that may overlap, without a call.
__attribute__((always_inline)) inline void copyBytes(char* to, const char* from, size_t n)
{
  if (n > 16) {
    memcpy(to, from, n);
  } else if (n >= 8) {
    uint64_t a, b;
    memcpy(&a, from, 8);
    memcpy(&b, from + n - 8, 8);
    memcpy(to, &a, 8);
    memcpy(to + n - 8, &b, 8);
  } else if (n >= 4) {
    uint32_t a, b;
    memcpy(&a, from, 4);
    memcpy(&b, from + n - 4, 4);
    memcpy(to, &a, 4);
    memcpy(to + n - 4, &b, 4);
  } else if (n > 0) {
    to[0] = from[0];
    to[n / 2] = from[n / 2];
    to[n - 1] = from[n - 1];
  }
}

// The digits of a number (and its '-') ending at end; returns where they
// start. Two digits a division, in 32 bits when the number fits.
char* decimalBefore64(char* end, unsigned long long magnitude, bool negative);
extern const char decimalPairs[201];
__attribute__((always_inline)) inline char* decimalBefore(char* end, unsigned long long magnitude, bool negative)
{
  if (magnitude > UINT32_MAX) return decimalBefore64(end, magnitude, negative);
  uint32_t v = (uint32_t)magnitude;
  char* p = end;
  while (v >= 100) {
    unsigned pair = (v % 100) * 2;
    v /= 100;
    p -= 2;
    memcpy(p, decimalPairs + pair, 2);
  }
  if (v >= 10) {
    p -= 2;
    memcpy(p, decimalPairs + v * 2, 2);
  } else {
    *--p = (char)('0' + v);
  }
  if (negative) *--p = '-';
  return p;
}

} // namespace printfDetail

// A text whose printed bytes are known, so that they are not counted again:
// length bytes, none of them NUL, then a NUL where it stands for a %s; for
// the text of a %.*s, length is what that precision prints of it.
struct KnownText
{
  const char* bytes;
  size_t length;
};

// Bytes gathered in a buffer of its own and appended to a string some
// kilobytes at a time: a report is lines of a few dozen bytes, each of which
// would otherwise grow the string.
class TextSink
{
public:
  explicit TextSink(std::string& out) : m_out(out) {}
  TextSink(const TextSink&) = delete;
  TextSink& operator=(const TextSink&) = delete;
  ~TextSink() { flush(); }

  __attribute__((always_inline)) void put(const char* s, size_t n)
  {
    if (n > sizeof m_bytes - m_used) {
      flush();
      if (n > sizeof m_bytes) {
        m_out.append(s, n);
        return;
      }
    }
    printfDetail::copyBytes(m_bytes + m_used, s, n);
    m_used += n;
  }
  __attribute__((always_inline)) void put(KnownText text)
  {
    if (text.bytes != NULL) put(text.bytes, text.length);
  }
  void put(char c)
  {
    if (m_used == sizeof m_bytes) flush();
    m_bytes[m_used++] = c;
  }
  void putNumber(unsigned long long magnitude, bool negative)
  {
    if (sizeof m_bytes - m_used < 21) flush();
    // Written in place, back from the end its digit count gives.
    size_t length = (size_t)negative + 1;
    if (magnitude <= UINT32_MAX) {
      for (uint32_t rest = (uint32_t)magnitude; rest >= 10; rest /= 10) ++length;
    } else {
      for (unsigned long long rest = magnitude; rest >= 10; rest /= 10) ++length;
    }
    char* end = m_bytes + m_used + length;
    printfDetail::decimalBefore(end, magnitude, negative);
    m_used += length;
  }
  // The magnitude in unsigned arithmetic, so that the smallest value prints.
  void putSigned(long long v) { putNumber(v < 0 ? 0ull - (unsigned long long)v : (unsigned long long)v, v < 0); }

  // The bytes the string holds with those that wait here.
  size_t size() const { return m_out.size() + m_used; }
  void flush()
  {
    if (m_used > 0) m_out.append(m_bytes, m_used);
    m_used = 0;
  }
  // The bytes from mark (a size()) on go, wherever they are.
  void rewind(size_t mark)
  {
    if (mark >= m_out.size()) {
      m_used = mark - m_out.size();
    } else {
      m_out.resize(mark);
      m_used = 0;
    }
  }

private:
  std::string& m_out;
  size_t m_used = 0;
  char m_bytes[4096];
};

// appendPrintf into a sink.
void sinkPrintf(TextSink& sink, const char* format, ...);

namespace printfDetail {

// What the engine takes for an argument: a known text's bytes.
inline const char* engineArgument(KnownText text) { return text.bytes; }
template <typename T> T engineArgument(T value) { return value; }

template <typename Format, size_t I, typename... Args> bool putRun(TextSink& stage, Args... args);
template <typename Format, size_t I, typename Text, typename... Rest>
bool putSized(TextSink& stage, int precision, Text text, Rest... rest);

// Conversion I of the format, from the first argument or two; false for the
// one thing the engine alone writes as it does, a %c of NUL (its chunk ends there).
template <typename Format, size_t I, typename First, typename... Rest>
bool putConversion(TextSink& stage, First first, Rest... rest)
{
  constexpr PreparedFormat::Conversion conversion = Format::value.conversion[I];
  if constexpr (conversion == PreparedFormat::SizedText) {
    static_assert(std::is_same<First, int>::value, "%.*s takes an int first");
    return putSized<Format, I>(stage, first, rest...);
  } else {
    if constexpr (conversion == PreparedFormat::Text && std::is_same<First, KnownText>::value) {
      stage.put(first);
    } else if constexpr (conversion == PreparedFormat::Text) {
      static_assert(std::is_convertible<First, const char*>::value, "%s takes a text");
      const char* s = first;
      if (s != NULL) stage.put(s, strlen(s));
    } else if constexpr (conversion == PreparedFormat::Int) {
      static_assert(std::is_same<First, int>::value || std::is_same<First, char>::value, "%d takes an int");
      stage.putSigned((int)first);
    } else if constexpr (conversion == PreparedFormat::Char) {
      static_assert(std::is_same<First, int>::value || std::is_same<First, char>::value, "%c takes an int");
      unsigned char c = (unsigned char)first;
      if (c == 0) return false;
      stage.put((char)c);
    } else if constexpr (conversion == PreparedFormat::LongLong) {
      static_assert(std::is_same<First, long long>::value, "%lld takes a long long");
      stage.putSigned(first);
    } else {
      static_assert(std::is_same<First, unsigned long long>::value, "%llu takes an unsigned long long");
      stage.putNumber(first, false);
    }
    return putRun<Format, I + 1>(stage, rest...);
  }
}

template <typename Format, size_t I, typename Text, typename... Rest>
bool putSized(TextSink& stage, int precision, Text text, Rest... rest)
{
  if constexpr (std::is_same<Text, KnownText>::value) {
    (void)precision;
    stage.put(text);
  } else {
    static_assert(std::is_convertible<Text, const char*>::value, "%.*s takes a text after its length");
    const char* s = text;
    if (s != NULL) stage.put(s, precision < 0 ? strlen(s) : strnlen(s, (size_t)precision));
  }
  return putRun<Format, I + 1>(stage, rest...);
}

// Run I, of a length known here, then its conversion.
template <typename Format, size_t I, typename... Args> bool putRun(TextSink& stage, Args... args)
{
  constexpr const PreparedFormat& format = Format::value;
  constexpr size_t length = format.length[I];
  if constexpr (length > 0) stage.put(format.format + format.start[I], length);
  if constexpr (format.conversion[I] == PreparedFormat::None) {
    if constexpr (I + 1 < format.count) {
      return putRun<Format, I + 1>(stage, args...);
    } else {
      static_assert(sizeof...(Args) == 0, "more arguments than the format takes");
      return true;
    }
  } else {
    return putConversion<Format, I>(stage, args...);
  }
}

} // namespace printfDetail

// appendPrintf(out, Format::value.format, args...), the same bytes, from a
// formatter made for that format where it is compiled: its runs copied at
// their known lengths, each conversion from its argument's own type. Format
// is a type with a constexpr PreparedFormat value (see prepareFormat).
template <typename Format, typename... Args> void appendFormatted(TextSink& sink, Args... args)
{
  if constexpr (Format::value.plain) {
    size_t mark = sink.size();
    if (printfDetail::putRun<Format, 0>(sink, args...)) return;
    sink.rewind(mark);
  }
  sinkPrintf(sink, Format::value.format, printfDetail::engineArgument(args)...);
}

template <typename Format, typename... Args> void appendFormatted(std::string& out, Args... args)
{
  TextSink sink(out);
  appendFormatted<Format>(sink, args...);
}
