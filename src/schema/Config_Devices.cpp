#include "Config_Devices.h"

#include "XmlSchema.h"

static const char* const audioInjectWords[] = { "Detect", "No" };

Devices_Arbitrary_CustomProperties_Class::~Devices_Arbitrary_CustomProperties_Class() {}

Devices_Arbitrary_Class::~Devices_Arbitrary_Class() {}

Devices_AddProperties_Dict_Class::~Devices_AddProperties_Dict_Class() {}

Devices_FakeID_Class::~Devices_FakeID_Class() {}

Devices_Audio_Class::Inject_Class::~Inject_Class() {}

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

Devices_Audio_Class::~Devices_Audio_Class() {}

Devices_USB_Class::~Devices_USB_Class() {}

Devices_Class::Properties_Class::~Properties_Class() {}

Devices_Class::~Devices_Class() {}

void Devices_Audio_Class::Inject_Class::describeSchema(XmlSchemaNode* node)
{
  XmlUnion::describeSchema(node);
  node->setWords(audioInjectWords);
}
