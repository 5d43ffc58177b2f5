// Fixed-width integers, read in decimal or hexadecimal and checked against
// the full range of their width.
#pragma once

#include <stdint.h>

#include <limits>

#include "XmlAbstractType.h"
#include "XmlSchema.h"
#include "XmlValueTree.h"

// Holds the reading that does not depend on a width: magnitude and sign travel apart, so one
// implementation covers everything from INT64_MIN to UINT64_MAX, and the template below converts
// to its own type.
class XmlInteger : public XmlElementType
{
public:
  bool isTheNextTag(XmlLiteParser* parser) final;

  // Reads one element; on success the absolute value and the sign.
  bool parseXmlInteger(XmlLiteParser* parser, const XmlPath& tagPath, uint64_t* magnitude, bool* negative,
                       int64_t minimum, uint64_t maximum, bool generateErrors);
  // The same for an element already read.
  bool integerOfElement(XmlLiteParser* parser, const XmlPath& tagPath, const XmlElementRead& element,
                        uint64_t* magnitude, bool* negative, int64_t minimum, uint64_t maximum, bool generateErrors);

  bool wouldTakeElement(XmlLiteParser* parser, const XmlElementRead& element) final;
  // Reading <integer> takes it; anything else is read to see whether it holds an integer.
  bool probeReadsElement(const char* tag, size_t tagLength, bool isClosing) final;
};

template<typename IntType>
class XmlIntegerOfWidth : public XmlInteger
{
  // 0 before a read and after a reset, but also a legitimate value, so only the defined flag tells
  // these apart.
  IntType m_value;

public:
  XmlIntegerOfWidth() : m_value(0) {}
  IntType value() const { return m_value; }
  void reset() override { XmlInteger::reset(); m_value = 0; }
  void describeValue(XmlValueNode* node) override
  {
    // The negation is done in uint64_t, where it cannot overflow: -5 gives 5, and INT64_MIN gives
    // 9223372036854775808, which int64_t cannot hold.
    bool negative = std::numeric_limits<IntType>::is_signed && m_value < 0;
    node->setInteger(negative, negative ? 0 - (uint64_t)(int64_t)m_value : (uint64_t)m_value);
  }
  // The type's own limits go down as the bounds, so a true result means the narrowing below loses
  // nothing; the flag and m_value are set only then.
  bool parseFromXmlLite(XmlLiteParser* parser, const XmlPath& tagPath, bool generateErrors) final
  {
    uint64_t magnitude;
    bool negative;
    if (!parseXmlInteger(parser, tagPath, &magnitude, &negative, (int64_t)std::numeric_limits<IntType>::min(),
                         (uint64_t)std::numeric_limits<IntType>::max(), generateErrors)) {
      return false;
    }
    setDefined();
    // For an int8 read from -128, 0 - 128 is 0xFFFFFFFFFFFFFF80, whose low byte 0x80 is -128.
    m_value = negative ? (IntType)(0 - magnitude) : (IntType)magnitude;
    return true;
  }
  // The same conversion for an element already read, but without the resetIfAlreadyDefined call of
  // parseXmlInteger: on failure an earlier value stays as it was.
  bool takeElement(XmlLiteParser* parser, const XmlPath& tagPath, const XmlElementRead& element,
                   bool generateErrors) final
  {
    uint64_t magnitude;
    bool negative;
    if (!integerOfElement(parser, tagPath, element, &magnitude, &negative, (int64_t)std::numeric_limits<IntType>::min(),
                          (uint64_t)std::numeric_limits<IntType>::max(), generateErrors)) {
      return false;
    }
    setDefined();
    m_value = negative ? (IntType)(0 - magnitude) : (IntType)magnitude;
    return true;
  }
  void describeSchema(XmlSchemaNode* node) override
  {
    node->m_kind = "integer";
    node->m_type = getDescription();
    node->m_bits = sizeof(IntType) * 8;
    node->m_signed = std::numeric_limits<IntType>::is_signed;
    // The minimum is passed as signed and the maximum as unsigned, so that the bounds of both
    // int64_t and uint64_t fit.
    node->m_minimum = (int64_t)std::numeric_limits<IntType>::min();
    node->m_maximum = (uint64_t)std::numeric_limits<IntType>::max();
  }
};

// Each class adds only its description, which describeSchema also reports as the type. IntType can
// be at most 64 bits wide, as its limits and values pass through int64_t and uint64_t.
class XmlUInt8 : public XmlIntegerOfWidth<uint8_t> { public: const char* getDescription() override { return "uint8"; } };
class XmlInt8 : public XmlIntegerOfWidth<int8_t> { public: const char* getDescription() override { return "int8"; } };
class XmlUInt16 : public XmlIntegerOfWidth<uint16_t> { public: const char* getDescription() override { return "uint16"; } };
class XmlInt16 : public XmlIntegerOfWidth<int16_t> { public: const char* getDescription() override { return "int16"; } };
class XmlUInt32 : public XmlIntegerOfWidth<uint32_t> { public: const char* getDescription() override { return "uint32"; } };
class XmlInt32 : public XmlIntegerOfWidth<int32_t> { public: const char* getDescription() override { return "int32"; } };
class XmlUInt64 : public XmlIntegerOfWidth<uint64_t> { public: const char* getDescription() override { return "uint64"; } };
class XmlInt64 : public XmlIntegerOfWidth<int64_t> { public: const char* getDescription() override { return "int64"; } };
