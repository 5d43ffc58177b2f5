// The Devices section: property injection, substitute device identifiers,
// audio and USB switches.
#pragma once

#include "XmlDict.h"
#include "XmlScalars.h"
#include "XmlInteger.h"
#include "XmlUnion.h"
#include "XmlArray.h"
#include "Config_Devices_Properties.h"

// One property of an Arbitrary device. The keys are lower case here, while AddProperties spells
// its similar keys with capitals.
class Devices_Arbitrary_CustomProperties_Class : public XmlDict
{
public:
  XmlBool m_disabled;
  XmlString8 m_key;
  // Accepts a number, a boolean or raw data; the AddProperties counterpart has no boolean form.
  XmlInt32OrBoolOrData m_value;

  XML_FIELDS(3) = {
    { "disabled", m_disabled },
    { "key", m_key },
    { "value", m_value },
  };
};

// Groups properties under one PCI address, so the address is written once for the whole list; an
// AddProperties entry instead names its device itself.
class Devices_Arbitrary_Class : public XmlDict
{
public:
  XmlString8 m_PciAddr;
  XmlString8 m_Comment;
  XmlArray<Devices_Arbitrary_CustomProperties_Class> m_CustomProperties;

  XML_FIELDS(3) = {
    { "PciAddr", m_PciAddr },
    { "Comment", m_Comment },
    { "CustomProperties", m_CustomProperties },
  };
};

// One flat entry: device, key and value stand side by side, so several properties for one device
// repeat Device.
class Devices_AddProperties_Dict_Class : public XmlDict
{
public:
  XmlString8 m_Device;
  XmlBool m_Disabled;
  XmlString8 m_Key;
  XmlInt32OrData m_Value;

  XML_FIELDS(4) = {
    { "Device", m_Device },
    { "Disabled", m_Disabled },
    { "Key", m_Key },
    { "Value", m_Value },
  };
};

// The identifiers are independent 32-bit numbers; one left out stays undefined, which differs from
// one given as 0.
class Devices_FakeID_Class : public XmlDict
{
public:
  XmlUInt32 m_ATI;
  XmlUInt32 m_NVidia;
  XmlUInt32 m_IntelGFX;
  XmlUInt32 m_LAN;
  XmlUInt32 m_WIFI;
  XmlUInt32 m_SATA;
  XmlUInt32 m_XHCI;
  XmlUInt32 m_IMEI;

  XML_FIELDS(8) = {
    { "ATI", m_ATI },
    { "NVidia", m_NVidia },
    { "IntelGFX", m_IntelGFX },
    { "LAN", m_LAN },
    { "WIFI", m_WIFI },
    { "SATA", m_SATA },
    { "XHCI", m_XHCI },
    { "IMEI", m_IMEI },
  };
};

// Inject is a union here, although the keys of the same name in Devices and USB are plain
// booleans.
class Devices_Audio_Class : public XmlDict
{
public:
  // A layout number, or one of the words "Detect" and "No".
  class Inject_Class : public XmlUnion
  {
  public:
    XmlInt32 m_int32;
    XmlString8 m_string;

    // The rows name no key since both forms are values of the single key Inject. validate()
    // applies the word list only when m_string is the form defined.
    XML_FIELDS(2) = {
      { m_int32 },
      { m_string },
    };

    bool validate(XmlLiteParser* parser, const XmlPath& tagPath, const XmlParserPosition& keyPos, bool generateErrors) override;
    void describeSchema(XmlSchemaNode* node) override;
  };

  XmlBool m_ResetHDA;
  Inject_Class m_Inject;
  XmlBool m_AFGLowPowerState;

  XML_FIELDS(3) = {
    { "ResetHDA", m_ResetHDA },
    { "Inject", m_Inject },
    { "AFGLowPowerState", m_AFGLowPowerState },
  };
};

class Devices_USB_Class : public XmlDict
{
public:
  XmlBool m_Inject;
  XmlBool m_AddClockID;
  XmlBool m_FixOwnership;
  XmlBool m_HighCurrent;
  XmlBool m_NameEH00;

  XML_FIELDS(5) = {
    { "Inject", m_Inject },
    { "AddClockID", m_AddClockID },
    { "FixOwnership", m_FixOwnership },
    { "HighCurrent", m_HighCurrent },
    { "NameEH00", m_NameEH00 },
  };
};

// Gathers the section's own switches and its nested dictionaries. Properties can be given through
// three keys, Properties, Arbitrary and AddProperties, and this class does not check them against
// each other.
class Devices_Class : public XmlDict
{
public:
  // Either a single string or a dictionary keyed by device path.
  class Properties_Class : public XmlUnion
  {
  public:
    XmlString8 m_string;
    Devices_Properties_Dict_Class m_dict;

    // Which form was used shows in whether m_string or m_dict is defined; no further check is
    // added here.
    XML_FIELDS(2) = {
      { m_string },
      { m_dict },
    };
  };

  XmlBool m_Inject;
  XmlBool m_SetIntelBacklight;
  XmlBool m_SetIntelMaxBacklight;
  XmlUInt16 m_IntelMaxValue;
  Properties_Class m_Properties;
  XmlBool m_LANInjection;
  XmlBool m_HDMIInjection;
  XmlBool m_NoDefaultProperties;
  XmlArray<Devices_Arbitrary_Class> m_Arbitrary;
  XmlArray<Devices_AddProperties_Dict_Class> m_AddProperties;
  Devices_FakeID_Class m_FakeID;
  XmlBool m_UseIntelHDMI;
  XmlBool m_ForceHPET;
  XmlUInt64 m_DisableFunctions;
  XmlData m_AirportBridgeDeviceName;
  Devices_Audio_Class m_Audio;
  Devices_USB_Class m_USB;

  // The left column is the text looked for in the settings, so renaming a member alone leaves the
  // file format unchanged.
  XML_FIELDS(17) = {
    { "Inject", m_Inject },
    { "SetIntelBacklight", m_SetIntelBacklight },
    { "SetIntelMaxBacklight", m_SetIntelMaxBacklight },
    { "IntelMaxValue", m_IntelMaxValue },
    { "Properties", m_Properties },
    { "LANInjection", m_LANInjection },
    { "HDMIInjection", m_HDMIInjection },
    { "NoDefaultProperties", m_NoDefaultProperties },
    { "Arbitrary", m_Arbitrary },
    { "AddProperties", m_AddProperties },
    { "FakeID", m_FakeID },
    { "UseIntelHDMI", m_UseIntelHDMI },
    { "ForceHPET", m_ForceHPET },
    { "DisableFunctions", m_DisableFunctions },
    { "AirportBridgeDeviceName", m_AirportBridgeDeviceName },
    { "Audio", m_Audio },
    { "USB", m_USB },
  };
};
