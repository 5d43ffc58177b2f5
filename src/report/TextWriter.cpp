// ordalint's text, and ordalint-each's: every line behind "PATH: ", hints
// on lines of their own.
#include <stdint.h>

#include "AppendPrintf.h"
#include "JsonText.h"
#include "Writers.h"

// One finding as ordalint prints it, "%s: %s\n" with "Error" or "Warning" and
// the finding's text ("Error: TEXT\n"); the same of a message of a report
// that made no findings of them.
static void textLine(const Finding& finding, TextSink& sink)
{
  if (finding.severity == Severity::Error) sink.put("Error: ", 7);
  else sink.put("Warning: ", 9);
  finding.appendText(sink);
  sink.put('\n');
}

static void textLine(const XmlParserMessageList& messages, size_t i, TextSink& sink)
{
  if (messages.severity(i) == MessageSeverity::Error) sink.put("Error: ", 7);
  else sink.put("Warning: ", 9);
  messages.appendText(i, sink);
  sink.put('\n');
}

static const char wonderful[] = "Your plist looks so wonderful. Well done!\n";

void writeText(const Report& report, std::string& out)
{
  size_t next = 0;
  writeTextPiece(report, &next, SIZE_MAX, out);
}

bool writeTextPiece(const Report& report, size_t* next, size_t bytes, std::string& out)
{
  if (report.refused()) return true;
  TextSink sink(out);
  // ordalint's findings: the report's, or its messages when it made none.
  const XmlParserMessageList* messages = report.findingsMade() ? NULL : report.messages();
  size_t count = messages != NULL ? messages->size() : report.findings.size();
  if (messages != NULL) {
    while (*next < count && sink.size() < bytes) textLine(*messages, (*next)++, sink);
  } else {
    while (*next < count && sink.size() < bytes) textLine(report.findings[*next], sink), ++*next;
  }
  if (*next < count) return false;
  if (report.readToEnd() && count == 0) sink.put(wonderful, sizeof wonderful - 1);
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

// A note under the finding it explains, without the path, as a hint; any
// other on a line of its own.
static void eachTextNote(const Report& report, const Note& note, std::string& out)
{
  if (note.findingShown()) {
    out += "  note: ";
    out += note.text;
    out += '\n';
  } else {
    prefixLines(report.path, "Note: ", note.text, out);
  }
}

bool writeEachTextPiece(const Report& report, size_t* next, size_t bytes, std::string& out)
{
  if (report.refused()) return true;
  size_t count = report.findings.size();
  NoteCursor notes(report, *next);
  while (*next < count && out.size() < bytes) {
    while (const Note* note = notes.before(*next)) eachTextNote(report, *note, out);
    eachTextFinding(report, report.findings[(*next)++], out);
  }
  if (*next < count) return false;
  while (const Note* note = notes.before(count)) eachTextNote(report, *note, out);
  if (report.readToEnd() && count == 0) prefixLines(report.path, "", std::string_view(wonderful, sizeof wonderful - 2), out);
  return true;
}

void writeEachRefusal(const Report& report, std::string& err)
{
  if (report.refused()) prefixLines(report.path, "", report.refusal, err);
}

namespace {

class TextWriter : public FormatWriter
{
public:
  // Made in pieces between which the sink may take the text.
  void add(const Report& report, const Sink& sink, std::string& out) override
  {
    size_t next = 0;
    size_t piece = sink.flush == NULL ? SIZE_MAX : sink.bytes > 0 ? sink.bytes : 1;
    while (!writeEachTextPiece(report, &next, piece, out)) sink.between(out);
  }
};

} // namespace

FormatWriter* makeTextWriter() { return new TextWriter; }
