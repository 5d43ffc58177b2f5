// The writers: text as ordalint prints it, ordalint-each's text, JSON, SARIF
// 2.1.0, GitHub Actions workflow commands and the compilers' one-line form.
// They read reports only.
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include "AsciiCase.h"
#include "Report.h"
#include "Utf8Sequence.h"

// One finding as ordalint prints it, "%s: %s\n" with "Error" or "Warning" and
// the finding's text ("Error: TEXT\n"), appended.
static void textLine(const Finding& finding, std::string& out)
{
  out += finding.severity == Severity::Error ? "Error: " : "Warning: ";
  out += finding.text();
  out += '\n';
}

static const char wonderful[] = "Your plist looks so wonderful. Well done!\n";

void writeText(const Report& report, std::string& out)
{
  if (report.refused()) return;
  // Sized once: a report of a million findings is tens of megabytes, and
  // growing it by doubling would hold it up to three times over.
  size_t size = out.size() + 64;
  for (const Finding& finding : report.findings) size += finding.text().size() + 10;
  out.reserve(size);
  for (const Finding& finding : report.findings) textLine(finding, out);
  if (report.readToEnd() && report.findings.empty()) out += wonderful;
}

bool writeTextPiece(const Report& report, size_t* next, size_t bytes, std::string& out)
{
  if (report.refused()) return true;
  size_t count = report.findings.size();
  while (*next < count && out.size() < bytes) textLine(report.findings[(*next)++], out);
  if (*next < count) return false;
  if (report.readToEnd() && count == 0) out += wonderful;
  return true;
}

// Every line of head + text + "\n" as "PATH: LINE\n": a text's own line feeds
// start lines of their own, empty ones included.
static void prefixLines(const std::string& path, std::string_view head, std::string_view text, std::string& out)
{
  out += path;
  out += ": ";
  out += head; // holds no line feed
  for (;;) {
    size_t feed = text.find('\n');
    if (feed == std::string_view::npos) break;
    out.append(text.data(), feed);
    out += '\n';
    text.remove_prefix(feed + 1);
    out += path;
    out += ": ";
  }
  out += text;
  out += '\n';
}

static void eachTextFinding(const Report& report, const Finding& finding, std::string& out)
{
  prefixLines(report.path, finding.severity == Severity::Error ? "Error: " : "Warning: ", finding.text(), out);
  // The hint after the finding's lines, without the path: it is no line of ordalint's.
  if (!finding.hint().empty()) {
    out += "  hint: ";
    out += finding.hint();
    out += '\n';
  }
}

bool writeEachTextPiece(const Report& report, size_t* next, size_t bytes, std::string& out)
{
  if (report.refused()) return true;
  size_t count = report.findings.size();
  while (*next < count && out.size() < bytes) eachTextFinding(report, report.findings[(*next)++], out);
  if (*next < count) return false;
  if (report.readToEnd() && count == 0) prefixLines(report.path, "", std::string_view(wonderful, sizeof wonderful - 2), out);
  return true;
}

void writeEachRefusal(const Report& report, std::string& err)
{
  if (report.refused()) prefixLines(report.path, "", report.refusal, err);
}

// A JSON string. A byte that is not part of valid UTF-8 becomes the lone
// surrogate \udcXX, which no valid text produces, so the bytes can be recovered.
static void jsonString(std::string_view text, std::string& out)
{
  static const char hex[] = "0123456789abcdef";
  const unsigned char* s = (const unsigned char*)text.data();
  size_t n = text.size();
  out += '"';
  for (size_t i = 0; i < n;) {
    unsigned char c = s[i];
    if (c >= 0x80) {
      size_t length = utf8SequenceLength(s + i, n - i);
      if (length == 0) {
        out += "\\udc";
        out += hex[c >> 4];
        out += hex[c & 15];
        i += 1;
      } else {
        out.append((const char*)s + i, length);
        i += length;
      }
      continue;
    }
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          out += "\\u00";
          out += hex[c >> 4];
          out += hex[c & 15];
        } else {
          out += (char)c;
        }
    }
    ++i;
  }
  out += '"';
}

void writeJsonString(std::string_view text, std::string& out) { jsonString(text, out); }

static void jsonNumber(long long value, std::string& out)
{
  char digits[24];
  snprintf(digits, sizeof digits, "%lld", value);
  out += digits;
}

// One member: its key (with the comma before it) and its value.
static void jsonField(const char* key, std::string_view value, std::string& out)
{
  out += key;
  jsonString(value, out);
}

static void jsonField(const char* key, long long value, std::string& out)
{
  out += key;
  jsonNumber(value, out);
}

// Where a writer may hand its text on between findings (see ReportStream).
struct Sink
{
  size_t bytes = 0;
  void (*flush)(std::string& out, void* context) = NULL;
  void* context = NULL;
  void between(std::string& out) const
  {
    if (flush != NULL && out.size() >= bytes) {
      flush(out, context);
      out.clear();
    }
  }
};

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

