/*
 * Reads booleans, strings, keys and base64 data from XML elements into typed values, and describes
 * those values for the schema and the value tree. A parse first tries a one-scan read of the usual
 * spelling, then falls back on getSimpleTag. Except for keys and bare true and false tags, the
 * element then goes to takeElement, which stores or reports it. XmlUnion calls the same
 * takeElement for an element it has read itself, once wouldTakeElement has said yes, so the two
 * must agree. Whether a string or key may be empty is judged apart, in validate.
 */
#include "XmlScalars.h"

#include <string.h>

#include "b64cdecode.h"
#include "XmlElementAtOnce.h"
#include "XmlSchema.h"
#include "XmlValueTree.h"

// The texts of a <string> that a boolean reads.
static const char* const trueWords[] = { "true", "yes" };
// Must stay as long as trueWords: describeSchema gives one count for both lists, so a new word
// needs a partner in the other list and a change of that count.
static const char* const falseWords[] = { "false", "no" };

// The tags nextTagIsBooleanTag accepts.
static bool isBooleanTag(const char* tag, size_t tagLength)
{
  // A string passes whatever its text. One that holds "maybe" is let through here and refused
  // later by booleanOf.
  return tagIs(tag, tagLength, "string") || tagIs(tag, tagLength, "true") ||
         tagIs(tag, tagLength, "false");
}

// nextTagIsOpeningTag("string") || ("true") || ("false"), with the tag read
// once when it reads; when it does not, the other two looks start where the
// reader stopped, as they always did.
static bool nextTagIsBooleanTag(XmlLiteParser* parser)
{
  const char* tag;
  size_t tagLength;
  bool isOpening, isClosing;
  if (parser->peekNextTag(&tag, &tagLength, &isOpening, &isClosing)) {
    // A tag that could be read settles the answer, so a closing tag gives false without the other
    // two looks.
    return !isClosing && isBooleanTag(tag, tagLength);
  }
  return parser->nextTagIsOpeningTag("true") || parser->nextTagIsOpeningTag("false");
}

// strnIsEqualIC against a word: only a tag of the word's length can match, so
// the call is left for those, and for the tags not written as the word is.
template<size_t N> static bool tagIsWordIC(const char* tag, size_t tagLength, const char (&word)[N])
{
  // N counts the word's terminating zero: for "true" it is 5, so the tag must be 4 long. The
  // length is tested first, which keeps memcmp inside the tag.
  return tagLength == N - 1 && (memcmp(tag, word, N - 1) == 0 || strnIsEqualIC(tag, tagLength, word));
}

// The value of an element a boolean reads; false when it holds none.
static bool booleanOf(const XmlElementRead& element, bool* value)
{
  // The value is written before the text is checked, so it may be set although the result is
  // false. Callers may use it only when this returns true.
  if (tagIsWordIC(element.tag, element.tagLength, "true")) {
    *value = true;
    return element.textLength == 0;
  }
  if (tagIsWordIC(element.tag, element.tagLength, "false")) {
    *value = false;
    return element.textLength == 0;
  }
  if (!tagIs(element.tag, element.tagLength, "string")) return false;
  // Letter case does not count: a string holding "YES" reads as true.
  if (isOneOf(element.text, element.textLength, trueWords)) {
    *value = true;
    return true;
  }
  if (isOneOf(element.text, element.textLength, falseWords)) {
    *value = false;
    return true;
  }
  return false;
}

bool XmlBool::parseFromXmlLite(XmlLiteParser* parser, const XmlPath& tagPath, bool generateErrors)
{
  resetIfAlreadyDefined(parser, tagPath);
  // <true/> and <false/>, nearly every boolean, in one scan each.
  bool isTrue = parser->getEmptyElementAtOnce("true");
  // The second look is made only when the first found nothing, so isTrue is already the value to
  // store: true for a true tag, false for a false one.
  if (isTrue || parser->getEmptyElementAtOnce("false")) {
    setDefined();
    m_value = isTrue;
    return true;
  }
  // Taken before the element is read, so that messages name the line where it starts and not where
  // the reader stopped.
  int32_t line = parser->line();
  // The tag is judged before the element is read, so an element with a foreign tag is refused
  // without getSimpleTag being called on it.
  if (!nextTagIsBooleanTag(parser)) {
    return generateErrors && parser->addXmlError<MessageId::ExpectingBoolean>(generateErrors, line);
  }
  XmlElementRead element;
  element.line = line;
  if (!parser->getSimpleTag(&element.tag, &element.tagLength, &element.text, &element.textLength, NULL, generateErrors)) return false;
  return takeElement(parser, tagPath, element, generateErrors);
}

