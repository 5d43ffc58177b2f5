// The KernelAndKextPatches section: patching switches, the ATI connector patch
// and the three lists of find-and-replace patches.
#pragma once

#include "XmlDict.h"
#include "XmlScalars.h"
#include "XmlInteger.h"
#include "XmlArray.h"

// One entry of KextsToPatch.
class KernelAndKextPatches_KextsToPatch_Class : public XmlDict
{
public:
  XmlString8 m_Name;
  // Declared XmlString8AllowEmpty, while the other four text keys of this entry are plain
  // XmlString8.
  XmlString8AllowEmpty m_Comment;
  // The entry's validate does not look at this switch, so a disabled entry without Find or Replace
  // bytes is still warned about.
  XmlBool m_Disabled;
  XmlUInt32 m_RangeFind;
  XmlUInt32 m_Skip;
  XmlData m_StartPattern;
  XmlData m_MaskStart;
  // Together with m_Replace this decides whether the entry is accepted: at least one of the two
  // must hold a byte.
  XmlData m_Find;
  XmlData m_Replace;
  // Does not count as patch content in validate: an entry with only Name and Procedure gets the
  // warning.
  XmlString8 m_Procedure;
  // Masks are not weighed by validate either, so a mask cannot stand in for missing Find and
  // Replace bytes.
  XmlData m_MaskFind;
  XmlData m_MaskReplace;
  XmlUInt32 m_Count;
  XmlString8 m_MatchOS;
  XmlString8 m_MatchBuild;
  XmlBool m_InfoPlistPatch;

  // Ties each key to the member that takes its value. The argument is the number of rows, so a new
  // key needs a member, a row here and a count raised from 16 to 17.
  XML_FIELDS(16) = {
    { "Name", m_Name },
    { "Comment", m_Comment },
    { "Disabled", m_Disabled },
    { "RangeFind", m_RangeFind },
    { "Skip", m_Skip },
    { "StartPattern", m_StartPattern },
    { "MaskStart", m_MaskStart },
    { "Find", m_Find },
    { "Replace", m_Replace },
    { "Procedure", m_Procedure },
    { "MaskFind", m_MaskFind },
    { "MaskReplace", m_MaskReplace },
    { "Count", m_Count },
    { "MatchOS", m_MatchOS },
    { "MatchBuild", m_MatchBuild },
    { "InfoPlistPatch", m_InfoPlistPatch },
  };

  // Accepts the entry as soon as Find or Replace has at least one byte; otherwise the result is
  // that of the warning call.
  bool validate(XmlLiteParser* parser, const XmlPath& tagPath, const XmlParserPosition& keyPos, bool generateErrors) override;
};

// One entry of KernelToPatch: a kext entry without InfoPlistPatch.
class KernelAndKextPatches_KernelToPatch_Class : public XmlDict
{
public:
  XmlString8 m_Name;
  XmlString8AllowEmpty m_Comment;
  XmlBool m_Disabled;
  XmlUInt32 m_RangeFind;
  XmlUInt32 m_Skip;
  XmlData m_StartPattern;
  XmlData m_MaskStart;
  XmlData m_Find;
  XmlData m_Replace;
  XmlString8 m_Procedure;
  XmlData m_MaskFind;
  XmlData m_MaskReplace;
  XmlUInt32 m_Count;
  XmlString8 m_MatchOS;
  XmlString8 m_MatchBuild;

  // The rows are listed apart from those of the kext entry, so a key meant for both kinds must be
  // added to both classes, each with its own count.
  XML_FIELDS(15) = {
    { "Name", m_Name },
    { "Comment", m_Comment },
    { "Disabled", m_Disabled },
    { "RangeFind", m_RangeFind },
    { "Skip", m_Skip },
    { "StartPattern", m_StartPattern },
    { "MaskStart", m_MaskStart },
    { "Find", m_Find },
    { "Replace", m_Replace },
    { "Procedure", m_Procedure },
    { "MaskFind", m_MaskFind },
    { "MaskReplace", m_MaskReplace },
    { "Count", m_Count },
    { "MatchOS", m_MatchOS },
    { "MatchBuild", m_MatchBuild },
  };

  // Applies the same test as the kext entry, through the same helper, so the two cannot drift
  // apart.
  bool validate(XmlLiteParser* parser, const XmlPath& tagPath, const XmlParserPosition& keyPos, bool generateErrors) override;
};

