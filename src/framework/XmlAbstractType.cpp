#include "XmlAbstractType.h"

void XmlAbstractType::setDefined()
{
  if (m_isDefined) panic("m_isDefined");
  m_isDefined = true;
}

bool XmlAbstractType::validate(XmlLiteParser*, const XString8&, const XmlParserPosition&, bool)
{
  return true;
}

void XmlAbstractType::resetIfAlreadyDefined(XmlLiteParser* parser, const XString8& tagPath)
{
  if (!isDefined()) return;
  parser->addWarning(true, S8Printf("Tag '%s:%d' is already defined. Previous value ignored.", tagPath.c_str(), parser->line()));
  reset();
}
