/*
 * Both overloads end in parseFromXmlLite; the text one gets there through a local parser that
 * lives only for the call.
 */
#include "ConfigPlist.h"

bool ConfigPlist::parse(XmlLiteParser* parser, const XString8& path)
{
  parser->moveForwardUntilSignificant();
  parser->skipHeader();
  return parseFromXmlLite(parser, path, true);
}

bool ConfigPlist::parse(const LString8& text, size_t size, const XString8& path)
{
  XmlLiteParser parser;
  parser.init(text.c_str(), size);
  return parse(&parser, path);
}
