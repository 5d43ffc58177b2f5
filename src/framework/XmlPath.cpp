#include "XmlPath.h"

#include <string.h>

// What "%.*s" prints of a key: its bytes up to the length or a NUL.
static size_t printedKeyLength(const char* key, size_t keyLength)
{
  if (key == NULL) return 0;
  int precision = (int)keyLength;
  return precision < 0 ? strlen(key) : strnlen(key, (size_t)precision);
}

void XmlPath::deleteText() const
{
  delete m_text;
}

const XString8& XmlPath::formatText() const
{
  XString8& text = *(m_text = new XString8);
  const XString8& parent = m_parent->text();
  const char* base = parent.c_str();
  size_t baseLength = parent.sizeInNativeChars();
  switch (m_kind) {
  case DictValue: {
    size_t n = printedKeyLength(m_key, m_keyLength);
    if (parent.allocatedSize() == 0 || isAllAscii(base, baseLength)) {
      text.setRawPieces(base, baseLength, "/", 1, m_key, n);
    } else {
      // XString8::strcpy re-encodes a non-ASCII text, dropping what is not UTF-8.
      text.CheckSize(baseLength + 1 + n, 0);
      text.strcpy(base);
      text.CheckSize(text.sizeInNativeChars() + 1 + n, 0);
      text.appendRaw("/", 1);
      text.appendRaw(m_key, n);
    }
    break;
  }
  case DictEntry: {
    // Free keys come measured here: keyToMeasure.
    size_t keyLength = m_keyLength == keyToMeasure ? utf8_size_of_utf8_string(m_key) : m_keyLength;
    text.setRawPieces(base, baseLength, "/", 1, m_key, printedKeyLength(m_key, keyLength));
    break;
  }
  case PairValue:
    text.setRawPieces(base, baseLength, "/", 1, m_key, strlen(m_key));
    break;
  case Element: {
    // An XString8 copy re-encodes an owned text as strcpy does, and shares any other.
    const XString8 copy = parent;
    char digits[24];
    char* p = digits + sizeof digits;
    *--p = ']';
    size_t index = m_index;
    do {
      *--p = (char)('0' + index % 10);
      index /= 10;
    } while (index != 0);
    *--p = '[';
    text.setRawPieces(copy.c_str(), copy.sizeInNativeChars(), p, (size_t)(digits + sizeof digits - p), NULL, 0);
    break;
  }
  case Text:
    break;
  }
  return text;
}
