/*
 * Appends JSON strings, numbers and keyed members to a caller's buffer, and joins a finding's text
 * and hint into one message. The JSON functions add to what out already holds and never clear it,
 * so a writer can build its whole document in one string. The message functions strip the final
 * line feeds first, so that a hint follows on the same line.
 */
#include "JsonText.h"

#include <charconv>

#include "AsciiCase.h"
#include "Utf8Sequence.h"

void jsonString(std::string_view text, std::string& out)
{
  static const char hex[] = "0123456789abcdef";
  const unsigned char* s = (const unsigned char*)text.data();
  size_t n = text.size();
  out += '"';
  for (size_t i = 0; i < n;) {
    unsigned char c = s[i];
    if (c >= 0x80) {
      size_t length = utf8SequenceLength(s + i, n - i);
      if (length == 0) {
        out += "\\udc";
        out += hex[c >> 4];
        out += hex[c & 15];
        i += 1;
      } else {
        out.append((const char*)s + i, length);
        i += length;
      }
      continue;
    }
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          out += "\\u00";
          out += hex[c >> 4];
          out += hex[c & 15];
        } else {
          out += (char)c;
        }
    }
    ++i;
  }
  out += '"';
}


void jsonNumber(long long value, std::string& out)
{
  // Several numbers a finding: without the C library's formatter.
  char digits[24];
  // to_chars writes no terminator, so the length comes from ptr.
  std::to_chars_result written = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, (size_t)(written.ptr - digits));
}

void jsonField(const char* key, std::string_view value, std::string& out)
{
  // The key goes out unescaped, so it must bring its own quotes, colon and any comma or brace.
  out += key;
  jsonString(value, out);
}

void jsonField(const char* key, long long value, std::string& out)
{
  out += key;
  jsonNumber(value, out);
}


// The hint must not be empty, as its last character is read; messageWithHint returns earlier for
// an empty one.
std::string hintSentence(const std::string& hint)
{
  std::string sentence = hint;
  sentence[0] = asciiUpper(sentence[0]);
  char last = sentence.back();
  if (last != '.' && last != '?' && last != '!') sentence += '.';
  return sentence;
}

std::string_view messageOf(std::string_view text)
{
  size_t n = text.size();
  while (n > 0 && text[n - 1] == '\n') --n;
  return text.substr(0, n);
}

std::string messageWithHint(const Finding& finding)
{
  std::string message = finding.text();
  while (!message.empty() && message.back() == '\n') message.pop_back();
  if (finding.hint().empty()) return message;
  message += ' ';
  message += hintSentence(finding.hint());
  return message;
}
