// The protocol every schema value follows: read its own element, say whether
// it holds a value, check it, forget it.
#pragma once

#include "XmlLiteParser.h"

struct XmlSchemaNode;

class XmlAbstractType
{
public:
  bool m_isDefined;

  XmlAbstractType() : m_isDefined(false) {}
  XmlAbstractType(const XmlAbstractType&) = delete;
  XmlAbstractType& operator=(const XmlAbstractType&) = delete;
  virtual ~XmlAbstractType() {}

  virtual const char* getDescription() = 0;
  virtual void setDefined();
  virtual bool isDefined() const { return m_isDefined; }
  virtual void reset() { m_isDefined = false; }
  virtual bool isTheNextTag(XmlLiteParser* parser) = 0;
  virtual bool parseFromXmlLite(XmlLiteParser* parser, const XString8& tagPath, bool generateErrors) = 0;
  virtual bool validate(XmlLiteParser* parser, const XString8& tagPath, const XmlParserPosition& keyPos, bool generateErrors);
  // Fills *node with what this value accepts (XmlSchema.h).
  virtual void describeSchema(XmlSchemaNode* node);

protected:
  // A value read a second time without a reset: warn (always) and forget the first.
  void resetIfAlreadyDefined(XmlLiteParser* parser, const XString8& tagPath);
};
