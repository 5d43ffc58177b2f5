// Custom boot menu entries, legacy entries and tools. An entry may hold
// sub-entries of its own kind, so the entry tree is as deep as the file makes it.
#pragma once

#include "XmlDict.h"
#include "XmlUnion.h"
#include "XmlArray.h"

class GUI_Custom_Entry_VolumeType_Class : public XmlUnion
{
public:
  XmlString8 m_string;
  XmlArray<XmlString8> m_array;
  XML_FIELDS(2) = { { m_string }, { m_array } };
};

class GUI_Custom_Entry_Class : public XmlDict
{
public:
  // Every level of SubEntries costs the reader a few stack frames; a file
  // must not be able to exhaust the stack by nesting alone.
  static constexpr size_t maxSubEntriesLevel = 32;

  class Hidden_Class : public XmlUnion
  {
  public:
    XmlBool m_bool;
    XmlString8 m_string;
    XML_FIELDS(2) = { { m_bool }, { m_string } };
    bool validate(XmlLiteParser* parser, const XmlPath& tagPath, const XmlParserPosition& keyPos, bool generateErrors) override;
    void describeSchema(XmlSchemaNode* node) override;
  };

  // The entries of SubEntries sit one level below the entry that holds them.
  class SubEntries_Class : public XmlArray<GUI_Custom_Entry_Class>
  {
    size_t m_ownerLevel;

  public:
    explicit SubEntries_Class(size_t ownerLevel) : m_ownerLevel(ownerLevel) {}
    bool parseFromXmlLite(XmlLiteParser* parser, const XmlPath& tagPath, bool generateErrors) override;
    void describeSchema(XmlSchemaNode* node) override;

  protected:
    GUI_Custom_Entry_Class* newElement() override;
  };

  XmlBool m_Disabled;
  XmlString8 m_Volume;
  XmlString8 m_Path;
  XmlString8 m_Settings;
  XmlBool m_CommonSettings;
  XmlString8 m_AddArguments;
  XmlString8 m_Arguments;
  XmlString8 m_Title;
  XmlString8 m_FullTitle;
  XmlString8 m_Image;
  XmlData m_ImageData;
  XmlString8 m_DriveImage;
  XmlData m_DriveImageData;
  XmlString8 m_Hotkey;
  XmlBoolOrStringOrData m_CustomLogo;
  XmlString8 m_BootBgColor;
  Hidden_Class m_Hidden;
  XmlString8 m_Type;
  GUI_Custom_Entry_VolumeType_Class m_VolumeType;
  XmlBoolOrString m_InjectKexts;
  XmlBool m_NoCaches;
  XmlString8 m_Kernel;
  SubEntries_Class m_SubEntries;

  XML_FIELDS(23) = {
    { "Disabled", m_Disabled },
    { "Volume", m_Volume },
    { "Path", m_Path },
    { "Settings", m_Settings },
    { "CommonSettings", m_CommonSettings },
    { "AddArguments", m_AddArguments },
    { "Arguments", m_Arguments },
    { "Title", m_Title },
    { "FullTitle", m_FullTitle },
    { "Image", m_Image },
    { "ImageData", m_ImageData },
    { "DriveImage", m_DriveImage },
    { "DriveImageData", m_DriveImageData },
    { "Hotkey", m_Hotkey },
    { "CustomLogo", m_CustomLogo },
    { "BootBgColor", m_BootBgColor },
    { "Hidden", m_Hidden },
    { "Type", m_Type },
    { "VolumeType", m_VolumeType },
    { "InjectKexts", m_InjectKexts },
    { "NoCaches", m_NoCaches },
    { "Kernel", m_Kernel },
    { "SubEntries", m_SubEntries },
  };

  // A top-level entry of Entries or Tool is at level 0.
  explicit GUI_Custom_Entry_Class(size_t level = 0) : m_SubEntries(level) {}
};

class GUI_Custom_Legacy_Class : public XmlDict
{
public:
  XmlBool m_Disabled;
  XmlString8 m_Volume;
  XmlString8 m_Title;
  XmlString8 m_FullTitle;
  XmlString8 m_Image;
  XmlData m_ImageData;
  XmlString8 m_DriveImage;
  XmlData m_DriveImageData;
  XmlString8 m_Hotkey;
  XmlBoolOrString m_Hidden;
  XmlString8 m_Type;
  GUI_Custom_Entry_VolumeType_Class m_VolumeType;

  XML_FIELDS(12) = {
    { "Disabled", m_Disabled },
    { "Volume", m_Volume },
    { "Title", m_Title },
    { "FullTitle", m_FullTitle },
    { "Image", m_Image },
    { "ImageData", m_ImageData },
    { "DriveImage", m_DriveImage },
    { "DriveImageData", m_DriveImageData },
    { "Hotkey", m_Hotkey },
    { "Hidden", m_Hidden },
    { "Type", m_Type },
    { "VolumeType", m_VolumeType },
  };
};

class GUI_Custom_Class : public XmlDict
{
public:
  XmlArray<GUI_Custom_Entry_Class> m_Entries;
  XmlArray<GUI_Custom_Legacy_Class> m_Legacy;
  XmlArray<GUI_Custom_Entry_Class> m_Tool;

  XML_FIELDS(3) = {
    { "Entries", m_Entries },
    { "Legacy", m_Legacy },
    { "Tool", m_Tool },
  };
};
