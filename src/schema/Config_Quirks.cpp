#include "Config_Quirks.h"

// Each value was checked as it was read; a missing KernelCache must not drop
// the whole section.
bool Quirks_Class::validate(XmlLiteParser*, const XmlPath&, const XmlParserPosition&, bool)
{
  return true;
}

// Called by the list with its own path and key position, so the message names
// the list, not the entry. A failing entry drops the whole list.
bool Quirks_MmioWhitelist_Class::validate(XmlLiteParser* parser, const XmlPath& tagPath,
                                          const XmlParserPosition& keyPos, bool generateErrors)
{
  if (m_Address.isDefined() && m_Address.value() != 0) return true;
  if (!m_Enabled.isDefined() || !m_Enabled.value()) return true;
  return parser->addWarning<MessageId::EnabledWithoutAddress>(generateErrors, tagPath.c_str(), keyPos.line);
}
