// The RtVariables section: runtime NVRAM variables and the list of variables
// to block.
#pragma once

#include "XmlDict.h"
#include "XmlScalars.h"
#include "XmlInteger.h"
#include "XmlArray.h"

// One entry of Block: a variable named by its vendor Guid and its Name.
class Devices_RtVariables_Block : public XmlDict
{
public:
  XmlString8 m_Comment;
  XmlBool m_Disabled;
  XmlString8 m_Guid;
  XmlString8 m_Name;

  XML_FIELDS(4) = {
    { "Comment", m_Comment },
    { "Disabled", m_Disabled },
    { "Guid", m_Guid },
    { "Name", m_Name },
  };

  Devices_RtVariables_Block() {}
  ~Devices_RtVariables_Block() override {}
};

class Devices_RtVariables : public XmlDict
{
public:
  // Raw bytes, or a word such as UseMacAddr0 kept as its bytes: all accepted.
  class ROM_Class : public XmlData
  {
  public:
    bool validate(XmlLiteParser* parser, const XmlPath& tagPath, const XmlParserPosition& keyPos, bool generateErrors) override;
  };

  ROM_Class m_ROM;
  XmlString8 m_MLB;
  XmlUInt32 m_CsrActiveConfig;
  XmlUInt16 m_BooterConfig;
  XmlString8 m_BooterCfg;
  XmlArray<Devices_RtVariables_Block> m_Block;

  XML_FIELDS(6) = {
    { "ROM", m_ROM },
    { "MLB", m_MLB },
    { "CsrActiveConfig", m_CsrActiveConfig },
    { "BooterConfig", m_BooterConfig },
    { "BooterCfg", m_BooterCfg },
    { "Block", m_Block },
  };

  Devices_RtVariables() {}
  ~Devices_RtVariables() override {}
};
