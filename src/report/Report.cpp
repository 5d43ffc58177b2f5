#include "Report.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <utility>

#include "ConfigPlist.h"
#include "OutOfMemory.h"
#include "ReadFile.h"

#ifndef ORDALINT_VERSION
#define ORDALINT_VERSION "unknown"
#endif

const char* ordalintVersion() { return ORDALINT_VERSION; }

const char* outcomeName(Outcome outcome)
{
  switch (outcome) {
    case Outcome::Checked: return "checked";
    case Outcome::Stopped: return "stopped";
    case Outcome::CannotStat: return "cannot-stat";
    case Outcome::TooLarge: return "too-large";
    case Outcome::CannotAllocate: return "cannot-allocate";
    case Outcome::CannotOpen: return "cannot-open";
    case Outcome::CannotRead: return "cannot-read";
  }
  return "checked";
}

static void refuseAllocation(Report* report, size_t size)
{
  report->outcome = Outcome::CannotAllocate;
  allocationRefusal(size, report->path.c_str(), &report->refusal);
}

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
  m_rule = other.m_rule;
}

Finding::Finding(Finding&& other) noexcept
  : severity(other.severity), kind(other.kind), m_rule(other.m_rule), line(other.line), column(other.column),
    m_textLength(other.m_textLength), m_pathBegin(other.m_pathBegin), m_pathLength(other.m_pathLength),
    m_text(other.m_text), m_suggestion(other.m_suggestion)
{
  other.m_text = NULL;
  other.m_textLength = other.m_pathBegin = other.m_pathLength = 0;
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

bool Finding::places(XmlMessagePlaces* out) const
{
  const char* record = placesRecord();
  if (record == NULL) return false;
  *out = readMessagePlaces(record);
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
const std::string& Finding::fix() const { return m_suggestion != NULL ? m_suggestion->fix : noText; }

Finding::Suggestion& Finding::suggestion()
{
  if (m_suggestion == NULL) m_suggestion = new Suggestion;
  return *m_suggestion;
}

void Finding::setHint(std::string hint) { suggestion().hint = std::move(hint); }

void Finding::setFix(int32_t line, int32_t column, int32_t length, std::string replacement)
{
  Suggestion& s = suggestion();
  s.fixLine = line;
  s.fixColumn = column;
  s.fixLength = length;
  s.fix = std::move(replacement);
}

void Finding::takeSuggestion(Finding& other)
{
  delete m_suggestion;
  m_suggestion = other.m_suggestion;
  other.m_suggestion = NULL;
}

SourcePoint Report::pointAt(uint32_t offset) const
{
  SourcePoint point;
  if (lineStarts.empty()) return point;
  // The last line that starts at or before offset.
  size_t low = 0, high = lineStarts.size();
  while (high - low > 1) {
    size_t middle = low + (high - low) / 2;
    if (lineStarts[middle] <= offset) low = middle;
    else high = middle;
  }
  point.line = (int32_t)(low + 1);
  point.column = (int32_t)(offset - lineStarts[low] + 1);
  point.offset = offset;
  return point;
}

static SourceRange rangeOf(const Report& report, uint32_t begin, uint32_t end)
{
  SourceRange range;
  if (begin == XmlMessagePlaces::noOffset || end == XmlMessagePlaces::noOffset || report.lineStarts.empty()) return range;
  range.start = report.pointAt(begin);
  range.end = report.pointAt(end);
  return range;
}

SourceRange Report::range(const Finding& finding) const
{
  XmlMessagePlaces places;
  if (!finding.places(&places)) return SourceRange();
  return rangeOf(*this, places.rangeBegin, places.rangeEnd);
}

SourceRange Report::keyRange(const Finding& finding) const
{
  XmlMessagePlaces places;
  if (!finding.places(&places)) return SourceRange();
  return rangeOf(*this, places.keyBegin, places.keyEnd);
}

int32_t Report::utf16Column(const SourcePoint& point) const
{
  if (text.empty() || point.line <= 0 || (size_t)point.line > lineStarts.size()) return point.column;
  const unsigned char* s = (const unsigned char*)text.data() + lineStarts[point.line - 1];
  const unsigned char* end = (const unsigned char*)text.data() + point.offset;
  int32_t units = 0;
  while (s < end) {
    unsigned char c = *s;
    size_t length = c < 0x80 ? 1 : c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 1;
    bool valid = (size_t)(end - s) >= length;
    for (size_t i = 1; valid && i < length; ++i) valid = (s[i] & 0xC0) == 0x80;
    if (!valid) length = 1;
    units += length == 4 ? 2 : 1;
    s += length;
  }
  return units + 1;
}

// Where each line starts, for the places' lines and columns: lines end at a
// line feed, as the reader counts them.
static void findLineStarts(Report* report, const char* text, size_t size)
{
  std::vector<uint32_t>& starts = report->lineStarts;
  starts.clear();
  starts.push_back(0);
  const char* end = text + size;
  for (const char* p = text; (p = (const char*)memchr(p, '\n', (size_t)(end - p))) != NULL;) {
    ++p;
    starts.push_back((uint32_t)(p - text));
  }
}

// The trees left to the exit: plain pointers, which no destructor lets go of,
// so that leak checkers see them reachable.
void* keptTree[2];

// The parser takes its own copy of the text, or, given ownedText (from
// malloc, with its NUL), the text itself, so that a file is held once.
static void check(Report* report, const char* text, size_t size, char** ownedText, const CheckOptions& options)
{
  const char* outer = setCheckedFile(report->path.c_str());
  ConfigPlist* root = new ConfigPlist;
  XmlLiteParser* parser = new XmlLiteParser;
  bool copied = true;
  if (ownedText != NULL) {
    parser->adopt(*ownedText, size);
    *ownedText = NULL;
  } else {
    copied = parser->tryInit(text, size);
  }
  if (!copied) {
    refuseAllocation(report, size);
  } else {
    const bool places = options.findPlaces || options.hints;
    parser->recordPlaces(places);
    bool ok = root->parse(parser, XString8());
    if (places && parser->messageCount() > 0) findLineStarts(report, parser->buffer(), size);
    if (options.keepText) report->text.assign(parser->buffer(), size);
    // Without hints nothing reads the text again: it goes before the
    // findings are made, which can then take its room instead of more.
    if (!options.hints) {
      parser->releaseText();
    }
    size_t count = parser->messageCount();
    report->findings.resize(count);
    // From the last, so that each message goes as soon as it is taken; a
    // parser left to the exit keeps its (emptied) messages, which spares
    // freeing them one by one.
    for (size_t i = count; i-- > 0;) {
      XmlParserMessage& message = parser->m_messages[i];
      Finding& finding = report->findings[i];
      size_t length;
      bool hasPlaces = message.hasPlaces != 0;
      MessageId id = (MessageId)message.form;
      char* taken = message.takeText(&length);
      finding.adoptMessage(id, taken, length, hasPlaces);
      if (!options.keepTree) parser->dropMessagesFrom(i);
    }
    report->outcome = ok ? Outcome::Checked : Outcome::Stopped;
    // The parser's copy is the text as checked.
    if (options.hints && !report->findings.empty())
      addHints(report, parser->buffer(), (size_t)(parser->bufferEnd() - parser->buffer()));
  }
  setCheckedFile(outer);
  if (options.keepTree) {
    // One tree at a time: the one kept before goes now, so that none is lost.
    delete (XmlLiteParser*)keptTree[1];
    delete (ConfigPlist*)keptTree[0];
    keptTree[0] = root;
    keptTree[1] = parser;
    return;
  }
  delete parser;
  delete root;
}

Report checkConfig(const char* text, size_t size, const char* displayPath)
{
  Report report;
  report.path = displayPath;
  check(&report, text, size, NULL, CheckOptions());
  return report;
}

Report checkConfig(const char* text, size_t size, const char* displayPath, const CheckOptions& options)
{
  Report report;
  report.path = displayPath;
  check(&report, text, size, NULL, options);
  return report;
}

Report checkFile(const char* path) { return checkFile(path, CheckOptions()); }

Report checkFile(const char* path, const CheckOptions& options)
{
  Report report;
  report.path = path;
  char* text;
  size_t size;
  switch (readFile(path, options.growHeapForLargeFiles, &text, &size, &report.refusal)) {
    case ReadFileResult::Read:
      check(&report, text, size, &text, options);
      return report;
    case ReadFileResult::CannotStat: report.outcome = Outcome::CannotStat; break;
    case ReadFileResult::TooLarge: report.outcome = Outcome::TooLarge; break;
    case ReadFileResult::CannotAllocate: report.outcome = Outcome::CannotAllocate; break;
    case ReadFileResult::CannotOpen: report.outcome = Outcome::CannotOpen; break;
    case ReadFileResult::CannotRead: report.outcome = Outcome::CannotRead; break;
  }
  return report;
}
