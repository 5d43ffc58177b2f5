// The root of the configuration: the top-level dictionary and its thirteen sections.
#pragma once

#include "XmlDict.h"
#include "XmlArray.h"
#include "Config_ACPI.h"
#include "Config_Boot.h"
#include "Config_BootGraphics.h"
#include "Config_CPU.h"
#include "Config_Devices.h"
#include "Config_GUI.h"
#include "Config_Graphics.h"
#include "Config_KernelAndKextPatches.h"
#include "Config_SMBIOS.h"
#include "Config_SystemParameters.h"
#include "Config_RtVariables.h"
#include "Config_Quirks.h"

class ConfigPlist : public XmlDict
{
public:
  ACPI_Class m_ACPI;
  Boot_Class m_Boot;
  BootGraphics_Class m_BootGraphics;
  CPU_Class m_CPU;
  Devices_Class m_Devices;
  XmlString8Array m_DisableDrivers;
  GUI_Class m_GUI;
  Graphics_Class m_Graphics;
  KernelAndKextPatches_Class m_KernelAndKextPatches;
  SMBIOS_Class m_SMBIOS;
  SystemParameters_Class m_SystemParameters;
  Devices_RtVariables m_RtVariables;
  Quirks_Class m_Quirks;

  XML_FIELDS(13) = {
    { "ACPI", m_ACPI },
    { "Boot", m_Boot },
    { "BootGraphics", m_BootGraphics },
    { "CPU", m_CPU },
    { "Devices", m_Devices },
    { "DisableDrivers", m_DisableDrivers },
    { "GUI", m_GUI },
    { "Graphics", m_Graphics },
    { "KernelAndKextPatches", m_KernelAndKextPatches },
    { "SMBIOS", m_SMBIOS },
    { "SystemParameters", m_SystemParameters },
    { "RtVariables", m_RtVariables },
    { "Quirks", m_Quirks },
  };

  ConfigPlist() {}
  ~ConfigPlist() override {}

  // Reads the whole document from the parser's position (header skipped).
  bool parse(XmlLiteParser* parser, const XString8& path);
  // The same over a text, with a parser of its own whose messages are discarded.
  bool parse(const LString8& text, size_t size, const XString8& path);
};
