// An <array> whose elements all have one schema type, created while reading
// and named by the array's path and their index.
#pragma once

#include "XmlScalars.h"

template<class T>
class XmlArray : public XmlAbstractType
{
protected:
  XObjArray<T> m_array;

public:
  const XObjArray<T>& elements() const { return m_array; }
  size_t size() const { return m_array.size(); }
  const T& operator[](size_t i) const { return m_array[i]; }

  const char* getDescription() override { return "array"; }
  bool isTheNextTag(XmlLiteParser* parser) override { return parser->nextTagIsOpeningTag("array"); }

  void reset() override
  {
    XmlAbstractType::reset();
    m_array.setEmpty();
  }

  bool parseFromXmlLite(XmlLiteParser* parser, const XString8& tagPath, bool generateErrors) override
  {
    resetIfAlreadyDefined(parser, tagPath);
    if (!parser->consumeOpeningTag("array", true)) return false;
    setDefined();
    size_t index = 0;
    while (!parser->nextTagIsClosingTag("array")) {
      XString8 elementPath = tagPath;
      elementPath.S8Catf("[%zu]", index);
      T* element = newElement();
      if (!element->parseFromXmlLite(parser, elementPath, generateErrors)) {
        delete element;
        return false;
      }
      m_array.AddReference(element, true);
      ++index;
    }
    parser->consumeClosingTag("array");
    return true;
  }

  bool validate(XmlLiteParser* parser, const XString8& tagPath, const XmlParserPosition& keyPos, bool generateErrors) override
  {
    for (size_t i = 0; i < m_array.size(); ++i) {
      if (!m_array[i].validate(parser, tagPath, keyPos, generateErrors)) return false;
    }
    return true;
  }

protected:
  virtual T* newElement() { return new T; }
};

class XmlString8Array : public XmlArray<XmlString8>
{
};
