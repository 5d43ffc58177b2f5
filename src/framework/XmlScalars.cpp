#include "XmlScalars.h"

#include <string.h>

#include "b64cdecode.h"
#include "XmlSchema.h"

// The texts of a <string> that a boolean reads.
static const char* const trueWords[] = { "true", "yes" };
static const char* const falseWords[] = { "false", "no" };

// nextTagIsOpeningTag("string") || ("true") || ("false"), with the tag read
// once when it reads; when it does not, the other two looks start where the
// reader stopped, as they always did.
static bool nextTagIsBooleanTag(XmlLiteParser* parser)
{
  const char* tag;
  size_t tagLength;
  bool isOpening, isClosing;
  if (parser->peekNextTag(&tag, &tagLength, &isOpening, &isClosing)) {
    return !isClosing && (strnIsEqual(tag, tagLength, "string") || strnIsEqual(tag, tagLength, "true") ||
                          strnIsEqual(tag, tagLength, "false"));
  }
  return parser->nextTagIsOpeningTag("true") || parser->nextTagIsOpeningTag("false");
}

bool XmlBool::parseFromXmlLite(XmlLiteParser* parser, const XString8& tagPath, bool generateErrors)
{
  resetIfAlreadyDefined(parser, tagPath);
  int32_t line = parser->line();
  if (!nextTagIsBooleanTag(parser)) {
    return parser->addXmlError(generateErrors, S8Printf("Expecting boolean value at line %d.", line));
  }
  const char* tag;
  size_t tagLength;
  const char* text;
  size_t textLength;
  if (!parser->getSimpleTag(&tag, &tagLength, &text, &textLength, NULL, generateErrors)) return false;
  if (strnIsEqualIC(tag, tagLength, "true")) {
    if (textLength == 0) {
      setDefined();
      m_value = true;
      return true;
    }
    parser->addError(generateErrors, S8Printf("Tag 'true' cannot contains text at line %d.", line));
  } else if (strnIsEqualIC(tag, tagLength, "false")) {
    if (textLength == 0) {
      setDefined();
      m_value = false;
      return true;
    }
    parser->addError(generateErrors, S8Printf("Tag 'false' cannot contains text at line %d.", line));
  } else if (strnIsEqual(tag, tagLength, "string")) {
    if (isOneOf(text, textLength, trueWords)) {
      setDefined();
      m_value = true;
      return true;
    }
    if (isOneOf(text, textLength, falseWords)) {
      setDefined();
      m_value = false;
      return true;
    }
  }
  return parser->addError(generateErrors, S8Printf("Expecting <true/> <false/> or <string> tag containing true, false, yes or no tag '%s:%d'", tagPath.c_str(), line));
}

bool XmlBool::isTheNextTag(XmlLiteParser* parser)
{
  XmlParserPosition pos = parser->getPosition();
  XmlBool probe;
  bool result = probe.parseFromXmlLite(parser, NullXString8, false);
  parser->restorePosition(pos);
  return result;
}

bool XmlString8::parseFromXmlLite(XmlLiteParser* parser, const XString8& tagPath, bool generateErrors)
{
  resetIfAlreadyDefined(parser, tagPath);
  int32_t line = parser->line();
  const char* tag;
  size_t tagLength;
  const char* text;
  size_t textLength;
  if (!parser->getSimpleTag(&tag, &tagLength, &text, &textLength, NULL, generateErrors)) return false;
  if (strnIsEqual(tag, tagLength, "string")) {
    setDefined();
    m_value.strsicpy(text, textLength);
    return true;
  }
  return parser->addXmlError(generateErrors, S8Printf("Expecting a <string> tag following key '%s' at line %d.", tagPath.c_str(), line));
}

bool XmlString8::isTheNextTag(XmlLiteParser* parser)
{
  return parser->nextTagIsOpeningTag("string");
}

bool XmlString8::validate(XmlLiteParser*, const XString8&, const XmlParserPosition&, bool)
{
  return m_canBeEmpty || m_value.notEmpty();
}

bool XmlKey::parseFromXmlLite(XmlLiteParser* parser, const XString8& tagPath, bool generateErrors)
{
  resetIfAlreadyDefined(parser, tagPath);
  int32_t line = parser->line();
  const char* tag;
  size_t tagLength;
  const char* text;
  size_t textLength;
  if (!parser->getSimpleTag(&tag, &tagLength, &text, &textLength, NULL, generateErrors)) return false;
  if (strnIsEqual(tag, tagLength, "key")) {
    setDefined();
    m_value.strsicpy(text, textLength);
    return true;
  }
  return parser->addXmlError(generateErrors, S8Printf("Expecting a <key> tag in '%s' at line %d.", tagPath.c_str(), line));
}

bool XmlKey::isTheNextTag(XmlLiteParser* parser)
{
  return parser->nextTagIsOpeningTag("key");
}

bool XmlKey::validate(XmlLiteParser*, const XString8&, const XmlParserPosition&, bool)
{
  return m_value.notEmpty();
}

bool XmlData::setDataValue(const unsigned char* bytes, size_t length)
{
  setDefined();
  if (bytes != NULL && length != 0) {
    m_value.CheckSize(length, 16);
    memcpy(m_value.dataSized(length), bytes, length);
    m_value.setSize(length);
  } else {
    m_value.setSize(0);
  }
  return true;
}

bool XmlData::parseFromXmlLite(XmlLiteParser* parser, const XString8& tagPath, bool generateErrors)
{
  resetIfAlreadyDefined(parser, tagPath);
  int32_t line = parser->line();
  const char* tag;
  size_t tagLength;
  const char* text;
  size_t textLength;
  if (!parser->getSimpleTag(&tag, &tagLength, &text, &textLength, NULL, generateErrors)) return false;
  if (strnIsEqual(tag, tagLength, "string")) {
    return setDataValue((const unsigned char*)text, textLength);
  }
  if (strnIsEqual(tag, tagLength, "data")) {
    size_t decodedSize = 0;
    unsigned char* decoded = Base64DecodeTolvex(text, textLength, &decodedSize);
    setDefined();
    m_value.stealValueFrom(decoded, decodedSize);
    return true;
  }
  return parser->addError(generateErrors, S8Printf("Expecting a <data> tag following key '%s' at line %d.", tagPath.c_str(), line));
}

bool XmlData::isTheNextTag(XmlLiteParser* parser)
{
  return parser->nextTagIsOpeningTag("string") || parser->nextTagIsOpeningTag("data");
}

void XmlBool::describeSchema(XmlSchemaNode* node)
{
  node->m_kind = "boolean";
  node->m_type = getDescription();
  node->m_trueWords = trueWords;
  node->m_falseWords = falseWords;
  node->m_booleanWordCount = 2;
}
