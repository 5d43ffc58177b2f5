// A dictionary's key, read in one scan when it is written the usual way.
#include "XmlElementAtOnce.h"
#include "XmlTagSteps.h"

bool XmlLiteParser::getKeyTagValue(const char** value, size_t* valueLength, XmlParserPosition* keyPos, bool generateErrors)
{
  *keyPos = getPosition();
  if (getKeyTagAtOnce(value, valueLength)) return true;
  const char* tag;
  size_t tagLength;
  return getSimpleTagInFull(&tag, &tagLength, value, valueLength, "key", generateErrors);
}
