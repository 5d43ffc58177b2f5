// One SARIF 2.1.0 log with one run: the rules, a result per finding with
// its region in UTF-16 columns and its fix, and the files not checked as
// notifications.
#include <utility>
#include <vector>

#include "FileUri.h"
#include "JsonText.h"
#include "RuleHelp.h"
#include "Writers.h"

// The file as a URI reference: relative to the working folder when it is
// inside it, with '/' between its segments on Windows too, percent-encoded.
static std::string artifactUri(const std::string& path)
{
  return fileUri(path, workingFolderPath(), nativePathStyle);
}

// A point's column in UTF-16 code units, SARIF's default unit; the byte
// column of a report without its text.
static int32_t sarifColumn(const Report& report, const SourcePoint& point) { return report.utf16Column(point); }

// A column the text names, without a place to go with it: in bytes.
static int32_t sarifColumn(const Report& report, int32_t line, int32_t column)
{
  if (line <= 0 || column <= 0 || (size_t)line > report.lines().lineCount()) return column;
  SourcePoint point = report.pointAt(report.lines().lineStart((size_t)line - 1) + (uint32_t)(column - 1));
  return point.line == line ? sarifColumn(report, point) : column;
}

// A region of both ends of a range of the text.
static void sarifRangeRegion(const Report& report, const SourceRange& range, std::string& out)
{
  out += ",\"region\":{\"startLine\":";
  jsonNumber(range.start.line, out);
  out += ",\"startColumn\":";
  jsonNumber(sarifColumn(report, range.start), out);
  out += ",\"endLine\":";
  jsonNumber(range.end.line, out);
  out += ",\"endColumn\":";
  jsonNumber(sarifColumn(report, range.end), out);
  out += '}';
}

// uri: the file's artifactUri, worked out once per file (it asks for the
// working directory). No finding: a location of the file alone.
static void sarifRegion(const Report& report, const Finding& finding, std::string& out)
{
  SourceRange place = report.place(finding);
  if (!place.empty()) {
    sarifRangeRegion(report, place, out);
  } else if (finding.line > 0) {
    out += ",\"region\":{\"startLine\":";
    jsonNumber(finding.line, out);
    if (finding.column > 0) {
      out += ",\"startColumn\":";
      jsonNumber(sarifColumn(report, finding.line, finding.column), out);
    }
    out += '}';
  }
}

// A note's region: the bytes it is about.
static void sarifNoteRegion(const Report& report, const Note& note, std::string& out)
{
  SourceRange range = report.range(note);
  if (!range.empty()) sarifRangeRegion(report, range, out);
}

static void sarifLocation(const std::string& uri, const Report* report, const Finding* finding, std::string& out)
{
  out += "\"locations\":[{\"physicalLocation\":{\"artifactLocation\":{\"uri\":";
  jsonString(uri, out);
  out += '}';
  if (report != NULL && finding != NULL) sarifRegion(*report, *finding, out);
  out += "}}]";
}

// The hint's edits: the bytes of a key, a word or an element replaced.
static void sarifFix(const std::string& uri, const Report& report, const Finding& finding, const Fix& fix,
                     std::string& out)
{
  out += ",\"fixes\":[{\"description\":{\"text\":";
  jsonString(hintSentence(finding.hint()), out);
  out += "},\"artifactChanges\":[{\"artifactLocation\":{\"uri\":";
  jsonString(uri, out);
  out += "},\"replacements\":[";
  for (size_t i = 0; i < fix.edits.size(); ++i) {
    const Edit& edit = fix.edits[i];
    SourcePoint from = report.pointAt(edit.begin), to = report.pointAt(edit.end);
    out += i > 0 ? ",{\"deletedRegion\":{\"startLine\":" : "{\"deletedRegion\":{\"startLine\":";
    jsonNumber(from.line, out);
    out += ",\"startColumn\":";
    jsonNumber(sarifColumn(report, from), out);
    out += ",\"endColumn\":";
    jsonNumber(sarifColumn(report, to), out);
    out += "},\"insertedContent\":{\"text\":";
    jsonString(edit.text, out);
    out += "}}";
  }
  out += "]}]}]";
}

// A rule's short name, its paragraph, and the whole explanation with its
// examples as help.
static void sarifRuleHelp(const MessageHelp* help, std::string& out)
{
  out += ",\"shortDescription\":{\"text\":";
  if (help == NULL) {
    jsonString("A text made outside the checks", out);
    out += '}';
    return;
  }
  jsonString(help->name, out);
  out += "},\"fullDescription\":{\"text\":";
  jsonString(help->text, out);
  out += "},\"help\":{\"text\":";
  jsonString(ruleHelpText(*help, 0), out);
  out += ",\"markdown\":";
  jsonString(ruleHelpMarkdown(*help), out);
  out += '}';
}

