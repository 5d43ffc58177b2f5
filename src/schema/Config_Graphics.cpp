/*
 * Checks that the EDID settings fit together: Custom data and a true Inject are expected together,
 * and data that is not whole 128-byte blocks is reported.
 */
#include "Config_Graphics.h"

bool Graphics_EDID_Class::validate(XmlLiteParser* parser, const XmlPath& tagPath, const XmlParserPosition& keyPos, bool generateErrors)
{
  if (!XmlDict::validate(parser, tagPath, keyPos, generateErrors)) return false;
  if (!m_Inject.isDefined()) {
    if (!m_Custom.isDefined()) return true;
    return parser->addWarning<MessageId::CustomInjectUndefined>(generateErrors, tagPath.c_str(), keyPos.line);
  }
  if (!m_Inject.value()) {
    if (!m_Custom.isDefined()) return true;
    return parser->addWarning<MessageId::CustomInjectFalse>(generateErrors, tagPath.c_str(), keyPos.line);
  }
  if (!m_Custom.isDefined()) {
    return parser->addWarning<MessageId::CustomWithoutInject>(generateErrors, tagPath.c_str(), keyPos.line);
  }
  // An EDID block is 128 bytes; extensions add whole blocks.
  if ((m_Custom.value().size() & 0x7F) == 0) return true;
  // Reached when a partial block is left: 256 & 0x7F is 0 and passes above, while 200 & 0x7F is 72
  // and is reported.
  return parser->addWarning<MessageId::CustomLength>(generateErrors, tagPath.c_str(), keyPos.line);
}
