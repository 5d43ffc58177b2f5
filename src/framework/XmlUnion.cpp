#include "XmlUnion.h"

bool XmlUnion::isTheNextTag(XmlLiteParser* parser)
{
  for (XmlUnionField& alternative : fields("XmlUnion::isTheNextTag() : no field defined")) {
    if (alternative.m_value.isTheNextTag(parser)) return true;
  }
  return false;
}

bool XmlUnion::parseFromXmlLite(XmlLiteParser* parser, const XString8& tagPath, bool generateErrors)
{
  int32_t line = parser->line();
  for (XmlUnionField& field : fields("XmlUnion::parseFromXmlLite() : no field defined")) {
    XmlAbstractType& alternative = field.m_value;
    if (!alternative.isTheNextTag(parser)) continue;
    if (!alternative.parseFromXmlLite(parser, tagPath, generateErrors)) return false;
    setDefined();
    return true;
  }
  return parser->addError(generateErrors, S8Printf("Expecting %s for tag '%s:%d'", getDescription(), tagPath.c_str(), line));
}
