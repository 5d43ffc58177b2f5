// Reports as data: a report's text and lines, and its findings' places in
// lines and columns.
#include "Report.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <utility>

#include "OutOfMemory.h"

#ifndef ORDALINT_VERSION
// Used when the build defines no version.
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

// Copies everything but the messages' source, which both reports then share by count.
Report::Report(const Report& other, int)
  : path(other.path), outcome(other.outcome), refusal(other.refusal), findings(other.findings),
    setAside(other.setAside), notes(other.notes), configuration(other.configuration), skippedKeys(other.skippedKeys),
    m_text(other.m_text), m_lines(other.m_lines), m_hasLines(other.m_hasLines), m_findingsMade(other.m_findingsMade),
    m_source(other.m_source)
{
  // Each report's destructor releases the source once, so the copy needs a hold of its own.
  if (m_source != NULL) m_source->hold();
  // The copied lines still refer to the other report's text until they are bound to this one's.
  rebindLines();
}

Report::Report(Report&& other) noexcept
  : path(std::move(other.path)), outcome(other.outcome), refusal(std::move(other.refusal)),
    findings(std::move(other.findings)), setAside(std::move(other.setAside)), notes(std::move(other.notes)),
    configuration(std::move(other.configuration)), skippedKeys(std::move(other.skippedKeys)), m_text(std::move(other.m_text)),
    m_lines(std::move(other.m_lines)), m_hasLines(other.m_hasLines), m_findingsMade(other.m_findingsMade),
    m_source(other.m_source)
{
  // A short text moves by copy: the lines read it where it now is.
  rebindLines();
  other.m_lines = TextLines();
  other.m_hasLines = false;
  // The hold moved here along with the pointer; left in other, its destructor would release it a
  // second time.
  other.m_source = NULL;
  other.m_findingsMade = true;
}

Report::~Report()
{
  if (m_source != NULL) m_source->release();
}

Report& Report::operator=(const Report& other)
{
  if (this == &other) return *this;
  // The copy is complete before this report changes, so a copy that throws leaves it as it was.
  Report copy(other);
  return *this = std::move(copy);
}

Report& Report::operator=(Report&& other) noexcept
{
  if (this == &other) return *this;
  path = std::move(other.path);
  outcome = other.outcome;
  refusal = std::move(other.refusal);
  findings = std::move(other.findings);
  setAside = std::move(other.setAside);
  notes = std::move(other.notes);
  configuration = std::move(other.configuration);
  skippedKeys = std::move(other.skippedKeys);
  m_text = std::move(other.m_text);
  m_lines = std::move(other.m_lines);
  m_hasLines = other.m_hasLines;
  m_findingsMade = other.m_findingsMade;
  // Gives up the hold on the former source; the hold that other had is then taken over without
  // counting a new one.
  if (m_source != NULL) m_source->release();
  m_source = other.m_source;
  rebindLines();
  other.m_lines = TextLines();
  other.m_hasLines = false;
  other.m_source = NULL;
  other.m_findingsMade = true;
  return *this;
}

// Takes over the messages in a new shared source and, if asked, makes one finding for each
// message, in order. Without makeFindings the findings are left empty and m_findingsMade records
// that they are still to be made.
void Report::adoptMessages(XmlParserMessageList messages, bool makeFindings)
{
  FindingSource* source = new FindingSource;
  source->messages = std::move(messages);
  if (m_source != NULL) m_source->release();
  // No hold is added for the report itself: the new source comes with the one that the destructor
  // releases.
  m_source = source;
  m_findingsMade = makeFindings;
  findings.clear();
  if (!makeFindings) return;
  size_t count = source->messages.size();
  // One hold for them all: a finding does not count itself in one by one.
  source->hold((uint32_t)count);
  findings.reserve(count);
  for (size_t i = 0; i < count; ++i) findings.emplace_back(source, i);
}

void Report::releaseUnreadText()
{
  // The text goes only when no message refers into it.
  if (m_source != NULL && !m_source->messages.refersToText()) m_source->messages.releaseText();
}

void Report::rebindLines()
{
  // Lines that have forgotten their text have nothing to bind, and still turn offsets into lines.
  if (m_lines.hasText()) m_lines.rebind(m_text);
}

void Report::keepText(std::string text)
{
  m_text = std::move(text);
  // Must follow the move: the lines refer to m_text, not to the parameter, which ends with this
  // call.
  m_lines.reset(m_text);
  m_hasLines = true;
}

void Report::indexLines(std::string_view text)
{
  m_lines.reset(text);
  // The caller's text may not outlive this call, so only the line index is kept. pointAt works
  // from it, while utf16Column falls back to byte columns.
  m_lines.forgetText();
  m_hasLines = true;
}

