// GitHub Actions workflow commands, one per finding or refusal.
#include "JsonText.h"
#include "Writers.h"

// GitHub's escapes: '%', CR and LF everywhere, and ':' and ',' in properties.
static void githubEscape(std::string_view text, bool property, std::string& out)
{
  for (char c : text) {
    switch (c) {
      case '%': out += "%25"; break;
      case '\r': out += "%0D"; break;
      case '\n': out += "%0A"; break;
      case ':': property ? out += "%3A" : out += c; break;
      case ',': property ? out += "%2C" : out += c; break;
      default: out += c;
    }
  }
}

// Columns in bytes: GitHub does not say what it counts.
static void githubCommand(const char* command, const std::string& path, const SourceRange& place,
                          std::string_view message, std::string& out)
{
  out += command;
  out += " file=";
  githubEscape(path, true, out);
  if (!place.empty()) {
    out += ",line=";
    jsonNumber(place.start.line, out);
    out += ",endLine=";
    jsonNumber(place.end.line, out);
    // GitHub takes columns only for a place on one line.
    if (place.start.line == place.end.line && place.start.column > 0) {
      out += ",col=";
      jsonNumber(place.start.column, out);
      out += ",endColumn=";
      jsonNumber(place.end.column, out);
    }
  }
  out += ",title=ordalint::";
  githubEscape(message, false, out);
  out += '\n';
}

static void githubReport(const Report& report, const Sink& sink, bool withNotes, std::string& out)
{
  if (report.refused()) {
    githubCommand("::error", report.path, SourceRange(), report.refusal, out);
    return;
  }
  // Notes as notices, at their places among the findings.
  NoteCursor notes(report, withNotes ? 0 : report.findings.size());
  for (size_t i = 0; i <= report.findings.size(); ++i) {
    while (const Note* note = withNotes ? notes.before(i) : NULL)
      githubCommand("::notice", report.path, report.range(*note), note->text, out);
    if (i == report.findings.size()) break;
    const Finding& finding = report.findings[i];
    sink.between(out);
    // A hint as the message's second sentence, as in SARIF.
    githubCommand(finding.severity == Severity::Error ? "::error" : "::warning", report.path, report.place(finding),
                  messageWithHint(finding), out);
  }
}

namespace {

class GithubWriter : public FormatWriter
{
public:
  void add(const Report& report, const Sink& sink, std::string& out) override
  {
    githubReport(report, sink, m_options.notes, out);
  }
};

} // namespace

FormatWriter* makeGithubWriter() { return new GithubWriter; }
