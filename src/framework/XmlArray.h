// An <array> whose elements all have one schema type, created while reading
// and named by the array's path and their index.
#pragma once

#include "XmlDrops.h"
#include "XmlScalars.h"
#include "XmlSchema.h"
#include "XmlValueTree.h"

#include <memory>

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
  bool holdsValues() override { return true; }

  void reset() override
  {
    XmlAbstractType::reset();
    m_array.setEmpty();
  }

  bool parseFromXmlLite(XmlLiteParser* parser, const XmlPath& tagPath, bool generateErrors) override
  {
    resetIfAlreadyDefined(parser, tagPath);
    if (!parser->consumeOpeningTag("array", true)) return false;
    setDefined();
    // A read with a record places each element and keeps every one, so that
    // an element is named by its place among them.
    XmlReadRecord* record = parser->record();
    size_t index = 0;
    bool settled = false;
    // An element not kept is reset and read into again: resetting costs less
    // than deleting and building one.
    T* spare = NULL;
    while (!parser->nextTagIsClosingTag("array")) {
      XmlPath elementPath(tagPath, index);
      T* element = spare != NULL ? spare : newElement();
      spare = NULL;
      if (record != NULL) element->setReadAt(offsetIn(parser, parser->current()) + 1);
      if (!element->parseFromXmlLite(parser, elementPath, generateErrors)) {
        delete element;
        return false;
      }
      if (keepsElement(parser, element, elementPath, generateErrors, &settled) || record != NULL) {
        m_array.AddReference(element, true);
      } else {
        // Elements are made as T (newElement): its own reset, inline.
        element->T::reset();
        spare = element;
      }
      ++index;
    }
    delete spare;
    parser->consumeClosingTag("array");
    return true;
  }

  // The element as the array would make it.
  void describeSchema(XmlSchemaNode* node) override
  {
    node->m_kind = "array";
    node->m_type = getDescription();
    std::unique_ptr<T> element(newElement());
    element->describeSchema(node->addItem());
  }

  // The elements kept: all of them, when the read kept every value.
  __attribute__((cold)) void describeValue(XmlValueNode* node) override
  {
    node->kind = XmlValueNode::Kind::Array;
    for (size_t i = 0; i < m_array.size(); ++i) {
      XmlValueNode* item = node->addItem();
      m_array[i].describeValue(item);
      item->at = m_array[i].readAt();
    }
  }

  bool validate(XmlLiteParser* parser, const XmlPath& tagPath, const XmlParserPosition& keyPos, bool generateErrors) override
  {
    for (size_t i = 0; i < m_array.size(); ++i) {
      if (!m_array[i].validate(parser, tagPath, keyPos, generateErrors)) {
        // Read with a record, every element is kept: i is its index.
        noteFailingPart(parser, m_array[i], NULL, i);
        return false;
      }
    }
    return true;
  }

protected:
  virtual T* newElement() { return new T; }

private:
  // validate runs over the elements in order and stops at the first that
  // fails; it is called later, with the same generateErrors, and its outcome
  // does not depend on the path or position it is given (they only go into
  // message texts). So an element that passes it adding nothing changes
  // nothing there and need not be kept, nor any element after the first that
  // fails (*settled): memory stays near the file's size, however many
  // elements. The check made here has its messages dropped again; the kept
  // elements are checked for real by validate.
  static bool keepsElement(XmlLiteParser* parser, T* element, const XmlPath& elementPath, bool generateErrors,
                           bool* settled)
  {
    if (*settled) return false;
    size_t before = parser->messageCount();
    XmlParserPosition here = parser->getPosition();
    bool passes = element->validate(parser, elementPath, here, generateErrors);
    bool silent = parser->messageCount() == before;
    parser->dropMessagesFrom(before);
    if (!passes) *settled = true;
    return !passes || !silent;
  }
};

class XmlString8Array : public XmlArray<XmlString8>
{
};
