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

bool XmlAbstractType::wouldTakeElement(XmlLiteParser*, const XmlElementRead&)
{
  return false;
}

bool XmlAbstractType::takeElement(XmlLiteParser*, const XmlPath&, const XmlElementRead&, bool)
{
  return false;
}

bool XmlAbstractType::probeReadsElement(const char*, size_t, bool)
{
  return false;
}
