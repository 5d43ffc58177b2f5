// A dictionary's key, read in one scan when it is written the usual way.
#include "XmlTagSteps.h"

// Nearly every key is <key>, a text on its line that starts and ends with a
// significant byte, and </key>: read in one scan, as getSimpleTag would.
// Both tags are compared as words where eight bytes lie in the text.
bool XmlLiteParser::getKeyTagAtOnce(const char** value, size_t* valueLength)
{
  const char* p = m_current;
  const char* end = m_bufferEnd;
  if (end - p >= 8 && startsWithTag(loadWord(p), "<key>") && (unsigned char)p[5] > ' ' && p[5] != '/') {
    const char* text = p + 5;
    const char* q = findTextStop(text, end);
    if (q > text && end - q >= 8 && startsWithTag(loadWord(q), "</key>") && !isWhiteSpace(q[-1])) {
      *value = text;
      *valueLength = (size_t)(q - text);
      advancePastSpace(q + 6);
      return true;
    }
  }
  return false;
}

bool XmlLiteParser::getKeyTagValue(const char** value, size_t* valueLength, XmlParserPosition* keyPos, bool generateErrors)
{
  *keyPos = getPosition();
  if (getKeyTagAtOnce(value, valueLength)) return true;
  const char* tag;
  size_t tagLength;
  return getSimpleTagInFull(&tag, &tagLength, value, valueLength, "key", generateErrors);
}