// The tag test repeats what parseFromXmlLite asks before it reads. Without it, a tag that
// booleanOf alone accepts could be taken in a union's single read but not by a probe.
bool XmlBool::wouldTakeElement(XmlLiteParser*, const XmlElementRead& element)
{
  bool value;
  return isBooleanTag(element.tag, element.tagLength) && booleanOf(element, &value);
}

bool XmlBool::takeElement(XmlLiteParser* parser, const XmlPath& tagPath, const XmlElementRead& element,
                          bool generateErrors)
{
  bool value;
  if (booleanOf(element, &value)) {
    setDefined();
    m_value = value;
    return true;
  }
  // Probes say nothing: their texts are not even formatted.
  if (!generateErrors) return false;
  int32_t line = element.line;
  // A true or false tag gets here only with text inside, since booleanOf takes the empty ones.
  // Such an element is given two messages: this one about the text, then the general ExpectingBool
  // below.
  if (strnIsEqualIC(element.tag, element.tagLength, "true")) {
    parser->addErrorAbout<MessageId::TrueWithText>(generateErrors, textOf(element), line);
  } else if (strnIsEqualIC(element.tag, element.tagLength, "false")) {
    parser->addErrorAbout<MessageId::FalseWithText>(generateErrors, textOf(element), line);
  }
  return parser->addErrorAbout<MessageId::ExpectingBool>(generateErrors, textOf(element), tagPath.c_str(), line);
}

// Tells XmlUnion whether isTheNextTag would go on to read the whole element, which it does just
// for the tags parseFromXmlLite lets through. On false the union goes back to probing each
// alternative.
bool XmlBool::probeReadsElement(const char* tag, size_t tagLength, bool isClosing)
{
  return !isClosing && isBooleanTag(tag, tagLength);
}

// The text matters as well as the tag, so this does a full silent parse into a throwaway XmlBool.
// The object's own value stays untouched, and the cursor is put back whatever the outcome.
bool XmlBool::isTheNextTag(XmlLiteParser* parser)
{
  XmlParserPosition pos = parser->getPosition();
  XmlBool probe;
  bool result = probe.parseFromXmlLite(parser, NullXString8, false);
  parser->restorePosition(pos);
  return result;
}

bool XmlString8::parseFromXmlLite(XmlLiteParser* parser, const XmlPath& tagPath, bool generateErrors)
{
  resetIfAlreadyDefined(parser, tagPath);
  // The tag is filled in beforehand because getElementAtOnce hands out only the text. When
  // getSimpleTag reads instead, it replaces the tag with the one found, which takeElement then
  // checks.
  XmlElementRead element = { "string", 6, NULL, 0, parser->line() };
  if (!parser->getElementAtOnce("string", &element.text, &element.textLength) &&
      !parser->getSimpleTag(&element.tag, &element.tagLength, &element.text, &element.textLength, NULL, generateErrors)) {
    return false;
  }
  return takeElement(parser, tagPath, element, generateErrors);
}

bool XmlString8::wouldTakeElement(XmlLiteParser*, const XmlElementRead& element)
{
  return tagIs(element.tag, element.tagLength, "string");
}

bool XmlString8::takeElement(XmlLiteParser* parser, const XmlPath& tagPath, const XmlElementRead& element,
                             bool generateErrors)
{
  if (tagIs(element.tag, element.tagLength, "string")) {
    setDefined();
    m_value.strsicpy(element.text, element.textLength);
    return true;
  }
  if (!generateErrors) return false;
  return parser->addXmlError<MessageId::ExpectingString>(generateErrors, tagPath.c_str(), element.line);
}

bool XmlString8::isTheNextTag(XmlLiteParser* parser)
{
  return parser->nextTagIsOpeningTag("string");
}

bool XmlString8::validate(XmlLiteParser*, const XmlPath&, const XmlParserPosition&, bool)
{
  // Adds no message of its own; silentFailure tells an empty string from other causes.
  return m_canBeEmpty || m_value.notEmpty();
}

bool XmlKey::parseFromXmlLite(XmlLiteParser* parser, const XmlPath& tagPath, bool generateErrors)
{
  resetIfAlreadyDefined(parser, tagPath);
  int32_t line = parser->line();
  // Defaults for the quick read, which gives no tag back; getSimpleTag overwrites them.
  const char* tag = "key";
  size_t tagLength = 3;
  const char* text;
  size_t textLength;
  // A free-key dictionary's keys are nearly all written the usual way.
  if (!parser->getKeyTagAtOnce(&text, &textLength) &&
      !parser->getSimpleTag(&tag, &tagLength, &text, &textLength, NULL, generateErrors)) {
    return false;
  }
  if (tagIs(tag, tagLength, "key")) {
    setDefined();
    m_value.strsicpy(text, textLength);
    // A pair's key: what follows is its value, named by it.
    parser->beginEntry(text, textLength);
    return true;
  }
  return parser->addXmlError<MessageId::ExpectingKey>(generateErrors, tagPath.c_str(), line);
}

