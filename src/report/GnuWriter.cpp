// The compilers' lines: PATH:LINE:COLUMN: error|warning: TEXT [rule].
#include "JsonText.h"
#include "Writers.h"

// The compilers' form. A backslash is doubled, so that "\n" in a line is
// always a line feed of the text; in the path only line feeds and carriage
// returns are escaped, since a path's backslashes are its own separators.
static void gnuEscape(std::string_view text, bool path, std::string& out)
{
  for (char c : text) {
    switch (c) {
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\\': path ? out += c : out += "\\\\"; break;
      default: out += c;
    }
  }
}

static void gnuLine(const std::string& path, int32_t line, int32_t column, const char* severity, std::string_view text,
                    std::string_view rule, std::string& out)
{
  gnuEscape(path, true, out);
  if (line > 0) {
    out += ':';
    jsonNumber(line, out);
    out += ':';
    jsonNumber(column, out);
  }
  out += ": ";
  out += severity;
  out += ": ";
  gnuEscape(text, false, out);
  if (!rule.empty()) {
    out += " [";
    out += rule;
    out += ']';
  }
  out += '\n';
}

// The line the text names, or the place's; the text's column, else the
// place's when it is on that line, else 1.
static void gnuNote(const Report& report, const Note& note, std::string& out)
{
  SourceRange range = report.range(note);
  int32_t column = !range.empty() && range.start.line == note.line ? range.start.column : 1;
  gnuLine(report.path, note.line, column, "note", note.text, noteRuleId(note.rule), out);
}

static void gnuReport(const Report& report, const Sink& sink, bool withNotes, std::string& out)
{
  if (report.refused()) {
    gnuLine(report.path, 0, 0, "error", report.refusal, "", out);
    return;
  }
  NoteCursor notes(report, withNotes ? 0 : report.findings.size());
  for (size_t i = 0; i < report.findings.size(); ++i) {
    const Finding& finding = report.findings[i];
    while (const Note* note = withNotes ? notes.before(i) : NULL) gnuNote(report, *note, out);
    sink.between(out);
    SourceRange place = report.place(finding);
    int32_t line = finding.line > 0 ? finding.line : place.start.line;
    int32_t column = finding.column;
    if (column <= 0) column = !place.empty() && place.start.line == line && place.start.column > 0 ? place.start.column : 1;
    // A hint as the text's second sentence, as in the other formats.
    gnuLine(report.path, line, column, finding.severity == Severity::Error ? "error" : "warning",
            messageWithHint(finding), finding.rule(), out);
  }
  while (const Note* note = withNotes ? notes.before(report.findings.size()) : NULL) gnuNote(report, *note, out);
}

namespace {

class GnuWriter : public FormatWriter
{
public:
  void add(const Report& report, const Sink& sink, std::string& out) override
  {
    gnuReport(report, sink, m_options.notes, out);
  }
};

} // namespace

FormatWriter* makeGnuWriter() { return new GnuWriter; }
