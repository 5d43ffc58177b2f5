/*
 * Supplies the default check, which accepts any value, and the path for one read twice.
 */
#include "XmlAbstractType.h"

bool XmlAbstractType::validate(XmlLiteParser*, const XmlPath&, const XmlParserPosition&, bool)
{
  return true;
}

void XmlAbstractType::warnAndReset(XmlLiteParser* parser, const XmlPath& tagPath)
{
  parser->addWarning<MessageId::AlreadyDefined>(true, tagPath.c_str(), parser->line());
  reset();
}