bool XmlKey::isTheNextTag(XmlLiteParser* parser)
{
  return parser->nextTagIsOpeningTag("key");
}

bool XmlKey::validate(XmlLiteParser*, const XmlPath&, const XmlParserPosition&, bool)
{
  // An empty key is always refused; there is no switch for it as strings have.
  return m_value.notEmpty();
}

// Stores the bytes as they are, with no decoding. Null or zero-length input still makes the value
// defined, with size 0, so empty data differs from data that was not read.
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

bool XmlData::parseFromXmlLite(XmlLiteParser* parser, const XmlPath& tagPath, bool generateErrors)
{
  resetIfAlreadyDefined(parser, tagPath);
  XmlElementRead element = { "data", 4, NULL, 0, parser->line() };
  // The quick look is for the data tag alone; a string element is read by getSimpleTag, which sets
  // the tag.
  if (!parser->getElementAtOnce("data", &element.text, &element.textLength) &&
      !parser->getSimpleTag(&element.tag, &element.tagLength, &element.text, &element.textLength, NULL, generateErrors)) {
    return false;
  }
  return takeElement(parser, tagPath, element, generateErrors);
}

bool XmlData::wouldTakeElement(XmlLiteParser*, const XmlElementRead& element)
{
  return tagIs(element.tag, element.tagLength, "string") || tagIs(element.tag, element.tagLength, "data");
}

bool XmlData::takeElement(XmlLiteParser* parser, const XmlPath& tagPath, const XmlElementRead& element,
                          bool generateErrors)
{
  // The text of a string is kept byte for byte: "QUJD" gives those four bytes, while in a data
  // element it decodes to the three bytes "ABC".
  if (tagIs(element.tag, element.tagLength, "string")) {
    return setDataValue((const unsigned char*)element.text, element.textLength);
  }
  if (tagIs(element.tag, element.tagLength, "data")) {
    setDefined();
    // A value read again (a free-key dictionary's one pair, a reused element)
    // decodes into the buffer it already has when that is large enough.
    if (m_value.AllocatedSize() >= element.textLength) {
      // The text's length is room enough, as base64 turns four characters into at most three
      // bytes. The real size is set after decoding.
      size_t n = base64DecodeInto(element.text, element.textLength, m_value.dataSized(element.textLength));
      m_value.setSize(n);
      return true;
    }
    size_t decodedSize = 0;
    unsigned char* decoded = Base64DecodeTolvex(element.text, element.textLength, &decodedSize);
    // The decoder's buffer holds the whole text's length: all of it serves
    // the next value read here.
    m_value.stealValueFrom(decoded, decodedSize, element.textLength);
    return true;
  }
  if (!generateErrors) return false;
  return parser->addError<MessageId::ExpectingData>(generateErrors, tagPath.c_str(), element.line);
}

// Goes by the tag alone and accepts the same two as wouldTakeElement, so a union comes to the same
// choice by either way.
bool XmlData::isTheNextTag(XmlLiteParser* parser)
{
  return parser->nextTagIsOpeningTag("string") || parser->nextTagIsOpeningTag("data");
}

void XmlBool::describeSchema(XmlSchemaNode* node)
{
  node->m_kind = "boolean";
  node->m_type = getDescription();
  // The node gets pointers to the static lists, not copies.
  node->m_trueWords = trueWords;
  node->m_falseWords = falseWords;
  node->m_booleanWordCount = 2;
}

void XmlBool::describeValue(XmlValueNode* node) { node->setBoolean(m_value); }

void XmlString8::describeValue(XmlValueNode* node)
{
  node->setBytes(XmlValueNode::Kind::String, m_value.c_str(), m_value.sizeInNativeChars());
}

void XmlKey::describeValue(XmlValueNode* node)
{
  node->setBytes(XmlValueNode::Kind::String, m_value.c_str(), m_value.sizeInNativeChars());
}

void XmlData::describeValue(XmlValueNode* node)
{
  // These are the decoded bytes, not the base64 text; setBytes copies them, so the node does not
  // depend on this buffer.
  node->setBytes(XmlValueNode::Kind::Data, m_value.data(), m_value.size());
}
