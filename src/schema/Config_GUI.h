// The boot menu's look, mouse, what to hide and scan, and the custom entries.
#pragma once

#include "XmlDict.h"
#include "XmlUnion.h"
#include "XmlArray.h"
#include "Config_GUI_Custom.h"

// Speed is signed and DoubleClickTime unsigned, so only the former can be negative; no further
// range is enforced by this class.
class GUI_Mouse_Class : public XmlDict
{
public:
  XmlInt32 m_Speed;
  XmlBool m_Enabled;
  XmlBool m_Mirror;
  XmlUInt64 m_DoubleClickTime;

  XML_FIELDS(4) = {
    { "Speed", m_Speed },
    { "Enabled", m_Enabled },
    { "Mirror", m_Mirror },
    { "DoubleClickTime", m_DoubleClickTime },
  };
};

// The detailed form of Scan. Legacy and Kernel take a boolean or text, and the text is not
// compared with a word list here.
class GUI_ScanAsDict_Class : public XmlDict
{
public:
  XmlBool m_Entries;
  XmlBool m_Tool;
  XmlBool m_Linux;
  XmlBoolOrString m_Legacy;
  XmlBoolOrString m_Kernel;

  XML_FIELDS(5) = {
    { "Entries", m_Entries },
    { "Tool", m_Tool },
    { "Linux", m_Linux },
    { "Legacy", m_Legacy },
    { "Kernel", m_Kernel },
  };
};

// Scan is either one boolean or the dictionary above; code that reads it has to find out which
// member is defined before using a value.
class GUI_Scan_Class : public XmlUnion
{
public:
  XmlBool m_bool;
  GUI_ScanAsDict_Class m_dict;
  XML_FIELDS(2) = { { m_bool }, { m_dict } };
};

// Settings that have their own check get a nested class derived from a general type; the other
// simple settings use the general types directly.
class GUI_Class : public XmlDict
{
public:
  class EmbeddedThemeType_Class : public XmlString8
  {
  public:
    bool validate(XmlLiteParser* parser, const XmlPath& tagPath, const XmlParserPosition& keyPos, bool generateErrors) override;
    void describeSchema(XmlSchemaNode* node) override;
  };

  // There is no word list to publish, so describeSchema() is not overridden as it is in the other
  // three nested classes.
  class ScreenResolution_Class : public XmlString8
  {
  public:
    bool validate(XmlLiteParser* parser, const XmlPath& tagPath, const XmlParserPosition& keyPos, bool generateErrors) override;
  };

  // Takes a number or text; only the text form is held to a word list.
  class ConsoleMode_Class : public XmlInt64OrString
  {
  public:
    bool validate(XmlLiteParser* parser, const XmlPath& tagPath, const XmlParserPosition& keyPos, bool generateErrors) override;
    void describeSchema(XmlSchemaNode* node) override;
  };

  class Language_Class : public XmlString8
  {
  public:
    bool validate(XmlLiteParser* parser, const XmlPath& tagPath, const XmlParserPosition& keyPos, bool generateErrors) override;
    void describeSchema(XmlSchemaNode* node) override;
  };

  // Signed, so that a negative offset such as -5 can be held.
  XmlInt32 m_Timezone;
  XmlString8 m_Theme;
  EmbeddedThemeType_Class m_EmbeddedThemeType;
  XmlBool m_PlayAsync;
  XmlBool m_CustomIcons;
  XmlBool m_TextOnly;
  XmlBool m_ShowOptimus;
  ScreenResolution_Class m_ScreenResolution;
  XmlBool m_ProvideConsoleGop;
  ConsoleMode_Class m_ConsoleMode;
  Language_Class m_Language;
  XmlBool m_KbdPrevLang;
  GUI_Mouse_Class m_Mouse;
  XmlString8Array m_Hide;
  GUI_Scan_Class m_Scan;
  GUI_Custom_Class m_Custom;

  XML_FIELDS(16) = {
    { "Timezone", m_Timezone },
    { "Theme", m_Theme },
    { "EmbeddedThemeType", m_EmbeddedThemeType },
    { "PlayAsync", m_PlayAsync },
    { "CustomIcons", m_CustomIcons },
    { "TextOnly", m_TextOnly },
    { "ShowOptimus", m_ShowOptimus },
    { "ScreenResolution", m_ScreenResolution },
    { "ProvideConsoleGop", m_ProvideConsoleGop },
    { "ConsoleMode", m_ConsoleMode },
    { "Language", m_Language },
    { "KbdPrevLang", m_KbdPrevLang },
    { "Mouse", m_Mouse },
    { "Hide", m_Hide },
    { "Scan", m_Scan },
    { "Custom", m_Custom },
  };
};