// One entry of BootPatches: no Name, Procedure or InfoPlistPatch.
class KernelAndKextPatches_BootPatch_Class : public XmlDict
{
public:
  XmlString8AllowEmpty m_Comment;
  XmlBool m_Disabled;
  XmlUInt32 m_RangeFind;
  XmlUInt32 m_Skip;
  XmlData m_StartPattern;
  XmlData m_MaskStart;
  XmlData m_Find;
  XmlData m_Replace;
  XmlData m_MaskFind;
  XmlData m_MaskReplace;
  XmlUInt32 m_Count;
  XmlString8 m_MatchOS;
  XmlString8 m_MatchBuild;

  // Two rows fewer than the kernel entry, 13 against 15, because Name and Procedure are left out
  // here.
  XML_FIELDS(13) = {
    { "Comment", m_Comment },
    { "Disabled", m_Disabled },
    { "RangeFind", m_RangeFind },
    { "Skip", m_Skip },
    { "StartPattern", m_StartPattern },
    { "MaskStart", m_MaskStart },
    { "Find", m_Find },
    { "Replace", m_Replace },
    { "MaskFind", m_MaskFind },
    { "MaskReplace", m_MaskReplace },
    { "Count", m_Count },
    { "MatchOS", m_MatchOS },
    { "MatchBuild", m_MatchBuild },
  };

  // Only Find and Replace matter here too: a StartPattern of 8 bytes with neither of them still
  // leads to the warning.
  bool validate(XmlLiteParser* parser, const XmlPath& tagPath, const XmlParserPosition& keyPos, bool generateErrors) override;
};

// Holds the section's switches and its lists. Its own validate does not look inside the lists; the
// patch entries carry their own check in their classes.
class KernelAndKextPatches_Class : public XmlDict
{
public:
  XmlBool m_Debug;
  XmlBool m_KernelLapic;
  XmlBool m_KernelXCPM;
  XmlBool m_KernelPm;
  XmlBool m_PanicNoKextDump;
  XmlBool m_AppleIntelCPUPM;
  XmlBool m_AppleRTC;
  XmlBool m_EightApple;
  XmlBool m_DellSMBIOSPatch;
  XmlUInt32 m_FakeCPUID;
  // Being defined is enough to silence the ATI warnings in validate, which does not examine the
  // text.
  XmlString8 m_ATIConnectorsController;
  // Without a controller this key earns a warning, but the section is still accepted.
  XmlData m_ATIConnectorsData;
  // Without a controller this gives one warning when it holds bytes and two when it is defined but
  // empty.
  XmlData m_ATIConnectorsPatch;
  // The entries are plain strings, not dictionaries, so the Find or Replace rule does not apply to
  // them.
  XmlArray<XmlString8> m_ForceKextsToLoad;
  XmlArray<KernelAndKextPatches_KextsToPatch_Class> m_KextsToPatch;
  XmlArray<KernelAndKextPatches_KernelToPatch_Class> m_KernelToPatch;
  XmlArray<KernelAndKextPatches_BootPatch_Class> m_BootPatches;

  // The count covers the lists as well as the single values: ten switches and numbers, three ATI
  // keys and four lists make 17.
  XML_FIELDS(17) = {
    { "Debug", m_Debug },
    { "KernelLapic", m_KernelLapic },
    { "KernelXCPM", m_KernelXCPM },
    { "KernelPm", m_KernelPm },
    { "PanicNoKextDump", m_PanicNoKextDump },
    { "AppleIntelCPUPM", m_AppleIntelCPUPM },
    { "AppleRTC", m_AppleRTC },
    { "EightApple", m_EightApple },
    { "DellSMBIOSPatch", m_DellSMBIOSPatch },
    { "FakeCPUID", m_FakeCPUID },
    { "ATIConnectorsController", m_ATIConnectorsController },
    { "ATIConnectorsData", m_ATIConnectorsData },
    { "ATIConnectorsPatch", m_ATIConnectorsPatch },
    { "ForceKextsToLoad", m_ForceKextsToLoad },
    { "KextsToPatch", m_KextsToPatch },
    { "KernelToPatch", m_KernelToPatch },
    { "BootPatches", m_BootPatches },
  };

  // The ATI connector keys only mean something with a controller; never fails.
  bool validate(XmlLiteParser* parser, const XmlPath& tagPath, const XmlParserPosition& keyPos, bool generateErrors) override;
};
