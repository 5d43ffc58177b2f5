// The DSDT settings of the ACPI section: its patches and its named fixes.
#pragma once

#include "XmlDict.h"
#include "XmlArray.h"
#include "XmlScalars.h"
#include "XmlInteger.h"

class ACPI_DSDT_Patch_Class : public XmlDict
{
public:
  XmlString8 m_Comment;
  XmlBool m_Disabled;
  XmlData m_Find;
  XmlData m_Replace;
  XmlData m_TgtBridge;

  XML_FIELDS(5) = {
    { "Comment", m_Comment },
    { "Disabled", m_Disabled },
    { "Find", m_Find },
    { "Replace", m_Replace },
    { "TgtBridge", m_TgtBridge },
  };
};

// One fix of Fixes. It may be written under its plain name or under its
// suffixed name (which carries its bit); each spelling keeps its own value.
// The boolean inherited from XmlBool is not used.
class ACPI_DSDT_Fixe : public XmlBool
{
public:
  const char* m_suffixedName; // NULL when the fix has only its plain name
  const char* m_plainName;
  uint32_t m_bit;
  XmlBool m_plainNameValue;
  XmlBool m_suffixedNameValue;

  ACPI_DSDT_Fixe(const char* suffixedName, const char* plainName, uint32_t bit)
    : m_suffixedName(suffixedName), m_plainName(plainName), m_bit(bit)
  {
  }
};

class ACPI_DSDT_Fixes_Class : public XmlEntryReadingDict
{
public:
  static constexpr size_t fixCount = 31;

  // No field table: keys are matched against both names of every fix.
  ACPI_DSDT_Fixe m_fixes[fixCount] = {
    { "AddDTGP_0001", "AddDTGP", 0x1 },
    { "FixDarwin_0002", "FixDarwin", 0x2 },
    { "FixShutdown_0004", "FixShutdown", 0x4 },
    { "AddMCHC_0008", "AddMCHC", 0x8 },
    { "FixHPET_0010", "FixHPET", 0x10 },
    { "FakeLPC_0020", "FakeLPC", 0x20 },
    { "FixIPIC_0040", "FixIPIC", 0x40 },
    { "FixSBUS_0080", "FixSBUS", 0x80 },
    { "FixDisplay_0100", "FixDisplay", 0x100 },
    { "FixIDE_0200", "FixIDE", 0x200 },
    { "FixSATA_0400", "FixSATA", 0x400 },
    { "FixFirewire_0800", "FixFirewire", 0x800 },
    { "FixUSB_1000", "FixUSB", 0x1000 },
    { "FixLAN_2000", "FixLAN", 0x2000 },
    { "FixAirport_4000", "FixAirport", 0x4000 },
    { "FixHDA_8000", "FixHDA", 0x8000 },
    { "FixDarwin7_10000", "FixDarwin7", 0x10000 },
    { "FIX_RTC_20000", "FixRTC", 0x20000 },
    { "FIX_TMR_40000", "FixTMR", 0x40000 },
    { "AddIMEI_80000", "AddIMEI", 0x80000 },
    { "FIX_INTELGFX_100000", "FixIntelGfx", 0x100000 },
    { "FIX_WAK_200000", "FixWAK", 0x200000 },
    { "DeleteUnused_400000", "DeleteUnused", 0x400000 },
    { "FIX_ADP1_800000", "FixADP1", 0x800000 },
    { "AddPNLF_1000000", "AddPNLF", 0x1000000 },
    { "FIX_S3D_2000000", "FixS3D", 0x2000000 },
    { "FIX_ACST_4000000", "FixACST", 0x4000000 },
    { "AddHDMI_8000000", "AddHDMI", 0x8000000 },
    { "FixRegions_10000000", "FixRegions", 0x10000000 },
    { "FixHeaders_20000000", "FixHeaders", 0x20000000 },
    { NULL, "FixMutex", 0x40000000 },
  };

  XmlAbstractType* parseValueFromXmlLite(XmlLiteParser* parser, const XmlPath& tagPath, bool generateErrors,
                                         const XmlParserPosition& keyPos, const char* key, size_t keyLength,
                                         bool* found) override;
  void reset() override;
  void describeSchema(XmlSchemaNode* node) override;
  // Each fix under the name it was read under.
  void describeValue(XmlValueNode* node) override;
};

class DSDT_Class : public XmlDict
{
public:
  XmlString8 m_Name;
  XmlBool m_Debug;
  XmlBool m_Rtc8Allowed;
  XmlUInt8 m_PNLF_UID;
  XmlUInt32 m_FixMask;
  ACPI_DSDT_Fixes_Class m_Fixes;
  XmlArray<ACPI_DSDT_Patch_Class> m_Patches;
  XmlBool m_ReuseFFFF;
  XmlBool m_SuspendOverride;

  XML_FIELDS(9) = {
    { "Name", m_Name },
    { "Debug", m_Debug },
    { "Rtc8Allowed", m_Rtc8Allowed },
    { "PNLF_UID", m_PNLF_UID },
    { "FixMask", m_FixMask },
    { "Fixes", m_Fixes },
    { "Patches", m_Patches },
    { "ReuseFFFF", m_ReuseFFFF },
    { "SuspendOverride", m_SuspendOverride },
  };
};
