#include "Config_SystemParameters.h"

#include "XmlSchema.h"

static const char* const injectKextsWords[] = { "Detect" };

// Each value was checked as it was read; a missing CustomUUID must not drop
// the whole section.
bool SystemParameters_Class::validate(XmlLiteParser*, const XmlPath&, const XmlParserPosition&, bool)
{
  return true;
}

// The union's own check is deliberately skipped, so that an empty string is
// reported here instead of being dropped silently.
bool SystemParameters_Class::InjectKexts_Class::validate(XmlLiteParser* parser, const XmlPath& tagPath,
                                                         const XmlParserPosition& keyPos, bool generateErrors)
{
  if (!isDefined()) return true;
  if (!m_string.isDefined()) return true;
  if (isOneOf(m_string.value(), injectKextsWords)) return true;
  return parser->addWarning<MessageId::InjectKextsValue>(generateErrors, tagPath.c_str(), keyPos.line);
}

void SystemParameters_Class::InjectKexts_Class::describeSchema(XmlSchemaNode* node)
{
  XmlBoolOrString::describeSchema(node);
  node->setWords(injectKextsWords);
}
