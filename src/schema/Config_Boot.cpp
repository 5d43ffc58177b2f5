/*
 * Limits the text form of CustomLogo to three keywords; validation and the schema description read
 * the same table, so both follow when a keyword is added.
 */
#include "Config_Boot.h"

#include "XmlSchema.h"

static const char* const customLogoWords[] = { "Apple", "Alternate", "Theme" };

bool Boot_Class::CustomLogo_Class::validate(XmlLiteParser* parser, const XmlPath& tagPath, const XmlParserPosition& keyPos,
                                            bool generateErrors)
{
  if (!XmlUnion::validate(parser, tagPath, keyPos, generateErrors)) return false;
  // A boolean or data value leaves m_string undefined, so it skips the keyword check.
  if (!m_string.isDefined()) return true;
  if (isOneOf(m_string.value(), customLogoWords)) return true;
  // Only the keywords are accepted, although the message also offers a pathname.
  return parser->addWarning<MessageId::CustomLogoValue>(generateErrors, tagPath.c_str(), keyPos.line);
}

void Boot_Class::CustomLogo_Class::describeSchema(XmlSchemaNode* node)
{
  XmlUnion::describeSchema(node);
  node->setWords(customLogoWords);
}
