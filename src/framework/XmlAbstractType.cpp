#include "XmlAbstractType.h"

bool XmlAbstractType::validate(XmlLiteParser*, const XmlPath&, const XmlParserPosition&, bool)
{
  return true;
}

void XmlAbstractType::warnAndReset(XmlLiteParser* parser, const XmlPath& tagPath)
{
  parser->addWarning(true, S8Printf("Tag '%s:%d' is already defined. Previous value ignored.", tagPath.c_str(), parser->line()));
  reset();
}
