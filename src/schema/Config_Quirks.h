// The Quirks section: memory-map and kernel work-arounds, with the list of
// MMIO ranges that stay mapped.
#pragma once

#include "XmlDict.h"
#include "XmlScalars.h"
#include "XmlInteger.h"
#include "XmlArray.h"

// One MMIO range of MmioWhitelist.
class Quirks_MmioWhitelist_Class : public XmlDict
{
public:
  XmlString8 m_Comment;
  // Zero is treated like a missing address: an entry with Enabled true and Address 0 is warned
  // about, while any other address is accepted whatever Enabled says.
  XmlUInt64 m_Address;
  // An unset switch counts as off in validate, so an entry with neither Address nor Enabled is
  // accepted.
  XmlBool m_Enabled;

  // The argument matches the three rows; a further key needs its member, its row and a count of 4.
  XML_FIELDS(3) = {
    { "Comment", m_Comment },
    { "Address", m_Address },
    { "Enabled", m_Enabled },
  };

  Quirks_MmioWhitelist_Class() {}
  ~Quirks_MmioWhitelist_Class() override {}

  // An enabled range needs an address.
  bool validate(XmlLiteParser* parser, const XmlPath& tagPath, const XmlParserPosition& keyPos, bool generateErrors) override;
};

// Nearly all members are switches; the exceptions are one number, one string and one list. Each
// quirk is read on its own, and nothing here checks one against another, so a combination that
// makes no sense is not reported by this class.
class Quirks_Class : public XmlDict
{
public:
  XmlBool m_AvoidRuntimeDefrag;
  XmlBool m_DevirtualiseMmio;
  XmlBool m_DisableSingleUser;
  XmlBool m_DisableVariableWrite;
  XmlBool m_DiscardHibernateMap;
  XmlBool m_EnableSafeModeSlide;
  XmlBool m_EnableWriteUnprotector;
  XmlBool m_ForceExitBootServices;
  XmlBool m_ProtectMemoryRegions;
  XmlBool m_ProtectSecureBoot;
  XmlBool m_ProtectUefiServices;
  XmlBool m_ProvideConsoleGopEnable;
  XmlBool m_ProvideCustomSlide;
  // An 8-bit unsigned number among the switches, so 255 is the largest value it can hold. Nothing
  // here ties it to ProvideCustomSlide: either may be set without the other.
  XmlUInt8 m_ProvideMaxSlide;
  XmlBool m_RebuildAppleMemoryMap;
  XmlBool m_SetupVirtualMap;
  XmlBool m_SignalAppleOS;
  XmlBool m_SyncRuntimePermissions;
  // The one nested list of the section. Its entries have their own validate, which is where an
  // enabled range without an address is caught.
  XmlArray<Quirks_MmioWhitelist_Class> m_MmioWhitelist;
  XmlBool m_FuzzyMatch;
  // May be left out: the section's validate returns true without looking at it, so code that uses
  // the value has to allow for its being unset.
  XmlString8 m_KernelCache;
  XmlBool m_AppleXcpmExtraMsrs;
  XmlBool m_AppleXcpmForceBoost;
  XmlBool m_DisableIoMapper;
  XmlBool m_DisableLinkeditJettison;
  XmlBool m_DummyPowerManagement;
  XmlBool m_ExternalDiskIcons;
  XmlBool m_IncreasePciBarSize;
  XmlBool m_PowerTimeoutKernelPanic;
  XmlBool m_ThirdPartyDrives;
  XmlBool m_XhciPortLimit;

  // The 31 rows follow the order of the members above, which makes a forgotten one easy to spot. A
  // new quirk needs a member, a row and a higher count.
  XML_FIELDS(31) = {
    { "AvoidRuntimeDefrag", m_AvoidRuntimeDefrag },
    { "DevirtualiseMmio", m_DevirtualiseMmio },
    { "DisableSingleUser", m_DisableSingleUser },
    { "DisableVariableWrite", m_DisableVariableWrite },
    { "DiscardHibernateMap", m_DiscardHibernateMap },
    { "EnableSafeModeSlide", m_EnableSafeModeSlide },
    { "EnableWriteUnprotector", m_EnableWriteUnprotector },
    { "ForceExitBootServices", m_ForceExitBootServices },
    { "ProtectMemoryRegions", m_ProtectMemoryRegions },
    { "ProtectSecureBoot", m_ProtectSecureBoot },
    { "ProtectUefiServices", m_ProtectUefiServices },
    { "ProvideConsoleGopEnable", m_ProvideConsoleGopEnable },
    { "ProvideCustomSlide", m_ProvideCustomSlide },
    { "ProvideMaxSlide", m_ProvideMaxSlide },
    { "RebuildAppleMemoryMap", m_RebuildAppleMemoryMap },
    { "SetupVirtualMap", m_SetupVirtualMap },
    { "SignalAppleOS", m_SignalAppleOS },
    { "SyncRuntimePermissions", m_SyncRuntimePermissions },
    { "MmioWhitelist", m_MmioWhitelist },
    { "FuzzyMatch", m_FuzzyMatch },
    { "KernelCache", m_KernelCache },
    { "AppleXcpmExtraMsrs", m_AppleXcpmExtraMsrs },
    { "AppleXcpmForceBoost", m_AppleXcpmForceBoost },
    { "DisableIoMapper", m_DisableIoMapper },
    { "DisableLinkeditJettison", m_DisableLinkeditJettison },
    { "DummyPowerManagement", m_DummyPowerManagement },
    { "ExternalDiskIcons", m_ExternalDiskIcons },
    { "IncreasePciBarSize", m_IncreasePciBarSize },
    { "PowerTimeoutKernelPanic", m_PowerTimeoutKernelPanic },
    { "ThirdPartyDrives", m_ThirdPartyDrives },
    { "XhciPortLimit", m_XhciPortLimit },
  };

  Quirks_Class() {}
  ~Quirks_Class() override {}

  // Returns true whatever was read. Without this override the check inherited from XmlDict would
  // apply instead.
  bool validate(XmlLiteParser* parser, const XmlPath& tagPath, const XmlParserPosition& keyPos, bool generateErrors) override;
};
