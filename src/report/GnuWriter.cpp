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

static void gnuLine(const std::string& path, int32_t line, int32_t column, bool error, std::string_view text,
                    std::string_view rule, std::string& out)
{
  gnuEscape(path, true, out);
  if (line > 0) {
    out += ':';
    jsonNumber(line, out);
    out += ':';
    jsonNumber(column, out);
  }
  out += error ? ": error: " : ": warning: ";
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
static void gnuReport(const Report& report, const Sink& sink, std::string& out)
{
  if (report.refused()) {
    gnuLine(report.path, 0, 0, true, report.refusal, "", out);
    return;
  }
  for (const Finding& finding : report.findings) {
    sink.between(out);
    SourceRange place = report.place(finding);
    int32_t line = finding.line > 0 ? finding.line : place.start.line;
    int32_t column = finding.column;
    if (column <= 0) column = !place.empty() && place.start.line == line && place.start.column > 0 ? place.start.column : 1;
    // A hint as the text's second sentence, as in the other formats.
    gnuLine(report.path, line, column, finding.severity == Severity::Error, messageWithHint(finding), finding.rule(), out);
  }
}

namespace {

class GnuWriter : public FormatWriter
{
public:
  void add(const Report& report, const Sink& sink, std::string& out) override { gnuReport(report, sink, out); }
};

} // namespace

FormatWriter* makeGnuWriter() { return new GnuWriter; }
