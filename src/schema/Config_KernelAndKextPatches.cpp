/*
 * Judges patch entries and the section that holds them. Kext, kernel and boot entries all go
 * through one helper, so a change to its rule or message reaches all three. The section's check
 * looks only at the ATI connector keys and returns true on every path.
 */
#include "Config_KernelAndKextPatches.h"

namespace {

// A patch entry that has no bytes to find nor to replace with patches nothing.
bool patchHasFindOrReplace(const XmlData& find, const XmlData& replace, XmlLiteParser* parser, const XmlPath& tagPath,
                           const XmlParserPosition& keyPos, bool generateErrors)
{
  // The isDefined test comes first, so value() is read only from a key that was set. One non-empty
  // side is enough: an absent Find with a 3-byte Replace passes on the next line.
  if (find.isDefined() && find.value().size() > 0) return true;
  if (replace.isDefined() && replace.value().size() > 0) return true;
  return parser->addWarning<MessageId::FindOrReplace>(generateErrors, tagPath.c_str(), keyPos.line);
}

} // namespace

bool KernelAndKextPatches_KextsToPatch_Class::validate(XmlLiteParser* parser, const XmlPath& tagPath,
                                                       const XmlParserPosition& keyPos, bool generateErrors)
{
  return patchHasFindOrReplace(m_Find, m_Replace, parser, tagPath, keyPos, generateErrors);
}

bool KernelAndKextPatches_KernelToPatch_Class::validate(XmlLiteParser* parser, const XmlPath& tagPath,
                                                        const XmlParserPosition& keyPos, bool generateErrors)
{
  return patchHasFindOrReplace(m_Find, m_Replace, parser, tagPath, keyPos, generateErrors);
}

bool KernelAndKextPatches_BootPatch_Class::validate(XmlLiteParser* parser, const XmlPath& tagPath,
                                                    const XmlParserPosition& keyPos, bool generateErrors)
{
  return patchHasFindOrReplace(m_Find, m_Replace, parser, tagPath, keyPos, generateErrors);
}

bool KernelAndKextPatches_Class::validate(XmlLiteParser* parser, const XmlPath& tagPath, const XmlParserPosition& keyPos,
                                          bool generateErrors)
{
  if (m_ATIConnectorsController.isDefined()) return true;
  // No return here, so Data and an empty Patch without a controller give three warnings in one
  // pass.
  if (m_ATIConnectorsData.isDefined()) {
    parser->addWarning<MessageId::AtiDataWithoutController>(generateErrors, tagPath.c_str(), keyPos.line);
  }
  // Leaving here keeps value() below from being read on an unset patch.
  if (!m_ATIConnectorsPatch.isDefined()) return true;
  parser->addWarning<MessageId::AtiPatchWithoutController>(generateErrors, tagPath.c_str(), keyPos.line);
  if (m_ATIConnectorsPatch.value().size() == 0) {
    parser->addWarning<MessageId::AtiPatchEmpty>(generateErrors, tagPath.c_str(), keyPos.line);
  }
  return true;
}
