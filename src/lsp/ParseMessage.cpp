#include "ParseMessage.h"

#include <stdint.h>
#include <string.h>

#include <vector>

#include "Utf8Sequence.h"

using Json = nlohmann::json;

namespace {

// The bytes of eight that are not plain (printable ASCII other than a
// backslash), as their high bits: the lowest one set is exactly the first
// such byte (a borrow only runs upwards). A document's lines are mostly
// plain between the escapes of line ends and tabs, so runs are copied a word
// at a time instead of a byte.
inline uint64_t notPlain(uint64_t w)
{
  const uint64_t ones = 0x0101010101010101ULL, highs = 0x8080808080808080ULL;
  uint64_t control = (w - ones * 0x20) & ~w; // a byte below 0x20
  uint64_t b = w ^ (ones * '\\');
  uint64_t backslash = (b - ones) & ~b;      // a backslash
  return (control | backslash | w) & highs;
}

inline bool hexDigits(const unsigned char* p, uint32_t* value)
{
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) {
    unsigned char c = p[i];
    uint32_t digit;
    if (c >= '0' && c <= '9') digit = (uint32_t)(c - '0');
    else if (c >= 'a' && c <= 'f') digit = (uint32_t)(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F') digit = (uint32_t)(c - 'A' + 10);
    else return false;
    v = v * 16 + digit;
  }
  *value = v;
  return true;
}

inline char* putUtf8(char* d, uint32_t c)
{
  if (c < 0x80) {
    *d++ = (char)c;
  } else if (c < 0x800) {
    *d++ = (char)(0xC0 | (c >> 6));
    *d++ = (char)(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    *d++ = (char)(0xE0 | (c >> 12));
    *d++ = (char)(0x80 | ((c >> 6) & 0x3F));
    *d++ = (char)(0x80 | (c & 0x3F));
  } else {
    *d++ = (char)(0xF0 | (c >> 18));
    *d++ = (char)(0x80 | ((c >> 12) & 0x3F));
    *d++ = (char)(0x80 | ((c >> 6) & 0x3F));
    *d++ = (char)(0x80 | (c & 0x3F));
  }
  return d;
}

// What the letter of a short escape stands for; 0 for none.
struct ShortEscapes
{
  char of[256];
  constexpr ShortEscapes() : of()
  {
    const char letters[] = "\"\\/bfnrt", values[] = "\"\\/\b\f\n\r\t";
    for (int i = 0; letters[i] != 0; ++i) of[(unsigned char)letters[i]] = values[i];
  }
};
constexpr ShortEscapes shortEscapes;

// A \uXXXX escape at p, or a surrogate pair of two, written as UTF-8 at *d;
// after it, or NULL when it is not valid.
const unsigned char* unicodeEscape(const unsigned char* p, const unsigned char* end, char** d)
{
  uint32_t unit;
  if (end - p < 6 || !hexDigits(p + 2, &unit)) return NULL;
  p += 6;
  if (unit >= 0xDC00 && unit <= 0xDFFF) return NULL; // a low surrogate first
  if (unit >= 0xD800 && unit <= 0xDBFF) {
    uint32_t low;
    if (end - p < 6 || p[0] != '\\' || p[1] != 'u' || !hexDigits(p + 2, &low) || low < 0xDC00 || low > 0xDFFF)
      return NULL;
    p += 6;
    unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
  }
  *d = putUtf8(*d, unit);
  return p;
}

// The quote that ends the string whose contents begin at from: the first
// one after an even run of backslashes. npos when there is none.
size_t closingQuote(const std::string& body, size_t from)
{
  const char* s = body.data();
  for (size_t at = from; at < body.size();) {
    const char* quote = (const char*)memchr(s + at, '"', body.size() - at);
    if (quote == NULL) return std::string::npos;
    size_t q = (size_t)(quote - s), backslashes = 0;
    while (q - backslashes > from && s[q - backslashes - 1] == '\\') ++backslashes;
    if (backslashes % 2 == 0) return q;
    at = q + 1;
  }
  return std::string::npos;
}

} // namespace

bool decodeJsonString(std::string_view raw, std::string* out)
{
  // The decoded text is never longer than its escaped form.
  out->resize(raw.size());
  char* d = &(*out)[0];
  const unsigned char* p = (const unsigned char*)raw.data();
  const unsigned char* end = p + raw.size();
  while (p < end) {
    if (end - p >= 8) {
      // d is never ahead of p, so eight bytes fit even when fewer are kept.
      uint64_t w;
      memcpy(&w, p, 8);
      memcpy(d, p, 8);
      uint64_t special = notPlain(w);
      if (special == 0) {
        p += 8;
        d += 8;
        continue;
      }
      size_t plain = (size_t)__builtin_ctzll(special) / 8;
      p += plain;
      d += plain;
    }
    unsigned char c = *p;
    if (c == '\\') {
      // Escapes come in runs: a line's end and the tabs that indent the next.
      do {
        if (end - p < 2) return false;
        char escaped = shortEscapes.of[p[1]];
        if (escaped != 0) {
          *d++ = escaped;
          p += 2;
        } else if (p[1] != 'u' || (p = unicodeEscape(p, end, &d)) == NULL) {
          return false;
        }
      } while (p < end && *p == '\\');
    } else if (c >= 0x80) {
      size_t length = utf8SequenceLength(p, (size_t)(end - p));
      if (length == 0) return false;
      memcpy(d, p, length);
      d += length;
      p += length;
    } else if (c < 0x20) {
      return false; // a control character
    } else {
      *d++ = (char)c; // the last few bytes
      ++p;
    }
  }
  out->resize((size_t)(d - out->data()));
  return true;
}

Json parseMessage(const std::string& body)
{
  if (body.size() < longJsonString) return Json::parse(body, nullptr, false);
  // The body with its long string values emptied, the strings decoded, and
  // the place of each among the string values, in the order of the text.
  std::string envelope;
  std::vector<std::string> strings;
  std::vector<size_t> places;
  size_t copied = 0, values = 0;
  for (size_t at = 0;;) {
    const char* open = (const char*)memchr(body.data() + at, '"', body.size() - at);
    if (open == NULL) break;
    size_t begin = (size_t)(open - body.data()) + 1;
    size_t end = closingQuote(body, begin);
    if (end == std::string::npos) break; // the library says what is wrong
    at = end + 1;
    // A key is followed by its colon; keys are left to the library.
    size_t after = body.find_first_not_of(" \t\r\n", end + 1);
    if (after != std::string::npos && body[after] == ':') continue;
    ++values;
    if (end - begin < longJsonString) continue;
    strings.emplace_back();
    if (!decodeJsonString(std::string_view(body.data() + begin, end - begin), &strings.back()))
      return Json::parse(body, nullptr, false);
    places.push_back(values - 1);
    envelope.append(body, copied, begin - copied);
    copied = end;
  }
  if (strings.empty()) return Json::parse(body, nullptr, false);
  envelope.append(body, copied, std::string::npos);
  size_t value = 0, next = 0;
  return Json::parse(
    envelope,
    [&](int, Json::parse_event_t event, Json& parsed) {
      if (event == Json::parse_event_t::value && parsed.is_string()) {
        if (next < places.size() && places[next] == value) parsed = std::move(strings[next++]);
        ++value;
      }
      return true;
    },
    false);
}
