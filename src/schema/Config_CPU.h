// The CPU section: processor figures and power-saving switches.
#pragma once

#include "XmlDict.h"
#include "XmlScalars.h"
#include "XmlInteger.h"

// Keeps figures and switches independent: this class overrides no validation, so HWPValue may be
// given without HWPEnable.
class CPU_Class : public XmlDict
{
public:
  XmlUInt16 m_QPI;
  XmlUInt32 m_FrequencyMHz;
  XmlUInt16 m_Type;
  XmlBool m_QEMU;
  XmlBool m_UseARTFrequency;
  // Counted in kHz, so 16 bits would not do: a 100 MHz bus is 100000, above the 16-bit limit of
  // 65535.
  XmlUInt32 m_BusSpeedkHz;
  XmlBool m_C6;
  XmlBool m_C4;
  XmlBool m_C2;
  XmlUInt16 m_Latency;
  // Eight bits wide, so 255 is the largest value that fits.
  XmlUInt8 m_SavingMode;
  XmlBool m_HWPEnable;
  XmlUInt32 m_HWPValue;
  XmlUInt16 m_TDP;
  XmlBool m_TurboDisable;

  XML_FIELDS(15) = {
    { "QPI", m_QPI },
    { "FrequencyMHz", m_FrequencyMHz },
    { "Type", m_Type },
    { "QEMU", m_QEMU },
    { "UseARTFrequency", m_UseARTFrequency },
    { "BusSpeedkHz", m_BusSpeedkHz },
    { "C6", m_C6 },
    { "C4", m_C4 },
    { "C2", m_C2 },
    { "Latency", m_Latency },
    { "SavingMode", m_SavingMode },
    { "HWPEnable", m_HWPEnable },
    { "HWPValue", m_HWPValue },
    { "TDP", m_TDP },
    { "TurboDisable", m_TurboDisable },
  };
};
