// The JSON document: an array of files, each with its outcome and findings,
// their places as byte ranges with lines and columns.
#include "JsonText.h"
#include "Writers.h"

static void jsonPoint(const char* key, const SourcePoint& point, std::string& out)
{
  jsonField(key, point.line, out);
  jsonField(",\"column\":", point.column, out);
  jsonField(",\"offset\":", point.offset, out);
  out += '}';
}

// Columns in bytes, as the finding's own column.
static void jsonRange(const char* key, const SourceRange& range, std::string& out)
{
  if (range.empty()) return;
  out += key;
  jsonPoint("{\"start\":{\"line\":", range.start, out);
  jsonPoint(",\"end\":{\"line\":", range.end, out);
  out += '}';
}

// An edit as its line, column, length and offset (bytes), and its text.
static void jsonEdit(const Report& report, const Edit& edit, std::string& out)
{
  SourcePoint at = report.pointAt(edit.begin);
  jsonField("{\"line\":", at.line, out);
  jsonField(",\"column\":", at.column, out);
  jsonField(",\"length\":", (long long)(edit.end - edit.begin), out);
  jsonField(",\"offset\":", (long long)edit.begin, out);
  jsonField(",\"text\":", edit.text, out);
  out += '}';
}

// A fix of one edit is that edit; of more, their list.
static void jsonFix(const Report& report, const Fix& fix, std::string& out)
{
  out += ",\"fix\":";
  if (fix.edits.size() == 1) {
    jsonEdit(report, fix.edits[0], out);
  } else {
    out += "{\"edits\":[";
    for (size_t i = 0; i < fix.edits.size(); ++i) {
      if (i > 0) out += ',';
      jsonEdit(report, fix.edits[i], out);
    }
    out += "]}";
  }
  out += ",\"applicability\":";
  out += fix.applicability == Applicability::Sure ? "\"sure\"" : "\"unsure\"";
}

static const char* causeName(XmlDropCause cause)
{
  switch (cause) {
    case XmlDropCause::Missing: return "missing";
    case XmlDropCause::Empty: return "empty";
    case XmlDropCause::EmptyKey: return "empty-key";
    case XmlDropCause::Check: return "check";
    case XmlDropCause::Unread: return "unread";
  }
  return "check";
}

// A note as a finding of severity note: its rule, text, line and path, the
// bytes it is about, whether a finding was printed for what it says and
// which one (its index in the array), and what dropped the value.
static void jsonNote(const Report& report, const Note& note, const std::vector<size_t>& positions, std::string& out)
{
  out += "\n  {\"severity\":\"note\",\"kind\":\"note\"";
  jsonField(",\"rule\":", noteRuleId(note.rule), out);
  jsonField(",\"text\":", note.text, out);
  jsonField(",\"line\":", note.line, out);
  if (!note.path.empty()) jsonField(",\"path\":", note.path, out);
  SourceRange range = report.range(note);
  jsonRange(",\"range\":", range, out);
  jsonRange(",\"place\":", range, out);
  out += ",\"findingShown\":";
  out += note.findingShown() ? "true" : "false";
  if (note.findingShown()) jsonField(",\"explains\":", (long long)positions[(size_t)note.explains], out);
  if (note.rule == NoteRule::DroppedValue) {
    out += ",\"cause\":{\"reason\":\"";
    out += causeName(note.cause);
    out += '"';
    if (!note.causePath.empty()) jsonField(",\"path\":", note.causePath, out);
    if (note.causeLine > 0) jsonField(",\"line\":", note.causeLine, out);
    if (!note.causeRule.empty()) jsonField(",\"rule\":", note.causeRule, out);
    out += '}';
  }
  out += '}';
}

static void jsonReport(const Report& report, const Sink& sink, bool withNotes, std::string& out)
{
  // Each finding's text is made here, then written as a JSON string.
  std::string text;
  jsonField("{\"path\":", report.path, out);
  out += ",\"outcome\":\"";
  out += outcomeName(report.outcome);
  out += "\",\"readToEnd\":";
  out += report.readToEnd() ? "true" : "false";
  jsonField(",\"status\":", report.exitStatus(), out);
  if (report.refused()) jsonField(",\"refusal\":", report.refusal, out);
  out += ",\"findings\":[";
  // With notes, each at its place among the findings; positions holds where
  // each finding went in the array.
  NoteCursor notes(report, withNotes ? 0 : report.findings.size());
  std::vector<size_t> positions;
  if (withNotes) positions.reserve(report.findings.size());
  size_t written = 0;
  for (size_t i = 0; i < report.findings.size(); ++i) {
    const Finding& finding = report.findings[i];
    while (const Note* note = withNotes ? notes.before(i) : NULL) {
      if (written++ > 0) out += ',';
      jsonNote(report, *note, positions, out);
    }
    if (withNotes) positions.push_back(written);
    if (written++ > 0) out += ',';
    sink.between(out);
    out += "\n  {\"severity\":\"";
    out += finding.severity == Severity::Error ? "error" : "warning";
    out += "\",\"kind\":\"";
    out += finding.kind == FindingKind::Markup ? "markup" : "schema";
    out += '"';
    jsonField(",\"rule\":", finding.rule(), out);
    text.clear();
    finding.appendText(text);
    jsonField(",\"text\":", text, out);
    jsonField(",\"line\":", finding.line, out);
    if (finding.column > 0) jsonField(",\"column\":", finding.column, out);
    if (!finding.path().empty()) jsonField(",\"path\":", finding.path(), out);
    SourceRange range = report.range(finding), key = report.keyRange(finding);
    jsonRange(",\"range\":", range, out);
    jsonRange(",\"keyRange\":", key, out);
    jsonRange(",\"place\":", report.place(finding, key, range), out);
    if (!finding.hint().empty()) jsonField(",\"hint\":", finding.hint(), out);
    if (const Fix* fix = finding.fix()) jsonFix(report, *fix, out);
    out += '}';
  }
  while (const Note* note = withNotes ? notes.before(report.findings.size()) : NULL) {
    if (written++ > 0) out += ',';
    jsonNote(report, *note, positions, out);
  }
  out += ']';
  // What --ignore, --ignore-key or a settings file set aside, and how much.
  if (!report.setAside.empty()) {
    out += ",\"setAside\":[";
    for (size_t i = 0; i < report.setAside.size(); ++i) {
      const Report::SetAsideCount& aside = report.setAside[i];
      if (i > 0) out += ',';
      jsonField(aside.key ? "{\"key\":" : "{\"rule\":", aside.what, out);
      jsonField(",\"dropped\":", (long long)aside.dropped, out);
      out += '}';
    }
    out += ']';
  }
  out += '}';
}

namespace {

class JsonWriter : public FormatWriter
{
public:
  void begin(std::string& out) override { out += '['; }
  void add(const Report& report, const Sink& sink, std::string& out) override
  {
    out += m_count++ > 0 ? ",\n" : "\n";
    jsonReport(report, sink, m_options.notes, out);
  }
  void end(std::string& out) override { out += "\n]\n"; }

private:
  size_t m_count = 0;
};

} // namespace

FormatWriter* makeJsonWriter() { return new JsonWriter; }
