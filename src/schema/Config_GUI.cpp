/*
 * Validates four GUI settings and describes the allowed words of three of them for the schema.
 * Theme type and the text form of console mode must match a listed word, language only has to
 * contain a listed code, and a resolution gets just the basic text check. Validation and
 * description share the word tables, so a change to a table affects both.
 */
#include "Config_GUI.h"

#include "XmlSchema.h"

static const char* const embeddedThemeTypes[] = { "Dark", "Light", "Daytime" };
static const char* const consoleModeWords[] = { "Max", "Min" };

bool GUI_Class::EmbeddedThemeType_Class::validate(XmlLiteParser* parser, const XmlPath&,
                                                  const XmlParserPosition& keyPos, bool generateErrors)
{
  // Empty text fails without a message from here; the error below is for text that is present but
  // not listed.
  if (value().isEmpty()) return false;
  if (isOneOf(value(), embeddedThemeTypes)) return true;
  return parser->addError<MessageId::EmbeddedThemeType>(generateErrors, keyPos.line);
}

bool GUI_Class::ScreenResolution_Class::validate(XmlLiteParser* parser, const XmlPath& tagPath,
                                                 const XmlParserPosition& keyPos, bool generateErrors)
{
  // Any non-empty text: the resolution's format is the loader's business.
  return XmlString8::validate(parser, tagPath, keyPos, generateErrors);
}

bool GUI_Class::ConsoleMode_Class::validate(XmlLiteParser* parser, const XmlPath& tagPath,
                                            const XmlParserPosition& keyPos, bool generateErrors)
{
  if (!XmlInt64OrString::validate(parser, tagPath, keyPos, generateErrors)) return false;
  // A number leaves m_string undefined and is accepted without a range check here.
  if (!m_string.isDefined()) return true;
  if (isOneOf(m_string.value(), consoleModeWords)) return true;
  return parser->addWarning<MessageId::IntegerMinOrMax>(generateErrors, tagPath.c_str(), keyPos.line);
}

// Searched as substrings, so that a code followed by a region ("ru_RU") is found too.
static const char* const knownLanguageCodes[] = {
  "en", "ru", "ua", "fr", "it", "es", "pt", "br", "de", "nl", "pl", "cz", "hr", "id", "zh_CN", "ro", "ko",
};

bool GUI_Class::Language_Class::validate(XmlLiteParser* parser, const XmlPath&, const XmlParserPosition& keyPos,
                                         bool generateErrors)
{
  if (value().isEmpty()) return false;
  for (const char* code : knownLanguageCodes) {
    // The search moves the pointer it is given, so each code starts afresh.
    const char* text = value().c_str();
    // A match at position 0 counts, so the result is compared with the all-ones "not found" value
    // and not with zero. A match further in counts too: "french" passes through "en", the first
    // code.
    if (XStringAbstract__indexOf(&text, code, 0, true) != ~(uint64_t)0) return true;
  }
  return parser->addError<MessageId::UnknownLanguage>(generateErrors, value().c_str(), keyPos.line);
}

void GUI_Class::EmbeddedThemeType_Class::describeSchema(XmlSchemaNode* node)
{
  XmlString8::describeSchema(node);
  node->setWords(embeddedThemeTypes);
}

void GUI_Class::ConsoleMode_Class::describeSchema(XmlSchemaNode* node)
{
  XmlInt64OrString::describeSchema(node);
  node->setWords(consoleModeWords);
}

void GUI_Class::Language_Class::describeSchema(XmlSchemaNode* node)
{
  XmlString8::describeSchema(node);
  node->setWords(knownLanguageCodes, true);
}
