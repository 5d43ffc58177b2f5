#include "XmlUnion.h"

const char* XmlUnion::getDescription()
{
  XmlUnionField* fields;
  size_t count;
  getFields(&fields, &count);
  if (count == 0) panic("nb==0");
  m_description.setEmpty();
  for (size_t i = 0; i < count; ++i) {
    if (i > 0) m_description.strcat('|');
    m_description.strcat(fields[i].m_value.getDescription());
  }
  return m_description.c_str();
}

void XmlUnion::reset()
{
  XmlUnionField* fields;
  size_t count;
  getFields(&fields, &count);
  if (count == 0) panic("XmlUnion::reset() : no field defined");
  XmlAbstractType::reset();
  for (size_t i = 0; i < count; ++i) fields[i].m_value.reset();
}

bool XmlUnion::isTheNextTag(XmlLiteParser* parser)
{
  XmlUnionField* fields;
  size_t count;
  getFields(&fields, &count);
  if (count == 0) panic("XmlUnion::isTheNextTag() : no field defined");
  for (size_t i = 0; i < count; ++i) {
    if (fields[i].m_value.isTheNextTag(parser)) return true;
  }
  return false;
}

bool XmlUnion::parseFromXmlLite(XmlLiteParser* parser, const XString8& tagPath, bool generateErrors)
{
  int32_t line = parser->m_line;
  XmlUnionField* fields;
  size_t count;
  getFields(&fields, &count);
  if (count == 0) panic("XmlUnion::parseFromXmlLite() : no field defined");
  for (size_t i = 0; i < count; ++i) {
    XmlAbstractType& alternative = fields[i].m_value;
    if (!alternative.isTheNextTag(parser)) continue;
    if (!alternative.parseFromXmlLite(parser, tagPath, generateErrors)) return false;
    setDefined();
    return true;
  }
  return parser->addError(generateErrors, S8Printf("Expecting %s for tag '%s:%d'", getDescription(), tagPath.c_str(), line));
}

bool XmlUnion::validate(XmlLiteParser* parser, const XString8& tagPath, const XmlParserPosition& keyPos, bool generateErrors)
{
  XmlUnionField* fields;
  size_t count;
  getFields(&fields, &count);
  for (size_t i = 0; i < count; ++i) {
    XmlAbstractType& alternative = fields[i].m_value;
    if (alternative.isDefined() && !alternative.validate(parser, tagPath, keyPos, generateErrors)) return false;
  }
  return true;
}
