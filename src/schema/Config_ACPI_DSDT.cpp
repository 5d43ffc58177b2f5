#include "Config_ACPI_DSDT.h"

#include "XmlSchema.h"
#include "XmlValueTree.h"

// A fix written under both of its names, or twice under one, keeps only the
// value written last. These warnings and the value's own messages are always
// recorded, whatever the caller asked.
XmlAbstractType* ACPI_DSDT_Fixes_Class::parseValueFromXmlLite(XmlLiteParser* parser, const XmlPath& tagPath,
                                                              bool /*generateErrors*/, const XmlParserPosition& keyPos,
                                                              const char* key, size_t keyLength, bool* found)
{
  for (ACPI_DSDT_Fixe& fixe : m_fixes) {
    XmlBool* target;
    if (fixe.m_suffixedName != NULL && strnIsEqualIC(key, keyLength, fixe.m_suffixedName)) {
      if (fixe.m_plainNameValue.isDefined()) {
        parser->addWarning<MessageId::DefinedUnderOldName>(true, tagPath.c_str(), keyPos.line, fixe.m_plainName);
        fixe.m_plainNameValue.reset();
      }
      if (fixe.m_suffixedNameValue.isDefined()) {
        parser->addWarning<MessageId::WasAlreadyDefined>(true, tagPath.c_str(), keyPos.line);
        fixe.m_suffixedNameValue.reset();
      }
      target = &fixe.m_suffixedNameValue;
    } else if (strnIsEqualIC(key, keyLength, fixe.m_plainName)) {
      if (fixe.m_suffixedNameValue.isDefined()) {
        parser->addWarning<MessageId::DefinedUnderNewName>(true, tagPath.c_str(), keyPos.line, fixe.m_suffixedName);
        fixe.m_suffixedNameValue.reset();
      }
      if (fixe.m_plainNameValue.isDefined()) {
        parser->addWarning<MessageId::WasAlreadyDefined>(true, tagPath.c_str(), keyPos.line);
        fixe.m_plainNameValue.reset();
      }
      target = &fixe.m_plainNameValue;
    } else {
      continue;
    }
    target->parseFromXmlLite(parser, tagPath, true);
    *found = true;
    return target;
  }
  *found = false;
  return NULL;
}

void ACPI_DSDT_Fixes_Class::reset()
{
  XmlEntryReadingDict::reset();
  for (ACPI_DSDT_Fixe& fixe : m_fixes) {
    fixe.m_plainNameValue.reset();
    fixe.m_suffixedNameValue.reset();
  }
}

// Each fix under its suffixed name, with its plain name as the old one.
void ACPI_DSDT_Fixes_Class::describeSchema(XmlSchemaNode* node)
{
  node->m_kind = "dict";
  node->m_type = getDescription();
  for (ACPI_DSDT_Fixe& fixe : m_fixes) {
    XmlSchemaNode* value = fixe.m_suffixedName != NULL ? node->addKey(fixe.m_suffixedName, fixe.m_plainName)
                                                       : node->addKey(fixe.m_plainName);
    fixe.m_plainNameValue.describeSchema(value);
  }
}

// A fix under the schema's name for it, whichever of its names the file
// wrote (the read keeps one of them at most): the old name is the same
// setting.
void ACPI_DSDT_Fixes_Class::describeValue(XmlValueNode* node)
{
  node->kind = XmlValueNode::Kind::Dict;
  for (ACPI_DSDT_Fixe& fixe : m_fixes) {
    XmlBool* value = fixe.m_suffixedNameValue.isDefined() ? &fixe.m_suffixedNameValue : &fixe.m_plainNameValue;
    if (!value->isDefined()) continue;
    XmlValueNode* entry = node->addEntry(fixe.m_suffixedName != NULL ? fixe.m_suffixedName : fixe.m_plainName);
    value->describeValue(entry);
    entry->at = value->readAt();
  }
}
