// The ACPI section: tables to drop, DSDT and SSDT settings, switches, the
// table order and the device renames.
#pragma once

#include "XmlDict.h"
#include "XmlArray.h"
#include "XmlComposite.h"
#include "XmlScalars.h"
#include "XmlInteger.h"
#include "XmlUnion.h"
#include "Config_ACPI_DSDT.h"

// Element type of ACPI_Class::m_DropTables, so one array entry is a dictionary that can hold these
// four keys.
class ACPI_DropTables_Class : public XmlDict
{
public:
  XmlString8 m_Signature;
  XmlString8 m_TableId;
  XmlUInt32 m_Length;
  XmlBool m_DropForAllOS;

  // Ties each key's text to the member declared for it. The number in parentheses equals the count
  // of rows, so a new key needs a member, a row and a higher number.
  XML_FIELDS(4) = {
    { "Signature", m_Signature },
    { "TableId", m_TableId },
    { "Length", m_Length },
    { "DropForAllOS", m_DropForAllOS },
  };
};

// The dictionary alternative of SSDT_Class::Generate_Class, which holds it by value, so it has to
// be complete before that class.
class SSDT_Generate_Class : public XmlDict
{
public:
  XmlBool m_PStates;
  XmlBool m_CStates;
  XmlBool m_APSN;
  XmlBool m_APLF;
  // A switch here, while the PluginType key directly under SSDT is a number with a member of its
  // own.
  XmlBool m_PluginType;

  XML_FIELDS(5) = {
    { "PStates", m_PStates },
    { "CStates", m_CStates },
    { "APSN", m_APSN },
    { "APLF", m_APLF },
    { "PluginType", m_PluginType },
  };
};

class SSDT_Class : public XmlDict
{
public:
  // Either a plain switch or the detailed dictionary.
  class Generate_Class : public XmlUnion
  {
  public:
    XmlBool m_bool;
    SSDT_Generate_Class m_dict;
    // Rows without key text: both alternatives stand for the value of the one key Generate and
    // differ only in type.
    XML_FIELDS(2) = { { m_bool }, { m_dict } };
  };

  Generate_Class m_Generate;
  XmlBool m_DropOem;
  XmlBool m_NoOemTableId;
  XmlBool m_NoDynamicExtract;
  XmlBool m_UseSystemIO;
  XmlBool m_EnableC7;
  XmlBool m_EnableC6;
  XmlBool m_EnableC4;
  XmlBool m_EnableC2;
  // Wider than the 8-bit numbers below: 1000 fits here, but not in a byte, which ends at 255.
  XmlUInt16 m_C3Latency;
  XmlUInt8 m_PLimitDict;
  XmlUInt8 m_UnderVoltStep;
  XmlBool m_DoubleFirstState;
  XmlUInt8 m_MinMultiplier;
  XmlUInt8 m_MaxMultiplier;
  XmlUInt8 m_PluginType;

  XML_FIELDS(16) = {
    { "Generate", m_Generate },
    { "DropOem", m_DropOem },
    { "NoOemTableId", m_NoOemTableId },
    { "NoDynamicExtract", m_NoDynamicExtract },
    { "UseSystemIO", m_UseSystemIO },
    { "EnableC7", m_EnableC7 },
    { "EnableC6", m_EnableC6 },
    { "EnableC4", m_EnableC4 },
    { "EnableC2", m_EnableC2 },
    { "C3Latency", m_C3Latency },
    { "PLimitDict", m_PLimitDict },
    { "UnderVoltStep", m_UnderVoltStep },
    { "DoubleFirstState", m_DoubleFirstState },
    { "MinMultiplier", m_MinMultiplier },
    { "MaxMultiplier", m_MaxMultiplier },
    { "PluginType", m_PluginType },
  };
};

// Keys are the device paths to rename, so any key text is accepted.
class ACPI_RenamesDevices_Class : public XmlFreeKeyDict<XmlKeyAndValue<XmlString8>>
{
};

// Held by value as ConfigPlist::m_ACPI. Nesting of members follows nesting of keys:
// /ACPI/SSDT/Generate/PStates leads through m_SSDT and m_Generate to m_PStates in the union's
// m_dict.
class ACPI_Class : public XmlDict
{
public:
  XmlArray<ACPI_DropTables_Class> m_DropTables;
  DSDT_Class m_DSDT;
  SSDT_Class m_SSDT;
  XmlUInt32 m_ResetAddress;
  XmlUInt8 m_ResetValue;
  XmlBool m_HaltEnabler;
  XmlBool m_FixHeaders;
  XmlBool m_FixMCFG;
  XmlBool m_DisableASPM;
  XmlBool m_smartUPS;
  XmlBool m_PatchAPIC;
  // A list of plain strings, unlike DropTables, whose entries are dictionaries.
  XmlArray<XmlString8> m_SortedOrder;
  XmlBool m_AutoMerge;
  XmlString8Array m_DisabledAML;
  ACPI_RenamesDevices_Class m_RenameDevices;

  XML_FIELDS(15) = {
    { "DropTables", m_DropTables },
    { "DSDT", m_DSDT },
    { "SSDT", m_SSDT },
    { "ResetAddress", m_ResetAddress },
    { "ResetValue", m_ResetValue },
    { "HaltEnabler", m_HaltEnabler },
    { "FixHeaders", m_FixHeaders },
    { "FixMCFG", m_FixMCFG },
    { "DisableASPM", m_DisableASPM },
    { "smartUPS", m_smartUPS },
    { "PatchAPIC", m_PatchAPIC },
    { "SortedOrder", m_SortedOrder },
    { "AutoMerge", m_AutoMerge },
    { "DisabledAML", m_DisabledAML },
    { "RenameDevices", m_RenameDevices },
  };
};