static void sarifBegin(bool withNotes, std::string& out)
{
  out += "{\"$schema\":\"https://json.schemastore.org/sarif-2.1.0.json\",\"version\":\"2.1.0\",\"runs\":[{\"tool\":{\"driver\":{"
         "\"name\":\"ordalint\",\"version\":";
  jsonString(ordalintVersion(), out);
  out += ",\"rules\":[";
  size_t count;
  const MessageRule* rules = messageRules(&count);
  for (size_t i = 0; i < count; ++i) {
    if (i > 0) out += ',';
    out += "\n{\"id\":";
    jsonString(rules[i].id, out);
    sarifRuleHelp(messageHelp((MessageId)i), out);
    out += ",\"defaultConfiguration\":{\"level\":\"";
    out += rules[i].severity == Severity::Error ? "error" : "warning";
    out += "\"}}";
  }
  // The notes' rules after the findings', at level note.
  size_t noteCount = 0;
  const NoteRuleInfo* notes = withNotes ? noteRules(&noteCount) : NULL;
  for (size_t i = 0; i < noteCount; ++i) {
    out += ",\n{\"id\":";
    jsonString(notes[i].id, out);
    out += ",\"shortDescription\":{\"text\":";
    jsonString(notes[i].name, out);
    out += "},\"fullDescription\":{\"text\":";
    jsonString(notes[i].description, out);
    out += "},\"defaultConfiguration\":{\"level\":\"note\"}}";
  }
  out += "]}},\"columnKind\":\"utf16CodeUnits\",\"results\":[";
}

static void sarifNote(const std::string& uri, const Report& report, const Note& note, std::string& out)
{
  size_t findingRules;
  messageRules(&findingRules);
  out += "\n{\"ruleId\":";
  jsonString(noteRuleId(note.rule), out);
  out += ",\"ruleIndex\":";
  jsonNumber((long long)(findingRules + (size_t)note.rule), out);
  out += ",\"level\":\"note\",\"message\":{\"text\":";
  jsonString(note.text, out);
  out += "},\"locations\":[{\"physicalLocation\":{\"artifactLocation\":{\"uri\":";
  jsonString(uri, out);
  out += '}';
  sarifNoteRegion(report, note, out);
  out += "}}]}";
}

static void sarifResults(const Report& report, size_t* results, const Sink& sink, bool withNotes, std::string& out)
{
  bool notesToWrite = withNotes && !report.notes.empty();
  if (report.findings.empty() && !notesToWrite) return;
  const std::string uri = artifactUri(report.path);
  NoteCursor notes(report, notesToWrite ? 0 : report.findings.size());
  for (size_t i = 0; i < report.findings.size(); ++i) {
    const Finding& finding = report.findings[i];
    while (const Note* note = notesToWrite ? notes.before(i) : NULL) {
      if ((*results)++ > 0) out += ',';
      sarifNote(uri, report, *note, out);
    }
    if ((*results)++ > 0) out += ',';
    sink.between(out);
    out += "\n{\"ruleId\":";
    jsonString(finding.rule(), out);
    out += ",\"ruleIndex\":";
    jsonNumber((long long)finding.ruleIndex(), out);
    out += ",\"level\":\"";
    out += finding.severity == Severity::Error ? "error" : "warning";
    out += "\",\"message\":{\"text\":";
    jsonString(messageWithHint(finding), out);
    out += "},";
    sarifLocation(uri, &report, &finding, out);
    if (const Fix* fix = finding.fix()) sarifFix(uri, report, finding, *fix, out);
    out += '}';
  }
  while (const Note* note = notesToWrite ? notes.before(report.findings.size()) : NULL) {
    if ((*results)++ > 0) out += ',';
    sarifNote(uri, report, *note, out);
  }
}

// Files that could not be checked are no results of a rule: they are told as
// notifications of the run, which then did not succeed.
static void sarifEnd(const std::vector<std::pair<std::string, std::string>>& refusals, std::string& out)
{
  out += "],\"invocations\":[{\"executionSuccessful\":";
  out += refusals.empty() ? "true" : "false";
  out += ",\"toolExecutionNotifications\":[";
  for (size_t i = 0; i < refusals.size(); ++i) {
    if (i > 0) out += ',';
    out += "\n{\"level\":\"error\",\"message\":{\"text\":";
    jsonString(refusals[i].second, out);
    out += "},";
    sarifLocation(artifactUri(refusals[i].first), NULL, NULL, out);
    out += '}';
  }
  out += "]}]}]}\n";
}

namespace {

class SarifWriter : public FormatWriter
{
public:
  void begin(std::string& out) override { sarifBegin(m_options.notes, out); }
  void add(const Report& report, const Sink& sink, std::string& out) override
  {
    sarifResults(report, &m_results, sink, m_options.notes, out);
    if (report.refused()) m_refusals.emplace_back(report.path, report.refusal);
  }
  void end(std::string& out) override { sarifEnd(m_refusals, out); }

private:
  size_t m_results = 0;
  // Refusals are listed as notifications after all results.
  std::vector<std::pair<std::string, std::string>> m_refusals;
};

} // namespace

FormatWriter* makeSarifWriter() { return new SarifWriter; }
