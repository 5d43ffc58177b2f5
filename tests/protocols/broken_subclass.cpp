// Subclasses that break a protocol of the framework: each BREAK_ case must
// fail to compile (the protocol tests build it and expect the compiler's
// error); with none defined, the same file compiles (built with every build),
// so a case fails for its break alone.
#include "XmlComposite.h"
#include "XmlDict.h"
#include "XmlInteger.h"
#include "XmlScalars.h"
#include "XmlUnion.h"

namespace {

// A plain dictionary with a step of its own for its entries: the walk reads
// them inline, so there is no step to override.
class EntryStep : public XmlDict
{
public:
  XmlBool m_a;
  XML_FIELDS(1) = { { "A", m_a } };
#ifdef BREAK_DICT_ENTRY_STEP
  XmlAbstractType* parseValueFromXmlLite(XmlLiteParser*, const XmlPath&, bool, const XmlParserPosition&, const char*,
                                         size_t, bool*) override
  {
    return NULL;
  }
#endif
};

// A plain dictionary with a walk of its own.
class OwnWalk : public XmlDict
{
public:
  XmlBool m_a;
  XML_FIELDS(1) = { { "A", m_a } };
#ifdef BREAK_DICT_WALK
  bool parseFromXmlLite(XmlLiteParser*, const XmlPath&, bool) override { return false; }
#endif
};

// A dictionary that reads its entries itself, with a walk of its own besides.
class ReadingDict : public XmlEntryReadingDict
{
public:
  XmlAbstractType* parseValueFromXmlLite(XmlLiteParser*, const XmlPath&, bool, const XmlParserPosition&, const char*,
                                         size_t, bool* found) override
  {
    *found = false;
    return NULL;
  }
#ifdef BREAK_READING_DICT_WALK
  bool parseFromXmlLite(XmlLiteParser*, const XmlPath&, bool) override { return false; }
#endif
};

// A plain dictionary that forgets its table.
class NoTable : public XmlDict
{
public:
#ifndef BREAK_DICT_WITHOUT_TABLE
  XmlBool m_a;
  XML_FIELDS(1) = { { "A", m_a } };
#endif
};

// A table handed out apart from its index.
class SplitTable : public XmlDict
{
public:
  XmlBool m_a;
  XML_FIELDS(1) = { { "A", m_a } };
#ifdef BREAK_TABLE_WITHOUT_INDEX
  void getFields(XmlDictField** fields, size_t* count) override
  {
    *fields = m_fields;
    *count = 1;
  }
#endif
};

// A string read otherwise than a union reads it.
class StrictString : public XmlString8
{
public:
#ifdef BREAK_ELEMENT_READ
  bool parseFromXmlLite(XmlLiteParser*, const XmlPath&, bool) override { return false; }
#endif
#ifdef BREAK_ELEMENT_PROBE
  bool isTheNextTag(XmlLiteParser*) override { return false; }
#endif
#ifdef BREAK_ELEMENT_TAKE
  bool takeElement(XmlLiteParser*, const XmlPath&, const XmlElementRead&, bool) override { return false; }
#endif
  bool validate(XmlLiteParser*, const XmlPath&, const XmlParserPosition&, bool) override { return true; }
};

// An integer type that changes its reading.
class OddInteger : public XmlUInt8
{
public:
#ifdef BREAK_INTEGER_READ
  bool parseFromXmlLite(XmlLiteParser*, const XmlPath&, bool) override { return false; }
#endif
};

// A value of one element that leaves out one of the element methods.
class PartialElement : public XmlElementType
{
public:
  const char* getDescription() override { return "partial"; }
  bool isTheNextTag(XmlLiteParser*) override { return false; }
  bool parseFromXmlLite(XmlLiteParser*, const XmlPath&, bool) override { return false; }
  bool wouldTakeElement(XmlLiteParser*, const XmlElementRead&) override { return false; }
  bool probeReadsElement(const char*, size_t, bool) override { return false; }
#ifndef BREAK_ELEMENT_MISSING_STEP
  bool takeElement(XmlLiteParser*, const XmlPath&, const XmlElementRead&, bool) override { return false; }
#endif
};

// A value that is no XmlElementType, claiming to be one.
class Claiming : public XmlAbstractType
{
public:
#ifdef BREAK_ELEMENT_CLAIM
  Claiming() : XmlAbstractType(true) {}
#endif
#ifdef BREAK_ELEMENT_METHOD_ELSEWHERE
  bool wouldTakeElement(XmlLiteParser*, const XmlElementRead&) override { return true; }
#endif
  const char* getDescription() override { return "claiming"; }
  bool isTheNextTag(XmlLiteParser*) override { return false; }
  bool parseFromXmlLite(XmlLiteParser*, const XmlPath&, bool) override { return false; }
};

} // namespace

// Each class made once, so that an abstract one is an error here.
size_t brokenSubclassSizes()
{
  EntryStep entryStep;
  OwnWalk ownWalk;
  ReadingDict readingDict;
  NoTable noTable;
  SplitTable splitTable;
  StrictString strictString;
  OddInteger oddInteger;
  PartialElement partialElement;
  Claiming claiming;
  return sizeof entryStep + sizeof ownWalk + sizeof readingDict + sizeof noTable + sizeof splitTable +
         sizeof strictString + sizeof oddInteger + sizeof partialElement + sizeof claiming;
}
