// Findings as data: a finding's text, row, arguments, places, hint and fix.
#include "Finding.h"

#include <stdlib.h>
#include <string.h>

#include <utility>

#include "OutOfMemory.h"

Finding::Finding(const Finding& other)
  : severity(other.severity), kind(other.kind), m_rule(other.m_rule), line(other.line), column(other.column)
{
  copyBlock(other);
  if (other.m_suggestion != NULL) suggestion() = *other.m_suggestion;
}

// The text and, when it has them, the places after it.
void Finding::copyBlock(const Finding& other)
{
  const char* record = other.placesRecord();
  size_t size = other.m_textLength + 1 + (record != NULL ? messagePlacesSize(record) : 0);
  char* copy = (char*)malloc(size);
  if (copy == NULL) outOfMemory();
  if (other.m_text != NULL) memcpy(copy, other.m_text, size);
  else copy[0] = 0;
  free(m_text);
  m_text = copy;
  m_textLength = other.m_textLength;
  m_pathBegin = other.m_pathBegin;
  m_pathLength = other.m_pathLength;
  m_rule = record != NULL ? other.m_rule : (uint16_t)(other.m_rule & noRule);
}

Finding::Finding(Finding&& other) noexcept
  : severity(other.severity), kind(other.kind), m_rule(other.m_rule), line(other.line), column(other.column),
    m_textLength(other.m_textLength), m_pathBegin(other.m_pathBegin), m_pathLength(other.m_pathLength),
    m_text(other.m_text), m_suggestion(other.m_suggestion)
{
  other.m_text = NULL;
  other.m_textLength = other.m_pathBegin = other.m_pathLength = 0;
  other.m_rule &= noRule; // no places without a text
  other.m_suggestion = NULL;
}

Finding& Finding::operator=(const Finding& other)
{
  if (this == &other) return *this;
  Finding copy(other);
  return *this = std::move(copy);
}

Finding& Finding::operator=(Finding&& other) noexcept
{
  if (this == &other) return *this;
  free(m_text);
  delete m_suggestion;
  severity = other.severity;
  kind = other.kind;
  line = other.line;
  column = other.column;
  m_rule = other.m_rule;
  m_textLength = other.m_textLength;
  m_pathBegin = other.m_pathBegin;
  m_pathLength = other.m_pathLength;
  m_text = other.m_text;
  m_suggestion = other.m_suggestion;
  other.m_text = NULL;
  other.m_textLength = other.m_pathBegin = other.m_pathLength = 0;
  other.m_rule &= noRule; // no places without a text
  other.m_suggestion = NULL;
  return *this;
}

Finding::~Finding()
{
  free(m_text);
  delete m_suggestion;
}

void Finding::adoptText(char* text, size_t length)
{
  free(m_text);
  m_text = text;
  // A text of 4 GiB cannot come from a file of at most 2 GiB.
  m_textLength = length > UINT32_MAX ? UINT32_MAX : (uint32_t)length;
  m_pathBegin = m_pathLength = 0;
  m_rule = noRule;
}

void Finding::adoptMessage(MessageId id, char* text, size_t length, bool hasPlaces)
{
  adoptText(text, length);
  const MessageForm& form = messageForm(id);
  m_rule = (uint16_t)id | (hasPlaces ? placesBit : 0);
  kind = form.kind == MessageKind::Markup ? FindingKind::Markup : FindingKind::Schema;
  severity = form.severity == MessageSeverity::Error ? Severity::Error : Severity::Warning;
  if (!hasPlaces) return;
  // The line and column it names, and its tag path: the last path of the
  // text, with the key that follows it after a '/' ("'%s/%.*s:%d'").
  XmlMessageArgument arguments[5];
  size_t count = readMessageArguments(id, placesRecord(), arguments);
  bool lineSeen = false, columnSeen = false;
  for (size_t i = 0; i < count; ++i) {
    const XmlMessageArgument& a = arguments[i];
    if (a.role == MessageRole::Line && !lineSeen) {
      line = (int32_t)a.number;
      lineSeen = true;
    } else if (a.role == MessageRole::Column && !columnSeen) {
      column = (int32_t)a.number;
      columnSeen = true;
    } else if (a.role == MessageRole::Path) {
      m_pathBegin = a.begin;
      m_pathLength = a.length;
      if (i + 1 < count && arguments[i + 1].role == MessageRole::Key && arguments[i + 1].begin == a.begin + a.length + 1 &&
          m_text[a.begin + a.length] == '/')
        m_pathLength = arguments[i + 1].begin + arguments[i + 1].length - a.begin;
    }
  }
}

