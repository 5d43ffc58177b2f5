// The SMBIOS section: identity values, memory description and slot list.
// Its dictionaries accept whatever keys are missing: every value was checked
// as it was read, and an absent one simply stays unset.
#pragma once

#include "XmlDict.h"
#include "XmlScalars.h"
#include "XmlInteger.h"
#include "XmlArray.h"

// One memory module. The dictionary itself accepts missing keys, but Type, when it is checked,
// must be one of the known words.
class SMBIOS_Memory_Modules_Class : public XmlDict
{
public:
  // The memory technology, one of a fixed list of words.
  class Type_Class : public XmlString8
  {
  public:
    // Unlike the dictionary around it, this check can fail: an undefined value or an unknown word
    // leads to a warning.
    bool validate(XmlLiteParser* parser, const XmlPath& tagPath, const XmlParserPosition& keyPos, bool generateErrors) override;
    // Publishes the same words that validate accepts, so the two must keep sharing one array.
    void describeSchema(XmlSchemaNode* node) override;
  };

  // Nothing here compares this number with SlotCount or with the Slot of other modules, so two
  // entries may carry the same one.
  XmlUInt64 m_Slot;
  XmlUInt32 m_Size;
  XmlUInt32 m_Frequency;
  XmlString8 m_Vendor;
  XmlString8 m_Part;
  XmlString8 m_Serial;
  Type_Class m_Type;

  XML_FIELDS(7) = {
    { "Slot", m_Slot },
    { "Size", m_Size },
    { "Frequency", m_Frequency },
    { "Vendor", m_Vendor },
    { "Part", m_Part },
    { "Serial", m_Serial },
    { "Type", m_Type },
  };

  // Replaces the check inherited from XmlDict, so a module with only Size set is accepted.
  bool validate(XmlLiteParser*, const XmlPath&, const XmlParserPosition&, bool) override { return true; }
};

class SMBIOS_Memory_Class : public XmlDict
{
public:
  // Not checked against the list: a SlotCount of 4 with two entries in Modules is accepted.
  XmlUInt8 m_SlotCount;
  XmlUInt8 m_Channels;
  XmlArray<SMBIOS_Memory_Modules_Class> m_Modules;

  XML_FIELDS(3) = {
    { "SlotCount", m_SlotCount },
    { "Channels", m_Channels },
    { "Modules", m_Modules },
  };

  bool validate(XmlLiteParser*, const XmlPath&, const XmlParserPosition&, bool) override { return true; }
};

// One expansion slot. Device is limited to a word list; ID, Type and Name are not checked against
// it or against each other.
class SMBIOS_Slots_Class : public XmlDict
{
public:
  // The kind of device in the slot, one of a fixed list of words.
  class Device_Class : public XmlString8
  {
  public:
    // Follows the same pattern as the memory type: undefined or unknown words lead to a warning,
    // and a listed word such as LAN passes.
    bool validate(XmlLiteParser* parser, const XmlPath& tagPath, const XmlParserPosition& keyPos, bool generateErrors) override;
    void describeSchema(XmlSchemaNode* node) override;
  };

  Device_Class m_Device;
  XmlUInt8 m_ID;
  // A plain 8-bit number here, unlike the Type of a memory module, which is a word.
  XmlUInt8 m_Type;
  XmlString8 m_Name;

  XML_FIELDS(4) = {
    { "Device", m_Device },
    { "ID", m_ID },
    { "Type", m_Type },
    { "Name", m_Name },
  };

  // A slot that lacks Device, or any other key, is accepted by this check.
  bool validate(XmlLiteParser*, const XmlPath&, const XmlParserPosition&, bool) override { return true; }
};

class SMBIOS_Class : public XmlDict
{
public:
  XmlBool m_Trust;
  // The only signed number in the section, so it can hold negative values such as -1, down to
  // -128.
  XmlInt8 m_MemoryRank;
  // A single nested dictionary held by value, whereas Slots is a list; its modules sit one level
  // deeper, in its own Modules.
  SMBIOS_Memory_Class m_Memory;
  XmlArray<SMBIOS_Slots_Class> m_Slots;
  XmlString8 m_ProductName;
  XmlUInt16 m_SmbiosVersion;
  XmlString8 m_BiosVersion;
  XmlString8 m_BiosReleaseDate;
  XmlString8 m_EfiVersion;
  XmlUInt32 m_FirmwareFeatures;
  XmlUInt32 m_FirmwareFeaturesMask;
  XmlUInt64 m_PlatformFeature;
  XmlString8 m_BiosVendor;
  XmlString8 m_Manufacturer;
  XmlString8 m_Version;
  XmlString8 m_Family;
  XmlString8 m_SerialNumber;
  XmlString8 m_SmUUID;
  XmlString8 m_BoardManufacturer;
  XmlString8 m_BoardSerialNumber;
  // The key is spelled Board-ID in the table below. A hyphen cannot be part of a C++ name, so the
  // member has an underscore instead.
  XmlString8 m_Board_ID;
  XmlString8 m_BoardVersion;
  XmlUInt8 m_BoardType;
  XmlBool m_Mobile;
  XmlString8 m_LocationInChassis;
  XmlString8 m_ChassisManufacturer;
  XmlString8 m_ChassisAssetTag;
  XmlUInt8 m_ChassisType;
  XmlBool m_NoRomInfo;

  // The key text, not the member name, is what the configuration must spell. The count of 29
  // includes Memory and Slots, each of which takes one row however much it contains.
  XML_FIELDS(29) = {
    { "Trust", m_Trust },
    { "MemoryRank", m_MemoryRank },
    { "Memory", m_Memory },
    { "Slots", m_Slots },
    { "ProductName", m_ProductName },
    { "SmbiosVersion", m_SmbiosVersion },
    { "BiosVersion", m_BiosVersion },
    { "BiosReleaseDate", m_BiosReleaseDate },
    { "EfiVersion", m_EfiVersion },
    { "FirmwareFeatures", m_FirmwareFeatures },
    { "FirmwareFeaturesMask", m_FirmwareFeaturesMask },
    { "PlatformFeature", m_PlatformFeature },
    { "BiosVendor", m_BiosVendor },
    { "Manufacturer", m_Manufacturer },
    { "Version", m_Version },
    { "Family", m_Family },
    { "SerialNumber", m_SerialNumber },
    { "SmUUID", m_SmUUID },
    { "BoardManufacturer", m_BoardManufacturer },
    { "BoardSerialNumber", m_BoardSerialNumber },
    { "Board-ID", m_Board_ID },
    { "BoardVersion", m_BoardVersion },
    { "BoardType", m_BoardType },
    { "Mobile", m_Mobile },
    { "LocationInChassis", m_LocationInChassis },
    { "ChassisManufacturer", m_ChassisManufacturer },
    { "ChassisAssetTag", m_ChassisAssetTag },
    { "ChassisType", m_ChassisType },
    { "NoRomInfo", m_NoRomInfo },
  };

  // Accepts the section with any keys missing, so code that reads an identity value must first ask
  // whether it is defined.
  bool validate(XmlLiteParser*, const XmlPath&, const XmlParserPosition&, bool) override { return true; }
};
