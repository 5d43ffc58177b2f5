// The protocol every schema value follows: read its own element, say whether
// it holds a value, check it, forget it.
#pragma once

#include "XmlLiteParser.h"
#include "XmlPath.h"
#include "XmlReadRecord.h"

struct XmlSchemaNode;
struct XmlValueNode;

// strnIsEqual against a word given literally, inline: the tag is exactly
// its bytes (a tag holding a NUL differs there).
template<size_t N>
inline bool tagIs(const char* tag, size_t tagLength, const char (&word)[N])
{
  return tagLength == N - 1 && memcmp(tag, word, N - 1) == 0;
}

// One element as getSimpleTag read it: its tag, its text, and the line the
// reading started on (the line of every message about it).
struct XmlElementRead
{
  const char* tag;
  size_t tagLength;
  const char* text;
  size_t textLength;
  int32_t line;
};

// The element's text, which word and range messages are about.
inline XmlMessageText textOf(const XmlElementRead& element) { return XmlMessageText(element.text, element.textLength); }

class XmlAbstractType
{
public:
  bool m_isDefined;

  XmlAbstractType() : m_isDefined(false), m_isElementType(false), m_readAt(0) {}
  XmlAbstractType(const XmlAbstractType&) = delete;
  XmlAbstractType& operator=(const XmlAbstractType&) = delete;
  virtual ~XmlAbstractType() {}

  virtual const char* getDescription() = 0;
  // Asked of every value read, so not virtual: no class has its own notion.
  void setDefined()
  {
    if (m_isDefined) panic("m_isDefined");
    m_isDefined = true;
  }
  bool isDefined() const { return m_isDefined; }
  virtual void reset() { m_isDefined = false; }
  virtual bool isTheNextTag(XmlLiteParser* parser) = 0;
  virtual bool parseFromXmlLite(XmlLiteParser* parser, const XmlPath& tagPath, bool generateErrors) = 0;
  virtual bool validate(XmlLiteParser* parser, const XmlPath& tagPath, const XmlParserPosition& keyPos, bool generateErrors);
  // Fills *node with what this value accepts (XmlSchema.h).
  virtual void describeSchema(XmlSchemaNode* node);
  // Fills *node with what this value holds, once it counts as present
  // (XmlValueTree.h).
  virtual void describeValue(XmlValueNode* node);

  // For the notes of a drop: whether the value holds other values (a
  // dictionary, an array, a union of one), which go with it; and what its own
  // check comes to when it fails without a message.
  virtual bool holdsValues() { return false; }
  virtual XmlDropCause silentFailure() { return XmlDropCause::Check; }

  // Where the value's entry starts in the text, plus one, when the read keeps
  // a record (XmlReadRecord); 0 otherwise.
  uint32_t readAt() const { return m_readAt; }
  void setReadAt(uint32_t at) { m_readAt = at; }

  // Whether this is an XmlElementType: only that class can say so.
  bool isElementType() const { return m_isElementType; }

protected:
  // A value read a second time without a reset: warn (always) and forget the first.
  void resetIfAlreadyDefined(XmlLiteParser* parser, const XmlPath& tagPath)
  {
    if (isDefined()) warnAndReset(parser, tagPath);
  }

private:
  friend class XmlElementType;
  // A flag rather than a virtual question: a union asks it of every
  // alternative of every value it reads.
  bool m_isElementType;
  // In the padding after the flags: a value takes no more room for it.
  uint32_t m_readAt;

  explicit XmlAbstractType(bool isElementType) : m_isDefined(false), m_isElementType(isElementType), m_readAt(0) {}
  void warnAndReset(XmlLiteParser* parser, const XmlPath& tagPath);
};

// A value read from one element (<tag>text</tag>), which lets a union read
// the element once rather than have each alternative probe it and the chosen
// one read it again. Given the element, read without a message and with this
// value not defined: whether isTheNextTag would have said yes, and what
// parseFromXmlLite would then have done after its getSimpleTag. The types of
// the framework mark isTheNextTag, parseFromXmlLite and these three final,
// so that a type made from one cannot read otherwise than the union does.
class XmlElementType : public XmlAbstractType
{
public:
  XmlElementType() : XmlAbstractType(true) {}

  virtual bool wouldTakeElement(XmlLiteParser* parser, const XmlElementRead& element) = 0;
  virtual bool takeElement(XmlLiteParser* parser, const XmlPath& tagPath, const XmlElementRead& element,
                           bool generateErrors) = 0;
  // Whether isTheNextTag, before the element with this tag, reads it.
  virtual bool probeReadsElement(const char* tag, size_t tagLength, bool isClosing) = 0;
};
