#include "XmlUnion.h"

#include "XmlValueTree.h"

bool XmlUnion::isTheNextTag(XmlLiteParser* parser)
{
  for (XmlUnionField& alternative : fields("XmlUnion::isTheNextTag() : no field defined")) {
    if (alternative.m_value.isTheNextTag(parser)) return true;
  }
  return false;
}

// The element read once, silently, and judged by each alternative as its
// probe would have; false when that is not sure to come out as the probes
// would (the caller then probes). The first alternative's probe reads the
// element too, so reading it here, with the cursor and the messages put
// back where it fails, leaves nothing the probes would not leave.
// The alternative of a table that isElementType said all are.
static XmlElementType& elementType(XmlUnionField& field)
{
  return static_cast<XmlElementType&>(field.m_value);
}

bool XmlUnion::parseElementOnce(XmlLiteParser* parser, const XmlPath& tagPath, bool generateErrors, Table table,
                                bool* result)
{
  for (XmlUnionField& field : table) {
    if (!field.m_value.isElementType() || field.m_value.isDefined()) return false;
  }
  XmlParserPosition start = parser->getPosition();
  size_t before = parser->messageCount();
  const char* tag;
  size_t tagLength;
  bool isOpening, isClosing;
  if (!parser->peekNextTag(&tag, &tagLength, &isOpening, &isClosing) ||
      !elementType(*table.begin()).probeReadsElement(tag, tagLength, isClosing)) {
    parser->dropMessagesFrom(before);
    parser->restorePosition(start);
    return false;
  }
  XmlElementRead element;
  element.line = start.line;
  if (!parser->getSimpleTag(&element.tag, &element.tagLength, &element.text, &element.textLength, NULL, false) ||
      parser->messageCount() != before) {
    parser->dropMessagesFrom(before);
    parser->restorePosition(start);
    return false;
  }
  XmlParserPosition end = parser->getPosition();
  for (XmlUnionField& field : table) {
    XmlElementType& alternative = elementType(field);
    if (!alternative.wouldTakeElement(parser, element)) continue;
    parser->restorePosition(end);
    if (!alternative.takeElement(parser, tagPath, element, generateErrors)) {
      *result = false;
      return true;
    }
    setDefined();
    *result = true;
    return true;
  }
  // No alternative: every probe left the cursor where it was. The message is
  // about the element read, up to the white space after it.
  const char* elementEnd = end.p;
  while (elementEnd > start.p && (elementEnd[-1] == ' ' || elementEnd[-1] == '\t' || elementEnd[-1] == '\n' || elementEnd[-1] == '\r'))
    --elementEnd;
  parser->restorePosition(start);
  *result = parser->addErrorAbout<MessageId::ExpectingType>(generateErrors, XmlMessageText(start.p, (size_t)(elementEnd - start.p)),
                                                            getDescription(), tagPath.c_str(), start.line);
  return true;
}

bool XmlUnion::parseFromXmlLite(XmlLiteParser* parser, const XmlPath& tagPath, bool generateErrors)
{
  int32_t line = parser->line();
  Table table = fields("XmlUnion::parseFromXmlLite() : no field defined");
  bool result;
  if (parseElementOnce(parser, tagPath, generateErrors, table, &result)) return result;
  for (XmlUnionField& field : table) {
    XmlAbstractType& alternative = field.m_value;
    if (!alternative.isTheNextTag(parser)) continue;
    if (!alternative.parseFromXmlLite(parser, tagPath, generateErrors)) return false;
    setDefined();
    return true;
  }
  return parser->addError<MessageId::ExpectingType>(generateErrors, getDescription(), tagPath.c_str(), line);
}

void XmlUnion::describeValue(XmlValueNode* node)
{
  for (XmlUnionField& field : fields()) {
    if (!field.m_value.isDefined()) continue;
    field.m_value.describeValue(node);
    return;
  }
}

bool XmlUnion::holdsValues()
{
  for (XmlUnionField& field : fields())
    if (field.m_value.isDefined()) return field.m_value.holdsValues();
  return false;
}
