/*
 * Recognizes a composite by its first member alone, then reads the members in table order from
 * consecutive elements, stopping at the first that fails.
 */
#include "XmlComposite.h"

bool XmlComposite::isTheNextTag(XmlLiteParser* parser)
{
  return fields("XmlComposite::isTheNextTag() : no field defined").begin()->m_value.isTheNextTag(parser);
}

bool XmlComposite::parseFromXmlLite(XmlLiteParser* parser, const XmlPath& tagPath, bool generateErrors)
{
  for (XmlCompositeField& member : fields("XmlComposite::parseFromXmlLite() : no field defined")) {
    if (!member.m_value.parseFromXmlLite(parser, tagPath, generateErrors)) return false;
  }
  return true;
}