void Report::forgetText()
{
  m_lines.forgetText();
  // Assigning a new string lets the memory go, where clear() could keep the capacity. The lines
  // forget the text first, so they never refer to freed bytes.
  m_text = std::string();
}

SourcePoint Report::pointAt(uint32_t offset) const
{
  SourcePoint point;
  if (!m_hasLines) return point;
  size_t line = m_lines.lineOf(offset);
  point.line = (int32_t)(line + 1);
  // Lines and columns count from 1, offsets from 0: offset 104 in a line that starts at 100 is
  // column 5.
  point.column = (int32_t)(offset - m_lines.lineStart(line) + 1);
  point.offset = offset;
  return point;
}

static SourceRange rangeOf(const Report& report, uint32_t begin, uint32_t end)
{
  SourceRange range;
  if (begin == XmlMessagePlaces::noOffset || end == XmlMessagePlaces::noOffset) return range;
  range.start = report.pointAt(begin);
  range.end = report.pointAt(end);
  return range;
}

// The recorded range of a markup finding as it stands, without the move to the named line and
// column that range() makes.
SourceRange Report::stop(const Finding& finding) const
{
  XmlMessagePlaces places;
  if (finding.kind != FindingKind::Markup || !finding.places(&places)) return SourceRange();
  return rangeOf(*this, places.rangeBegin, places.rangeEnd);
}

SourceRange Report::range(const Finding& finding) const
{
  XmlMessagePlaces places;
  if (!finding.places(&places)) return SourceRange();
  SourceRange recorded = rangeOf(*this, places.rangeBegin, places.rangeEnd);
  if (finding.kind != FindingKind::Markup || recorded.empty()) return recorded;
  // The reader has often gone on past the tag its text names, to the next
  // line even: the text's line and column are what the reader of the report
  // is told, so every surface points there (a text that names no column,
  // at the stop when it is on that line, else at the line's start, as gnu's
  // lines say).
  const SourcePoint& at = recorded.start;
  if (finding.line <= 0 || (size_t)finding.line > m_lines.lineCount()) return recorded;
  if (at.line == finding.line && (finding.column <= 0 || at.column == finding.column)) return recorded;
  uint32_t start = m_lines.lineStart((size_t)finding.line - 1), end = m_lines.lineEnd((size_t)finding.line - 1);
  uint32_t named = start;
  // Columns past the line's end are held to it. For a line from 40 to 60, column 5 gives offset 44
  // and column 30 gives 60.
  if (finding.column > 0) named = (uint32_t)(finding.column - 1) < end - start ? start + (uint32_t)(finding.column - 1) : end;
  SourceRange point;
  point.start = point.end = pointAt(named);
  return point;
}

SourceRange Report::keyRange(const Finding& finding) const
{
  XmlMessagePlaces places;
  if (!finding.places(&places)) return SourceRange();
  return rangeOf(*this, places.keyBegin, places.keyEnd);
}

SourceRange Report::range(const Note& note) const { return rangeOf(*this, note.begin, note.end); }

SourceRange Report::place(const Finding& finding) const { return place(finding, keyRange(finding), range(finding)); }

// Picks one place to show, in order of preference: the key, then the value's range, if it starts
// on the finding's line; then either one wherever it is; last, the named line itself. A finding
// without a line accepts the first range that is not empty. Callers that already have both ranges
// pass them in to save working them out again.
SourceRange Report::place(const Finding& finding, const SourceRange& key, const SourceRange& about) const
{
  auto named = [&](const SourceRange& r) { return !r.empty() && (finding.line <= 0 || r.start.line == finding.line); };
  if (named(key)) return key;
  if (named(about)) return about;
  if (!key.empty()) return key;
  if (!about.empty()) return about;
  SourceRange line;
  if (!m_hasLines || finding.line <= 0 || (size_t)finding.line > m_lines.lineCount()) return line;
  uint32_t start = m_lines.lineStart((size_t)finding.line - 1), end = m_lines.lineEnd((size_t)finding.line - 1);
  uint32_t from = finding.column > 0 ? start + (uint32_t)(finding.column - 1) : start;
  // From the named column to the line's end: for a line from 10 to 30, column 5 gives 14 to 30,
  // and a column past the end gives an empty stretch at 30.
  line.start = pointAt(from < end ? from : end);
  line.end = pointAt(end);
  return line;
}

// Counting UTF-16 units needs the text itself, so without it the byte column is returned. After
// one two-byte letter at the start of a line, the byte column is 3 and this one is 2.
int32_t Report::utf16Column(const SourcePoint& point) const
{
  if (!m_lines.hasText() || point.line <= 0) return point.column;
  return (int32_t)m_lines.column(point.offset, ColumnUnit::Utf16) + 1;
}
