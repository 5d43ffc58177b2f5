// A dictionary's key, read in one scan when it is written the usual way.
#include "XmlTagSteps.h"

// Nearly every key is <key>, a text on its line that starts and ends with a
// significant byte, and </key>: read in one scan, as getSimpleTag would.
// Both tags are compared as words (a NUL among their bytes differs).
bool XmlLiteParser::getKeyTagAtOnce(const char** value, size_t* valueLength)
{
  const char* p = m_current;
  if (startsWithTag(loadWord(p), "<key>") && (unsigned char)p[5] > ' ' && p[5] != '/') {
    const char* text = p + 5;
    const char* q = findTextStop(text);
    if (q > text && startsWithTag(loadWord(q), "</key>") && !isWhiteSpace(q[-1])) {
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
