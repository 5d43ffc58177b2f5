#include "Config_Devices.h"

#include "XmlSchema.h"

static const char* const audioInjectWords[] = { "Detect", "No" };

// The union has already rejected an empty string; besides a layout number
// only these two words mean something.
bool Devices_Audio_Class::Inject_Class::validate(XmlLiteParser* parser, const XmlPath& tagPath,
                                                 const XmlParserPosition& keyPos, bool generateErrors)
{
  if (!XmlUnion::validate(parser, tagPath, keyPos, generateErrors)) return false;
  if (!m_string.isDefined()) return true;
  if (isOneOf(m_string.value(), audioInjectWords)) return true;
  return parser->addWarning<MessageId::IntegerDetectOrNo>(generateErrors, tagPath.c_str(), keyPos.line);
}

void Devices_Audio_Class::Inject_Class::describeSchema(XmlSchemaNode* node)
{
  XmlUnion::describeSchema(node);
  node->setWords(audioInjectWords);
}
