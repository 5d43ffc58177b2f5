#include "Config_GUI_Custom.h"

#include "XmlSchema.h"

static const char* const hiddenWords[] = { "Always" };

// The level is part of the message text.
static_assert(GUI_Custom_Entry_Class::maxSubEntriesLevel == 32, "update the SubEntries nesting message");

bool GUI_Custom_Entry_Class::Hidden_Class::validate(XmlLiteParser* parser, const XmlPath& tagPath,
                                                    const XmlParserPosition& keyPos, bool generateErrors)
{
  if (!XmlUnion::validate(parser, tagPath, keyPos, generateErrors)) return false;
  if (!m_string.isDefined()) return true;
  if (isOneOf(m_string.value(), hiddenWords)) return true;
  return parser->addWarning<MessageId::BooleanOrAlways>(generateErrors, tagPath.c_str(), keyPos.line);
}

bool GUI_Custom_Entry_Class::SubEntries_Class::parseFromXmlLite(XmlLiteParser* parser, const XmlPath& tagPath,
                                                                bool generateErrors)
{
  if (m_ownerLevel >= maxSubEntriesLevel) {
    // Skipping is iterative, so however deep the refused part goes, the stack does not grow with it.
    parser->addError<MessageId::SubentriesTooDeep>(generateErrors, tagPath.c_str(), parser->line());
    parser->skipNextTag();
    return false;
  }
  return XmlArray<GUI_Custom_Entry_Class>::parseFromXmlLite(parser, tagPath, generateErrors);
}

GUI_Custom_Entry_Class* GUI_Custom_Entry_Class::SubEntries_Class::newElement()
{
  return new GUI_Custom_Entry_Class(m_ownerLevel + 1);
}

void GUI_Custom_Entry_Class::Hidden_Class::describeSchema(XmlSchemaNode* node)
{
  XmlUnion::describeSchema(node);
  node->setWords(hiddenWords);
}

// Its elements are entries like the one that holds it: described once, there.
void GUI_Custom_Entry_Class::SubEntries_Class::describeSchema(XmlSchemaNode* node)
{
  node->m_kind = "array";
  node->m_type = getDescription();
  node->addItem()->m_kind = "enclosing";
}
