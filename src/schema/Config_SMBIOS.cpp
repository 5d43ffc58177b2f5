/*
 * Holds two text values to fixed word lists. Each list serves both the check and the schema
 * description, so a word added to it is accepted and described together.
 */
#include "Config_SMBIOS.h"

#include "XmlSchema.h"

namespace {

const char* const memoryTypes[] = { "DDR", "DDR2", "DDR3", "DDR4" };
const char* const slotDevices[] = { "ATI", "NVidia", "IntelGFX", "LAN", "WIFI", "Firewire", "HDMI", "USB", "NVME" };

}

// An undefined value also ends in the warning. DDR3 passes, DDR5 does not.
bool SMBIOS_Memory_Modules_Class::Type_Class::validate(XmlLiteParser* parser, const XmlPath& tagPath, const XmlParserPosition& keyPos, bool generateErrors)
{
  if (isDefined() && isOneOf(m_value, memoryTypes)) return true;
  return parser->addWarning<MessageId::MemoryType>(generateErrors, tagPath.c_str(), keyPos.line);
}

bool SMBIOS_Slots_Class::Device_Class::validate(XmlLiteParser* parser, const XmlPath& tagPath, const XmlParserPosition& keyPos, bool generateErrors)
{
  if (isDefined() && isOneOf(m_value, slotDevices)) return true;
  return parser->addWarning<MessageId::SlotDeviceType>(generateErrors, tagPath.c_str(), keyPos.line);
}

void SMBIOS_Memory_Modules_Class::Type_Class::describeSchema(XmlSchemaNode* node)
{
  // The base describes the node as a string before the words are added.
  XmlString8::describeSchema(node);
  node->setWords(memoryTypes);
}

void SMBIOS_Slots_Class::Device_Class::describeSchema(XmlSchemaNode* node)
{
  XmlString8::describeSchema(node);
  node->setWords(slotDevices);
}
