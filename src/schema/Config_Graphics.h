// The Graphics section: video BIOS patching, injection switches, figures of
// the graphics card, EDID override and per-card settings.
#pragma once

#include "XmlDict.h"
#include "XmlScalars.h"
#include "XmlInteger.h"
#include "XmlUnion.h"
#include "XmlArray.h"

// One Find/Replace pair of PatchVBiosBytes; an entry with neither is valid.
class Graphics_PatchVBiosBytes_Class : public XmlDict
{
public:
  XmlData m_Find;
  XmlData m_Replace;

  XML_FIELDS(2) = {
    { "Find", m_Find },
    { "Replace", m_Replace },
  };
};

// Inject given per vendor.
class Graphics_Inject_Class : public XmlDict
{
public:
  XmlBool m_Intel;
  XmlBool m_ATI;
  XmlBool m_NVidia;

  XML_FIELDS(3) = {
    { "Intel", m_Intel },
    { "ATI", m_ATI },
    { "NVidia", m_NVidia },
  };
};

class Graphics_EDID_Class : public XmlDict
{
public:
  XmlBool m_Inject;
  XmlData m_Custom;
  XmlUInt16 m_VendorID;
  XmlUInt16 m_ProductID;
  XmlUInt16 m_HorizontalSyncPulseWidth;
  XmlUInt8 m_VideoInputSignal;

  XML_FIELDS(6) = {
    { "Inject", m_Inject },
    { "Custom", m_Custom },
    { "VendorID", m_VendorID },
    { "ProductID", m_ProductID },
    { "HorizontalSyncPulseWidth", m_HorizontalSyncPulseWidth },
    { "VideoInputSignal", m_VideoInputSignal },
  };

  // Custom goes with Inject true, and only as whole 128-byte blocks.
  bool validate(XmlLiteParser* parser, const XmlPath& tagPath, const XmlParserPosition& keyPos, bool generateErrors) override;
};

// One entry of ATI and of NVIDIA; Model is required.
class Graphics_ATI_NVIDIA_Class : public XmlDict
{
public:
  XmlString8 m_Model;
  XmlUInt32 m_IOPCIPrimaryMatch;
  XmlUInt32 m_IOPCISubDevId;
  XmlUInt64 m_VRAM;
  XmlUInt16 m_VideoPorts;
  XmlBool m_LoadVBios;

  XML_FIELDS(6) = {
    { "Model", m_Model },
    { "IOPCIPrimaryMatch", m_IOPCIPrimaryMatch },
    { "IOPCISubDevId", m_IOPCISubDevId },
    { "VRAM", m_VRAM },
    { "VideoPorts", m_VideoPorts },
    { "LoadVBios", m_LoadVBios },
  };
};

class Graphics_Class : public XmlDict
{
public:
  // One switch for all vendors, or one per vendor.
  class Inject_Class : public XmlUnion
  {
  public:
    XmlBool m_bool;
    Graphics_Inject_Class m_dict;

    XML_FIELDS(2) = { { m_bool }, { m_dict } };
  };

  XmlBool m_PatchVBios;
  XmlArray<Graphics_PatchVBiosBytes_Class> m_PatchVBiosBytes;
  Inject_Class m_Inject;
  XmlBool m_RadeonDeInit;
  XmlUInt64 m_VRAM;
  XmlUInt16 m_RefCLK;
  XmlBool m_LoadVBios;
  XmlUInt16 m_VideoPorts;
  XmlInt8 m_BootDisplay;
  XmlString8 m_FBName;
  XmlString8 m_NVCAP;
  XmlString8 m_display_cfg;
  XmlUInt32 m_DualLink;
  Graphics_EDID_Class m_EDID;
  XmlBool m_NvidiaGeneric;
  XmlBool m_NvidiaNoEFI;
  XmlBool m_NvidiaSingle;
  XmlUInt32 m_ig_platform_id;
  XmlUInt32 m_snb_platform_id;
  XmlArray<Graphics_ATI_NVIDIA_Class> m_ATI;
  XmlArray<Graphics_ATI_NVIDIA_Class> m_NVIDIA;

  XML_FIELDS(21) = {
    { "PatchVBios", m_PatchVBios },
    { "PatchVBiosBytes", m_PatchVBiosBytes },
    { "Inject", m_Inject },
    { "RadeonDeInit", m_RadeonDeInit },
    { "VRAM", m_VRAM },
    { "RefCLK", m_RefCLK },
    { "LoadVBios", m_LoadVBios },
    { "VideoPorts", m_VideoPorts },
    { "BootDisplay", m_BootDisplay },
    { "FBName", m_FBName },
    { "NVCAP", m_NVCAP },
    { "display-cfg", m_display_cfg },
    { "DualLink", m_DualLink },
    { "EDID", m_EDID },
    { "NvidiaGeneric", m_NvidiaGeneric },
    { "NvidiaNoEFI", m_NvidiaNoEFI },
    { "NvidiaSingle", m_NvidiaSingle },
    { "ig-platform-id", m_ig_platform_id },
    { "snb-platform-id", m_snb_platform_id },
    { "ATI", m_ATI },
    { "NVIDIA", m_NVIDIA },
  };
};
