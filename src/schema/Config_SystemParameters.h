// The SystemParameters section: kext injection, caches, backlight and
// system identity switches.
#pragma once

#include "XmlDict.h"
#include "XmlScalars.h"
#include "XmlInteger.h"
#include "XmlUnion.h"

class SystemParameters_Class : public XmlDict
{
public:
  // A boolean, or the word "Detect" to let the loader decide.
  class InjectKexts_Class : public XmlBoolOrString
  {
  public:
    bool validate(XmlLiteParser* parser, const XmlPath& tagPath, const XmlParserPosition& keyPos, bool generateErrors) override;
    void describeSchema(XmlSchemaNode* node) override;
  };

  InjectKexts_Class m_InjectKexts;
  XmlBool m_NoCaches;
  XmlUInt16 m_BacklightLevel;
  XmlString8 m_CustomUUID;
  XmlBool m_InjectSystemID;
  XmlBool m_NvidiaWeb;

  XML_FIELDS(6) = {
    { "InjectKexts", m_InjectKexts },
    { "NoCaches", m_NoCaches },
    { "BacklightLevel", m_BacklightLevel },
    { "CustomUUID", m_CustomUUID },
    { "InjectSystemID", m_InjectSystemID },
    { "NvidiaWeb", m_NvidiaWeb },
  };

  SystemParameters_Class() {}
  ~SystemParameters_Class() override {}

  bool validate(XmlLiteParser* parser, const XmlPath& tagPath, const XmlParserPosition& keyPos, bool generateErrors) override;
};
