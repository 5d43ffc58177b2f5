/*
 * Reads a composite by running its members in table order over consecutive elements; the first
 * member alone decides whether the next tag can start one.
 */
#include "XmlComposite.h"

bool XmlComposite::isTheNextTag(XmlLiteParser* parser)
{
  return fields("XmlComposite::isTheNextTag() : no field defined").begin()->m_value.isTheNextTag(parser);
}

bool XmlComposite::parseFromXmlLite(XmlLiteParser* parser, const XmlPath& tagPath, bool generateErrors)
{
  for (XmlCompositeField& member : fields("XmlComposite::parseFromXmlLite() : no field defined")) {
    // Members read before the failure stay defined, so the caller must reset or discard the
    // composite.
    if (!member.m_value.parseFromXmlLite(parser, tagPath, generateErrors)) return false;
  }
  return true;
}

void notePairUnread(XmlLiteParser* parser, const XmlPath& tagPath, XmlComposite* pair, const char* entryStart)
{
  // The cast is unchecked: member 0 must be an XmlKey, and readRecordedEntry calls here only once
  // it is defined.
  const XString8& key = static_cast<XmlKey&>(pair->member(0)).value();
  // The pair goes: nothing is to be found by it later.
  noteUnreadValue(parser, NULL, tagPath, key.c_str(), XmlPath::keyToMeasure, entryStart);
}
