// A value of the wrong element where another element would be read: the
// element to write, as an edit where it is sure.
#include <string.h>

#include "HintText.h"
#include "Hints.h"

namespace hinting {

// The node of the integer a value of node is read as: node itself, or a
// union's or composite's alternative; NULL when there is none.
static const XmlSchemaNode* integerNodeOf(const XmlSchemaNode* node)
{
  if (node == NULL) return NULL;
  if (strcmp(node->m_kind, "integer") == 0) return node;
  if (strcmp(node->m_kind, "union") != 0 && strcmp(node->m_kind, "composite") != 0) return NULL;
  for (const auto& item : node->m_items)
    if (const XmlSchemaNode* integer = integerNodeOf(item.get())) return integer;
  return NULL;
}

static int hexDigit(char c)
{
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Whether the loader reads text as an integer of the node's range, without a
// message: decimal digits with an optional minus sign (not -0), or 0x and hex
// digits. Any 64-bit integer fits a node the schema does not know.
static bool integerFits(const std::string& text, const XmlSchemaNode* node)
{
  int64_t minimum = node != NULL ? node->m_minimum : INT64_MIN;
  uint64_t maximum = node != NULL ? node->m_maximum : UINT64_MAX;
  uint64_t value = 0;
  bool negative = false;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    for (size_t i = 2; i < text.size(); ++i) {
      int digit = hexDigit(text[i]);
      if (digit < 0 || (value & 0xF000000000000000ull) != 0) return false;
      value = value * 16 + (uint64_t)digit;
    }
  } else {
    size_t i = 0;
    if (i < text.size() && text[i] == '-') negative = true, ++i;
    if (i == text.size()) return false;
    for (; i < text.size(); ++i) {
      if (text[i] < '0' || text[i] > '9') return false;
      uint64_t digit = (uint64_t)(text[i] - '0');
      if (value > (UINT64_MAX - digit) / 10) return false;
      value = value * 10 + digit;
    }
  }
  if (negative) return value != 0 && value <= 9223372036854775808ull && (int64_t)(0 - value) >= minimum;
  return !(minimum > 0 && value < (uint64_t)minimum) && value <= maximum;
}

// The words after an element hint when the reader stopped at the key.
static const char stoppedHere[] = "; the read stopped at this key, so the rest of the file was not checked";

static void suggestElement(Source& source, Finding* finding, const Element& value, const std::string& replacement)
{
  finding->setHint("write " + replacement + (finding->kind == FindingKind::Markup ? stoppedHere : ""));
  setFix(source, finding, value.begin, value.end - value.begin, replacement);
}

// The value element the finding is about: after its key, else on its line.
static bool valueOf(Source& source, const Finding& finding, Element* value)
{
  if (valueOfEntry(source, finding, value)) return true;
  std::string key = keyOf(source, finding);
  return !key.empty() && findValue(source, finding.line, key, value);
}

// Whether the value is one of the node's words (a string that must be one
// is no way out unless it is).
static bool isListedWord(const XmlSchemaNode& node, const Element& value)
{
  std::string text = value.empty ? value.name : value.text;
  for (size_t i = 0; i < node.m_wordCount; ++i)
    if (hintDistance(text, node.m_words[i]) == 0 && text.size() == strlen(node.m_words[i])) return true;
  return false;
}

// The element that would be read instead of value; empty when none is sure.
static std::string replacementOf(const Element& value, int wanted, const XmlSchemaNode* node)
{
  const std::string& name = value.name;
  bool number = name == "integer" || name == "real";
  bool plainText = value.text.find('&') == std::string::npos;
  if ((wanted & integerWanted) && (name == "string" || name == "real") && integerFits(value.text, integerNodeOf(node)))
    return "<integer>" + value.text + "</integer>";
  if ((wanted & stringWanted) && (name == "true" || name == "false") && value.empty) return "<string>" + name + "</string>";
  if ((wanted & stringWanted) && (number || name == "date") && plainText && !value.text.empty() && !value.empty)
    return "<string>" + value.text + "</string>";
  if ((wanted & booleanWanted) && (number || name == "string") && (value.text == "1" || value.text == "0"))
    return value.text == "1" ? "<true/>" : "<false/>";
  return std::string();
}

// What to write, said where no edit is sure.
static const char* adviceFor(int wanted)
{
  if (wanted & booleanWanted) return "write <true/> or <false/>";
  if (wanted & stringWanted) return "write the value as a <string>";
  if (wanted & integerWanted) return "write the value as an <integer>";
  if (wanted & dataWanted) return "write the bytes as <data> in Base64, or as a <string>";
  return NULL;
}

// A value of the wrong element where another element would be read. Where
// the read stopped, or advise asks, the element to write is said even when
// no edit is sure.
void hintElement(Source& source, Finding* finding, int wanted, bool advise)
{
  Element value;
  if (!valueOf(source, *finding, &value)) return;
  // A key where the value should be is no value to judge as a word.
  const XmlSchemaNode* node = finding->path().empty() ? NULL : schemaNodeAt(std::string(finding->path()));
  if (node != NULL && node->m_wordCount > 0 && !node->m_wordsAnywhere && value.name != "key" &&
      !isListedWord(*node, value))
    wanted &= ~stringWanted;
  std::string replacement = replacementOf(value, wanted, node);
  if (!replacement.empty()) {
    suggestElement(source, finding, value, replacement);
    return;
  }
  const char* advice = advise || finding->kind == FindingKind::Markup ? adviceFor(wanted) : NULL;
  if (advice != NULL) finding->setHint(std::string(advice) + (finding->kind == FindingKind::Markup ? stoppedHere : ""));
}

static bool hasWord(const std::string& types, const char* word)
{
  size_t n = strlen(word);
  for (size_t at = types.find(word); at != std::string::npos; at = types.find(word, at + 1)) {
    bool starts = at == 0 || types[at - 1] == '|' || types[at - 1] == ' ';
    bool ends = at + n == types.size() || types[at + n] == '|' || types[at + n] == ' ';
    if (starts && ends) return true;
  }
  return false;
}

void hintTypedElement(Source& source, Finding* finding)
{
  // The alternatives' names ("int64|string").
  std::string types(finding->argumentText(MessageRole::TypeNames));
  bool integer = types.find("int") != std::string::npos;
  bool boolean = hasWord(types, "bool") || hasWord(types, "boolean");
  bool string = hasWord(types, "string");
  hintElement(source, finding, (integer ? integerWanted : 0) | (string && !boolean ? stringWanted : 0) | (boolean ? booleanWanted : 0), false);
}

} // namespace hinting
