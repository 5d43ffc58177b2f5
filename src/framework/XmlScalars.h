// Booleans, strings, keys and data.
#pragma once

#include "XmlAbstractType.h"
#include "XBuffer.h"

// Whether the text is one of the words; letter case is not significant, and
// only A-Z fold. The words can be given in braces: isOneOf(text, { "a", "b" }).
template<size_t N>
bool isOneOf(const XString8& text, const char* const (&words)[N])
{
  for (const char* word : words) {
    // Compared through c_str() with no length given, so the text ends at its first zero byte; the
    // overload below goes by a length instead.
    if (XStringAbstract__compare(text.c_str(), word, true) == 0) return true;
  }
  return false;
}

// The same for the bytes of an element's text, as the reader hands them out.
template<size_t N>
bool isOneOf(const char* text, size_t length, const char* const (&words)[N])
{
  for (const char* word : words) {
    if (strnIsEqualIC(text, length, word)) return true;
  }
  return false;
}

// A boolean that starts as false and goes back to false on reset. A false value alone does not
// tell whether one was read; isDefined does.
class XmlBool : public XmlElementType
{
  bool m_value;

public:
  XmlBool() : m_value(false) {}
  bool value() const { return m_value; }
  const char* getDescription() override { return "boolean"; }
  void describeSchema(XmlSchemaNode* node) override;
  void reset() override { XmlAbstractType::reset(); m_value = false; }
  void describeValue(XmlValueNode* node) override;
  bool isTheNextTag(XmlLiteParser* parser) final;
  bool parseFromXmlLite(XmlLiteParser* parser, const XmlPath& tagPath, bool generateErrors) final;
  // Must foresee what takeElement will do: XmlUnion settles on the first alternative that says yes
  // here and tries no other if takeElement then fails.
  bool wouldTakeElement(XmlLiteParser* parser, const XmlElementRead& element) final;
  bool takeElement(XmlLiteParser* parser, const XmlPath& tagPath, const XmlElementRead& element,
                   bool generateErrors) final;
  bool probeReadsElement(const char* tag, size_t tagLength, bool isClosing) final;
};

class XmlString8 : public XmlElementType
{
protected:
  // Read by validate and describeSchema, so the check and its description agree. It belongs to the
  // type and not to the value read: reset leaves it alone.
  bool m_canBeEmpty;
  XString8 m_value;

public:
  XmlString8() : m_canBeEmpty(false) {}
  const XString8& value() const { return m_value; }
  const char* getDescription() override { return "string"; }
  void describeSchema(XmlSchemaNode* node) override;
  void reset() override { XmlAbstractType::reset(); m_value.setEmpty(); }
  void describeValue(XmlValueNode* node) override;
  // Serves a validate that fails without a message. The cause is worked out from the value held:
  // Empty when there is no text, otherwise Check, for instance when a derived class's validate
  // refuses a text that is not empty.
  XmlDropCause silentFailure() override { return m_value.isEmpty() ? XmlDropCause::Empty : XmlDropCause::Check; }
  bool isTheNextTag(XmlLiteParser* parser) final;
  bool parseFromXmlLite(XmlLiteParser* parser, const XmlPath& tagPath, bool generateErrors) final;
  bool wouldTakeElement(XmlLiteParser* parser, const XmlElementRead& element) final;
  bool takeElement(XmlLiteParser* parser, const XmlPath& tagPath, const XmlElementRead& element,
                   bool generateErrors) final;
  // Its probe looks at the next tag, not at the element.
  bool probeReadsElement(const char*, size_t, bool) final { return false; }
  // Left open to derived classes, while the reading methods are final: a stricter string changes
  // what it accepts here, after the text is stored.
  bool validate(XmlLiteParser* parser, const XmlPath& tagPath, const XmlParserPosition& keyPos, bool generateErrors) override;
};

// A string for which empty text is a valid value.
class XmlString8AllowEmpty : public XmlString8
{
public:
  // Runs after the base constructor has set the flag to false, so true is what stays.
  XmlString8AllowEmpty() { m_canBeEmpty = true; }
};

// The name in a dictionary's pair. Unlike the scalars above, it has no takeElement or
// wouldTakeElement, so parseFromXmlLite does all the reading and also tells the parser that an
// entry begins.
class XmlKey : public XmlAbstractType
{
  XString8 m_value;

public:
  const XString8& value() const { return m_value; }
  const char* getDescription() override { return "key"; }
  void describeSchema(XmlSchemaNode* node) override;
  void reset() override { XmlAbstractType::reset(); m_value.setEmpty(); }
  void describeValue(XmlValueNode* node) override;
  // Has its own cause for emptiness, so that a missing key name is told apart from an empty string
  // value.
  XmlDropCause silentFailure() override { return m_value.isEmpty() ? XmlDropCause::EmptyKey : XmlDropCause::Check; }
  bool isTheNextTag(XmlLiteParser* parser) override;
  bool parseFromXmlLite(XmlLiteParser* parser, const XmlPath& tagPath, bool generateErrors) override;
  bool validate(XmlLiteParser* parser, const XmlPath& tagPath, const XmlParserPosition& keyPos, bool generateErrors) override;
};

// Raw bytes, read from a data element by decoding it or from a string element as they stand. The
// tag alone decides; the content is not checked when an alternative is chosen.
class XmlData : public XmlElementType
{
  // Its allocated size may exceed its size: takeElement decodes into the same buffer again when
  // the next text fits, and otherwise takes over the decoder's buffer.
  XBuffer<unsigned char> m_value;

public:
  const XBuffer<unsigned char>& value() const { return m_value; }
  const char* getDescription() override { return "data"; }
  void describeSchema(XmlSchemaNode* node) override;
  // Sets the size to 0 and does not ask for the buffer to be released.
  void reset() override { XmlAbstractType::reset(); m_value.setSize(0); }
  void describeValue(XmlValueNode* node) override;
  // Copies the bytes, so the caller keeps its own buffer. It returns true in every case.
  bool setDataValue(const unsigned char* bytes, size_t length);
  bool isTheNextTag(XmlLiteParser* parser) final;
  bool parseFromXmlLite(XmlLiteParser* parser, const XmlPath& tagPath, bool generateErrors) final;
  bool wouldTakeElement(XmlLiteParser* parser, const XmlElementRead& element) final;
  bool takeElement(XmlLiteParser* parser, const XmlPath& tagPath, const XmlElementRead& element,
                   bool generateErrors) final;
  // Its probe looks at the next tag, not at the element.
  bool probeReadsElement(const char*, size_t, bool) final { return false; }
};
