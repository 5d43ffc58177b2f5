#include "XmlDict.h"

void XmlDict::getFields(XmlDictField** fields, size_t* count)
{
  *fields = NULL;
  *count = 0;
}

void XmlDict::reset()
{
  XmlAbstractType::reset();
  XmlDictField* fields;
  size_t count;
  getFields(&fields, &count);
  for (size_t i = 0; i < count; ++i) fields[i].m_value.reset();
}

bool XmlDict::isTheNextTag(XmlLiteParser* parser)
{
  return parser->nextTagIsOpeningTag("dict");
}

bool XmlDict::validate(XmlLiteParser* parser, const XString8& tagPath, const XmlParserPosition& keyPos, bool generateErrors)
{
  XmlDictField* fields;
  size_t count;
  getFields(&fields, &count);
  for (size_t i = 0; i < count; ++i) {
    if (!fields[i].m_value.validate(parser, tagPath, keyPos, generateErrors)) return false;
  }
  return true;
}

XmlAbstractType* XmlDict::parseValueFromXmlLite(XmlLiteParser* parser, const XString8& tagPath, bool generateErrors,
                                                const XmlParserPosition& keyPos, const char* key, size_t keyLength,
                                                bool* found)
{
  *found = false;
  XmlDictField* fields;
  size_t count;
  getFields(&fields, &count);
  if (count == 0) panic("Dict '%s' has no field defined", tagPath.c_str());
  for (size_t i = 0; i < count; ++i) {
    if (!strnIsEqualIC(key, keyLength, fields[i].m_name)) continue;
    *found = true;
    XmlAbstractType& value = fields[i].m_value;
    if (value.isDefined()) {
      parser->addWarning(generateErrors, S8Printf("Tag '%s:%d' is previously defined. Previous value ignored.", tagPath.c_str(), keyPos.line));
      value.reset();
    }
    value.parseFromXmlLite(parser, tagPath, generateErrors);
    return &value;
  }
  return &nullXmlType;
}

XmlAbstractType* XmlDict::parseKeyAndValueFromXmlLite(XmlLiteParser* parser, const XString8& tagPath,
                                                      bool generateErrors, const char** key, size_t* keyLength)
{
  XmlParserPosition keyPos;
  if (!parser->getKeyTagValue(key, keyLength, &keyPos, true)) return &nullXmlType;
  XString8 valuePath = tagPath;
  valuePath.S8Catf("/%.*s", (int)*keyLength, *key);
  bool found;
  XmlAbstractType* value = parseValueFromXmlLite(parser, valuePath, generateErrors, keyPos, *key, *keyLength, &found);
  if (found) return value;
  if (*keyLength > 0 && (*key)[0] != '#') {
    parser->addWarning(generateErrors, S8Printf("Unknown key '%s/%.*s:%d'. Skipped.", tagPath.c_str(), (int)*keyLength, *key, keyPos.line));
  }
  parser->skipNextTag();
  return value;
}

bool XmlDict::parseFromXmlLite(XmlLiteParser* parser, const XString8& tagPath, bool generateErrors)
{
  resetIfAlreadyDefined(parser, tagPath);
  if (!parser->consumeOpeningTag("dict", generateErrors)) return false;
  setDefined();
  while (!parser->nextTagIsClosingTag("dict")) {
    XmlParserPosition pos = parser->getPosition();
    const char* key = NULL;
    size_t keyLength = 0;
    XmlAbstractType* value = parseKeyAndValueFromXmlLite(parser, tagPath, generateErrors, &key, &keyLength);
    if (parser->m_xmlParsingError) return false;
    // An entry that consumed nothing without an error would loop forever;
    // only silent probing could get here.
    if (parser->m_current == pos.p) return false;
    if (!value->isDefined()) continue;
    XString8 entryPath = S8Printf("%s/%.*s", tagPath.c_str(), (int)keyLength, key);
    if (!value->validate(parser, entryPath, pos, generateErrors)) value->reset();
  }
  return parser->consumeClosingTag("dict");
}
