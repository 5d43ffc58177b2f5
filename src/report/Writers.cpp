// The writers: text as ordalint prints it, JSON, SARIF 2.1.0 and GitHub
// Actions workflow commands. They read reports only.
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include "Report.h"

// "%s: %s\n" for one finding, appended.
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

// Length of the valid UTF-8 sequence at s[0..n), 0 when there is none.
static size_t utf8SequenceLength(const unsigned char* s, size_t n)
{
  unsigned char c = s[0];
  if (c < 0x80) return 1;
  size_t length;
  unsigned char low = 0x80, high = 0xBF; // the allowed range of the second byte
  if (c >= 0xC2 && c <= 0xDF) length = 2;
  else if (c == 0xE0) length = 3, low = 0xA0;
  else if (c == 0xED) length = 3, high = 0x9F; // no surrogates
  else if (c >= 0xE1 && c <= 0xEF) length = 3;
  else if (c == 0xF0) length = 4, low = 0x90;
  else if (c >= 0xF1 && c <= 0xF3) length = 4;
  else if (c == 0xF4) length = 4, high = 0x8F;
  else return 0;
  if (n < length || s[1] < low || s[1] > high) return 0;
  for (size_t i = 2; i < length; ++i)
    if (s[i] < 0x80 || s[i] > 0xBF) return 0;
  return length;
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
    if (!finding.hint().empty()) jsonField(",\"hint\":", finding.hint(), out);
    if (finding.fixLine() > 0) {
      jsonField(",\"fix\":{\"line\":", finding.fixLine(), out);
      jsonField(",\"column\":", finding.fixColumn(), out);
      jsonField(",\"length\":", finding.fixLength(), out);
      jsonField(",\"offset\":", (long long)finding.fixOffset(), out);
      jsonField(",\"text\":", finding.fix(), out);
      out += '}';
    }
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

// uri: the file's artifactUri, worked out once per file (it asks for the
// working directory).
static void sarifLocation(const std::string& uri, const Finding* finding, std::string& out)
{
  out += "\"locations\":[{\"physicalLocation\":{\"artifactLocation\":{\"uri\":";
  jsonString(uri, out);
  out += '}';
  if (finding != NULL && finding->line > 0) {
    out += ",\"region\":{\"startLine\":";
    jsonNumber(finding->line, out);
    if (finding->column > 0) {
      out += ",\"startColumn\":";
      jsonNumber(finding->column, out);
    }
    out += '}';
  }
  out += "}}]";
}

// A hint as the second sentence of a result's message.
static std::string hintSentence(const std::string& hint)
{
  std::string sentence = hint;
  if (sentence[0] >= 'a' && sentence[0] <= 'z') sentence[0] = (char)(sentence[0] - 32);
  char last = sentence.back();
  if (last != '.' && last != '?' && last != '!') sentence += '.';
  return sentence;
}

// The hint's one edit: the bytes of a key, a word or an element replaced.
static void sarifFix(const std::string& uri, const Finding& finding, std::string& out)
{
  out += ",\"fixes\":[{\"description\":{\"text\":";
  jsonString(hintSentence(finding.hint()), out);
  out += "},\"artifactChanges\":[{\"artifactLocation\":{\"uri\":";
  jsonString(uri, out);
  out += "},\"replacements\":[{\"deletedRegion\":{\"startLine\":";
  jsonNumber(finding.fixLine(), out);
  out += ",\"startColumn\":";
  jsonNumber(finding.fixColumn(), out);
  out += ",\"endColumn\":";
  jsonNumber(finding.fixColumn() + finding.fixLength(), out);
  out += "},\"insertedContent\":{\"text\":";
  jsonString(finding.fix(), out);
  out += "}}]}]}]";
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
  out += "]}},\"results\":[";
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
    sarifLocation(uri, &finding, out);
    if (finding.fixLine() > 0) sarifFix(uri, finding, out);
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
    sarifLocation(artifactUri(refusals[i].first), NULL, out);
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

static void githubCommand(bool error, const std::string& path, int32_t line, int32_t column,
                          std::string_view message, std::string& out)
{
  out += error ? "::error file=" : "::warning file=";
  githubEscape(path, true, out);
  if (line > 0) {
    out += ",line=";
    jsonNumber(line, out);
    if (column > 0) {
      out += ",col=";
      jsonNumber(column, out);
    }
  }
  out += ",title=ordalint::";
  githubEscape(message, false, out);
  out += '\n';
}

static void githubReport(const Report& report, const Sink& sink, std::string& out)
{
  if (report.refused()) {
    githubCommand(true, report.path, 0, 0, report.refusal, out);
    return;
  }
  for (const Finding& finding : report.findings) {
    sink.between(out);
    // A hint as the message's second sentence, as in SARIF.
    std::string_view message = messageOf(finding.text());
    if (finding.hint().empty()) {
      githubCommand(finding.severity == Severity::Error, report.path, finding.line, finding.column, message, out);
    } else {
      githubCommand(finding.severity == Severity::Error, report.path, finding.line, finding.column,
                    std::string(message) + " " + hintSentence(finding.hint()), out);
    }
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
    case ReportFormat::Text: writeText(report, out); break;
    case ReportFormat::Json:
      out += m_count > 0 ? ",\n" : "\n";
      jsonReport(report, sink, out);
      break;
    case ReportFormat::Sarif:
      sarifResults(report, &m_results, sink, out);
      if (report.refused()) m_refusals.emplace_back(report.path, report.refusal);
      break;
    case ReportFormat::Github: githubReport(report, sink, out); break;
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
