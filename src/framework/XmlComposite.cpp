#include "XmlComposite.h"

const char* XmlComposite::getDescription()
{
  XmlCompositeField* fields;
  size_t count;
  getFields(&fields, &count);
  if (count == 0) panic("nb==0");
  m_description.setEmpty();
  for (size_t i = 0; i < count; ++i) {
    if (i > 0) m_description.strcat('+');
    m_description.strcat(fields[i].m_value.getDescription());
  }
  return m_description.c_str();
}

void XmlComposite::reset()
{
  XmlCompositeField* fields;
  size_t count;
  getFields(&fields, &count);
  if (count == 0) panic("XmlComposite::reset() : no field defined");
  XmlAbstractType::reset();
  for (size_t i = 0; i < count; ++i) fields[i].m_value.reset();
}

bool XmlComposite::isTheNextTag(XmlLiteParser* parser)
{
  XmlCompositeField* fields;
  size_t count;
  getFields(&fields, &count);
  if (count == 0) panic("XmlComposite::isTheNextTag() : no field defined");
  return fields[0].m_value.isTheNextTag(parser);
}

bool XmlComposite::parseFromXmlLite(XmlLiteParser* parser, const XString8& tagPath, bool generateErrors)
{
  XmlCompositeField* fields;
  size_t count;
  getFields(&fields, &count);
  if (count == 0) panic("XmlComposite::parseFromXmlLite() : no field defined");
  for (size_t i = 0; i < count; ++i) {
    if (!fields[i].m_value.parseFromXmlLite(parser, tagPath, generateErrors)) return false;
  }
  return true;
}

bool XmlComposite::validate(XmlLiteParser* parser, const XString8& tagPath, const XmlParserPosition& keyPos, bool generateErrors)
{
  XmlCompositeField* fields;
  size_t count;
  getFields(&fields, &count);
  for (size_t i = 0; i < count; ++i) {
    if (!fields[i].m_value.validate(parser, tagPath, keyPos, generateErrors)) return false;
  }
  return true;
}