static void jsonReport(const Report& report, const Sink& sink, std::string& out)
{
  jsonField("{\"path\":", report.path, out);
  out += ",\"outcome\":\"";
  out += outcomeName(report.outcome);
  out += "\",\"readToEnd\":";
  out += report.readToEnd() ? "true" : "false";
  jsonField(",\"status\":", report.exitStatus(), out);
  if (report.refused()) jsonField(",\"refusal\":", report.refusal, out);
  out += ",\"findings\":[";
  for (size_t i = 0; i < report.findings.size(); ++i) {
    const Finding& finding = report.findings[i];
    if (i > 0) out += ',';
    sink.between(out);
    out += "\n  {\"severity\":\"";
    out += finding.severity == Severity::Error ? "error" : "warning";
    out += "\",\"kind\":\"";
    out += finding.kind == FindingKind::Markup ? "markup" : "schema";
    out += '"';
    jsonField(",\"rule\":", finding.rule(), out);
    jsonField(",\"text\":", finding.text(), out);
    jsonField(",\"line\":", finding.line, out);
    if (finding.column > 0) jsonField(",\"column\":", finding.column, out);
    if (!finding.path().empty()) jsonField(",\"path\":", finding.path(), out);
    jsonRange(",\"range\":", report.range(finding), out);
    jsonRange(",\"keyRange\":", report.keyRange(finding), out);
    jsonRange(",\"place\":", report.place(finding), out);
    if (!finding.hint().empty()) jsonField(",\"hint\":", finding.hint(), out);
    if (const Fix* fix = finding.fix()) jsonFix(report, *fix, out);
    out += '}';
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

// A finding's text without the line feed some of the reader's messages end in.
static std::string_view messageOf(std::string_view text)
{
  size_t n = text.size();
  while (n > 0 && text[n - 1] == '\n') --n;
  return text.substr(0, n);
}

// The file as a URI reference: relative to the working directory when it is
// inside it, every byte outside the unreserved set and '/' percent-encoded.
static std::string artifactUri(const std::string& path)
{
  std::string relative = path;
  bool absolute = !path.empty() && path[0] == '/';
  if (absolute) {
    char cwd[4096];
    if (getcwd(cwd, sizeof cwd) != NULL) {
      size_t n = strlen(cwd);
      if (n > 1 && path.compare(0, n, cwd) == 0 && path.size() > n && path[n] == '/') {
        relative = path.substr(n + 1);
        absolute = false;
      }
    }
  }
  while (relative.compare(0, 2, "./") == 0) relative.erase(0, 2);
  static const char hex[] = "0123456789ABCDEF";
  std::string uri = absolute ? "file://" : "";
  for (unsigned char c : relative) {
    bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                 c == '.' || c == '_' || c == '~' || c == '/';
    if (plain) {
      uri += (char)c;
    } else {
      uri += '%';
      uri += hex[c >> 4];
      uri += hex[c & 15];
    }
  }
  // "a:b" would read as a scheme: a leading segment with a colon gets "./".
  if (!absolute) {
    size_t slash = relative.find('/');
    if (relative.substr(0, slash).find(':') != std::string::npos) uri.insert(0, "./");
  }
  return uri;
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

// uri: the file's artifactUri, worked out once per file (it asks for the
// working directory). No finding: a location of the file alone.
static void sarifRegion(const Report& report, const Finding& finding, std::string& out)
{
  SourceRange place = report.place(finding);
  if (!place.empty()) {
    out += ",\"region\":{\"startLine\":";
    jsonNumber(place.start.line, out);
    out += ",\"startColumn\":";
    jsonNumber(sarifColumn(report, place.start), out);
    out += ",\"endLine\":";
    jsonNumber(place.end.line, out);
    out += ",\"endColumn\":";
    jsonNumber(sarifColumn(report, place.end), out);
    out += '}';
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

static void sarifLocation(const std::string& uri, const Report* report, const Finding* finding, std::string& out)
{
  out += "\"locations\":[{\"physicalLocation\":{\"artifactLocation\":{\"uri\":";
  jsonString(uri, out);
  out += '}';
  if (report != NULL && finding != NULL) sarifRegion(*report, *finding, out);
  out += "}}]";
}

// A hint as the second sentence of a result's message.
static std::string hintSentence(const std::string& hint)
{
  std::string sentence = hint;
  sentence[0] = asciiUpper(sentence[0]);
  char last = sentence.back();
  if (last != '.' && last != '?' && last != '!') sentence += '.';
  return sentence;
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

static void sarifBegin(std::string& out)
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
    out += ",\"shortDescription\":{\"text\":";
    jsonString(ruleDescription(rules[i]), out);
    out += "},\"defaultConfiguration\":{\"level\":\"";
    out += rules[i].severity == Severity::Error ? "error" : "warning";
    out += "\"}}";
  }
  out += "]}},\"columnKind\":\"utf16CodeUnits\",\"results\":[";
}

static void sarifResults(const Report& report, size_t* results, const Sink& sink, std::string& out)
{
  if (report.findings.empty()) return;
  const std::string uri = artifactUri(report.path);
  for (const Finding& finding : report.findings) {
    if ((*results)++ > 0) out += ',';
    sink.between(out);
    out += "\n{\"ruleId\":";
    jsonString(finding.rule(), out);
    out += ",\"ruleIndex\":";
    jsonNumber((long long)finding.ruleIndex(), out);
    out += ",\"level\":\"";
    out += finding.severity == Severity::Error ? "error" : "warning";
    out += "\",\"message\":{\"text\":";
    if (finding.hint().empty()) jsonString(messageOf(finding.text()), out);
    else jsonString(std::string(messageOf(finding.text())) + " " + hintSentence(finding.hint()), out);
    out += "},";
    sarifLocation(uri, &report, &finding, out);
    if (const Fix* fix = finding.fix()) sarifFix(uri, report, finding, *fix, out);
    out += '}';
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
static void githubCommand(bool error, const std::string& path, const SourceRange& place, std::string_view message,
                          std::string& out)
{
  out += error ? "::error file=" : "::warning file=";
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

static void githubReport(const Report& report, const Sink& sink, std::string& out)
{
  if (report.refused()) {
    githubCommand(true, report.path, SourceRange(), report.refusal, out);
    return;
  }
  for (const Finding& finding : report.findings) {
    sink.between(out);
    // A hint as the message's second sentence, as in SARIF.
    std::string_view message = messageOf(finding.text());
    if (finding.hint().empty()) {
      githubCommand(finding.severity == Severity::Error, report.path, report.place(finding), message, out);
    } else {
      githubCommand(finding.severity == Severity::Error, report.path, report.place(finding),
                    std::string(message) + " " + hintSentence(finding.hint()), out);
    }
  }
}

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
    std::string_view message = messageOf(finding.text());
    std::string withHint;
    if (!finding.hint().empty()) {
      withHint = std::string(message) + " " + hintSentence(finding.hint());
      message = withHint;
    }
    gnuLine(report.path, line, column, finding.severity == Severity::Error, message, finding.rule(), out);
  }
}

void ReportStream::begin(std::string& out)
{
  m_count = m_results = 0;
  m_refusals.clear();
  if (m_format == ReportFormat::Json) out += '[';
  if (m_format == ReportFormat::Sarif) sarifBegin(out);
}

void ReportStream::add(const Report& report, std::string& out) { add(report, out, 0, NULL, NULL); }

void ReportStream::add(const Report& report, std::string& out, size_t bytes,
                       void (*flush)(std::string& out, void* context), void* context)
{
  Sink sink;
  sink.bytes = bytes;
  sink.flush = flush;
  sink.context = context;
  switch (m_format) {
    case ReportFormat::Text: {
      size_t next = 0;
      size_t piece = flush == NULL ? SIZE_MAX : bytes > 0 ? bytes : 1;
      while (!writeEachTextPiece(report, &next, piece, out)) sink.between(out);
      break;
    }
    case ReportFormat::Json:
      out += m_count > 0 ? ",\n" : "\n";
      jsonReport(report, sink, out);
      break;
    case ReportFormat::Sarif:
      sarifResults(report, &m_results, sink, out);
      if (report.refused()) m_refusals.emplace_back(report.path, report.refusal);
      break;
    case ReportFormat::Github: githubReport(report, sink, out); break;
    case ReportFormat::Gnu: gnuReport(report, sink, out); break;
  }
  ++m_count;
}

void ReportStream::end(std::string& out)
{
  if (m_format == ReportFormat::Json) out += "\n]\n";
  if (m_format == ReportFormat::Sarif) sarifEnd(m_refusals, out);
}

static void writeAll(ReportFormat format, const Report* reports, size_t count, std::string& out)
{
  ReportStream stream(format);
  stream.begin(out);
  for (size_t i = 0; i < count; ++i) stream.add(reports[i], out);
  stream.end(out);
}

void writeJson(const Report* reports, size_t count, std::string& out) { writeAll(ReportFormat::Json, reports, count, out); }
void writeSarif(const Report* reports, size_t count, std::string& out) { writeAll(ReportFormat::Sarif, reports, count, out); }
void writeGithub(const Report* reports, size_t count, std::string& out) { writeAll(ReportFormat::Github, reports, count, out); }
void writeGnu(const Report* reports, size_t count, std::string& out) { writeAll(ReportFormat::Gnu, reports, count, out); }