size_t Finding::argumentCount() const
{
  const char* record = placesRecord();
  if (record == NULL) return 0;
  XmlMessageArgument arguments[5];
  return readMessageArguments((MessageId)ruleBits(), record, arguments);
}

Finding::Argument Finding::argument(size_t i) const
{
  Argument argument = { MessageRole::Value, std::string_view(), 0 };
  const char* record = placesRecord();
  if (record == NULL) return argument;
  XmlMessageArgument arguments[5];
  size_t count = readMessageArguments((MessageId)ruleBits(), record, arguments);
  if (i >= count) return argument;
  argument.role = arguments[i].role;
  argument.text = text().substr(arguments[i].begin, arguments[i].length);
  argument.number = arguments[i].number;
  return argument;
}

std::string_view Finding::argumentText(MessageRole role) const
{
  for (size_t i = 0, n = argumentCount(); i < n; ++i) {
    Argument a = argument(i);
    if (a.role == role) return a.text;
  }
  return std::string_view();
}

std::string_view Finding::pathKey(std::string_view* dictionary) const
{
  const char* record = placesRecord();
  if (record == NULL) return std::string_view();
  XmlMessageArgument arguments[5];
  size_t count = readMessageArguments((MessageId)ruleBits(), record, arguments);
  for (size_t i = 0; i + 1 < count; ++i) {
    const XmlMessageArgument& a = arguments[i];
    const XmlMessageArgument& b = arguments[i + 1];
    // "'%s/%.*s": the path's own two arguments, as adoptMessage joined them.
    if (a.role != MessageRole::Path || b.role != MessageRole::Key || a.begin != m_pathBegin ||
        b.begin != a.begin + a.length + 1 || b.begin + b.length != m_pathBegin + m_pathLength)
      continue;
    if (dictionary != NULL) *dictionary = text().substr(a.begin, a.length);
    return text().substr(b.begin, b.length);
  }
  return std::string_view();
}

bool Finding::places(XmlMessagePlaces* out) const
{
  const char* record = placesRecord();
  if (record == NULL) return false;
  *out = readMessagePlaces(record);
  return true;
}

bool Finding::setPlaces(const XmlMessagePlaces& places)
{
  char* record = m_text != NULL && (m_rule & placesBit) ? m_text + m_textLength + 1 : NULL;
  if (record == NULL) return false;
  writeMessagePlaces(record, places);
  return true;
}

void Finding::setText(std::string_view text)
{
  char* copy = (char*)malloc(text.size() + 1);
  if (copy == NULL) outOfMemory();
  if (!text.empty()) memcpy(copy, text.data(), text.size());
  copy[text.size()] = 0;
  adoptText(copy, text.size());
}

std::string_view Finding::rule() const
{
  if (ruleBits() == noRule) return "";
  return messageForm((MessageId)ruleBits()).id;
}

size_t Finding::ruleIndex() const { return ruleBits() == noRule ? (size_t)MessageId::Other : ruleBits(); }

static const std::string noText;

const std::string& Finding::hint() const { return m_suggestion != NULL ? m_suggestion->hint : noText; }

Finding::Suggestion& Finding::suggestion()
{
  if (m_suggestion == NULL) m_suggestion = new Suggestion;
  return *m_suggestion;
}

void Finding::setHint(std::string hint) { suggestion().hint = std::move(hint); }

void Finding::setFix(Fix fix) { suggestion().fix = std::move(fix); }

void Finding::setApplicability(Applicability applicability)
{
  if (m_suggestion != NULL) m_suggestion->fix.applicability = applicability;
}

void Finding::takeSuggestion(Finding& other)
{
  delete m_suggestion;
  m_suggestion = other.m_suggestion;
  other.m_suggestion = NULL;
}

void Finding::dropSuggestion()
{
  delete m_suggestion;
  m_suggestion = NULL;
}

