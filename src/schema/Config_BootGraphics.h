// The BootGraphics section: numeric display settings.
#pragma once

#include "XmlDict.h"
#include "XmlInteger.h"

// The four settings are unsigned 32-bit numbers, and this class adds no range check, so an upper
// limit for UIScale, say, is not enforced here.
class BootGraphics_Class : public XmlDict
{
public:
  XmlUInt32 m_DefaultBackgroundColor;
  XmlUInt32 m_UIScale;
  XmlUInt32 m_EFILoginHiDPI;
  XmlUInt32 m_flagstate;

  XML_FIELDS(4) = {
    { "DefaultBackgroundColor", m_DefaultBackgroundColor },
    { "UIScale", m_UIScale },
    { "EFILoginHiDPI", m_EFILoginHiDPI },
    { "flagstate", m_flagstate },
  };
};
