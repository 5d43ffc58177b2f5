// The check of a document and its diagnostics, written once per check as
// JSON text and sent as it is, pushed or pulled.
#include "Diagnostics.h"

#include "AsciiCase.h"
#include "AssistedCheck.h"
#include "Handlers.h"
#include "JsonText.h"
#include "Writers.h"

FindingPlace placeOf(const Document& document, const Finding& finding)
{
  FindingPlace where;
  const Report& report = document.report;
  where.stop = finding.kind == FindingKind::Markup && report.outcome == Outcome::Stopped;
  SourceRange place = report.place(finding);
  int32_t line = !place.empty() ? place.start.line : finding.line;
  if (line <= 0) return where;
  if (!place.empty()) {
    where.begin = place.start.offset;
    where.end = place.end.offset < place.start.offset ? place.start.offset : place.end.offset;
    if (where.begin < where.end || where.stop) return where;
  }
  // Only a line: the whole line, without its indentation (and without the
  // carriage return of a CRLF). The line is the report's, counted by line
  // feeds as the text names it.
  const TextLines& lines = report.lines();
  size_t index = (size_t)line - 1 < lines.lineCount() ? (size_t)line - 1 : lines.lineCount() - 1;
  uint32_t start = lines.lineStart(index);
  where.end = lines.lineEnd(index);
  if (where.end > start && where.end < document.text.size() && document.text[where.end - 1] == '\r') --where.end;
  where.begin = start;
  while (where.begin < where.end && isBlank(document.text[where.begin])) ++where.begin;
  if (where.begin == where.end) where.begin = start;
  return where;
}

static void writePosition(JsonOut& out, Position p)
{
  out.object().key("character").number(p.character).key("line").number(p.line).endObject();
}

void writeRange(JsonOut& out, const PositionTable& positions, uint32_t begin, uint32_t end)
{
  out.object().key("end");
  writePosition(out, positions.at(end));
  out.key("start");
  writePosition(out, positions.at(begin));
  out.endObject();
}

// A severity of the report's as the protocol's; a new one (the notes of
// values the loader drops) is warned of (-Wswitch) until it has its case.
static DiagnosticSeverity severityOf(Severity severity)
{
  switch (severity) {
  case Severity::Error: return DiagnosticSeverity::Error;
  case Severity::Warning: return DiagnosticSeverity::Warning;
  }
  return DiagnosticSeverity::Warning;
}

// Members in the order of their names, as the server has always sent them.
void writeDiagnostic(JsonOut& out, const Document& document, const Finding& finding, const FindingPlace& place,
                     const PositionTable& positions)
{
  out.object().key("code").string(finding.rule()).key("message").string(messageOf(finding.text()));
  out.key("range");
  writeRange(out, positions, place.begin, place.end);
  if (!finding.hint().empty()) {
    out.key("relatedInformation").array().object().key("location").object().key("range");
    writeRange(out, positions, place.begin, place.end);
    out.key("uri").string(document.uri).endObject();
    out.key("message").string(finding.hint()).endObject().endArray();
  }
  out.key("severity").number((int)severityOf(finding.severity));
  out.key("source").string("ordalint").endObject();
}

// A note as information over the bytes it is about; a dropped value's faded
// too, as the loader passes over it.
static void writeNoteDiagnostic(JsonOut& out, const Note& note, const PositionTable& positions)
{
  out.object().key("code").string(noteRuleId(note.rule)).key("message").string(note.text);
  out.key("range");
  writeRange(out, positions, note.begin, note.end);
  out.key("severity").number((int)DiagnosticSeverity::Information).key("source").string("ordalint");
  if (note.rule == NoteRule::DroppedValue) out.key("tags").array().number((int)DiagnosticTag::Unnecessary).endArray();
  out.endObject();
}

static void writeDiagnostics(Document& document, PositionEncoding encoding)
{
  const Report& report = document.report;
  std::vector<FindingPlace> places;
  places.reserve(report.findings.size());
  PositionTable positions;
  positions.add(0);
  uint32_t stopAt = OutlineNode::none;
  for (const Finding& finding : report.findings) {
    places.push_back(placeOf(document, finding));
    positions.add(places.back().begin);
    positions.add(places.back().end);
    if (places.back().stop) stopAt = places.back().begin;
  }
  for (const Note& note : report.notes) {
    positions.add(note.begin);
    positions.add(note.end);
  }
  if (stopAt == OutlineNode::none) stopAt = 0;
  uint32_t textEnd = (uint32_t)document.text.size();
  positions.add(textEnd);
  positions.convert(document, encoding);

  std::string& text = document.diagnostics;
  text.clear();
  JsonOut out(text);
  out.array();
  if (report.refused()) {
    out.object().key("message").string(report.refusal).key("range");
    writeRange(out, positions, 0, 0);
    out.key("severity").number((int)DiagnosticSeverity::Error).key("source").string("ordalint").endObject();
  }
  // The notes where ordalint-each --notes writes them: each after the
  // finding it explains, or after the last finding made before it.
  NoteCursor notes(report, 0);
  for (size_t i = 0; i <= report.findings.size(); ++i) {
    while (const Note* note = notes.before(i)) writeNoteDiagnostic(out, *note, positions);
    if (i < report.findings.size()) writeDiagnostic(out, document, report.findings[i], places[i], positions);
  }
  if (report.outcome == Outcome::Stopped) {
    out.object().key("code").string("not-checked");
    out.key("message").string("The read stopped at broken markup: the rest of the file was not checked.").key("range");
    writeRange(out, positions, stopAt, textEnd);
    out.key("severity").number((int)DiagnosticSeverity::Information).key("source").string("ordalint").endObject();
  }
  out.endArray();
}

Assistance assistanceOf(const Document& document)
{
  Assistance assistance;
  assistance.hints = true;
  assistance.aside = document.hasAside ? &document.aside : NULL;
  return assistance;
}

void check(Session& session, Document& document)
{
  if (document.haveReport && !document.dirty) return;
  std::string path = displayPath(document.uri);
  document.hasAside = false;
  if (isFileUri(document.uri)) {
    Settings::Applied settings = session.settings.of(path);
    document.hasAside = settings.aside != NULL;
    document.aside = settings.aside != NULL ? *settings.aside : SetAside();
    if (!settings.error.empty())
      session.notify("window/showMessage",
                     { { "type", (int)MessageType::Error }, { "message", "ordalint: " + settings.error } });
  }
  CheckOptions options;
  options.notes = session.client.notes;
  document.report = checkConfig(document.text.c_str(), document.text.size(), path.c_str(), options,
                                assistanceOf(document));
  document.haveReport = true;
  document.reportVersion = document.version;
  document.dirty = false;
  document.checkNumber = ++session.checks;
  writeDiagnostics(document, session.client.encoding);
}

static void publish(Session& session, const Document& document, const std::string& diagnostics, const int64_t* version)
{
  std::string params;
  JsonOut out(params);
  out.object().key("diagnostics").raw(diagnostics).key("uri").string(document.uri);
  if (version != NULL) out.key("version").number(*version);
  out.endObject();
  session.notifyWith("textDocument/publishDiagnostics", params);
}

void publishEmpty(Session& session, const Document& document) { publish(session, document, "[]", NULL); }

void publishPending(Session& session)
{
  if (session.client.pullDiagnostics || session.state != Session::State::Running) return;
  for (auto& entry : session.documents) {
    Document& document = *entry.second;
    // A request of the batch (a hover, a code action) may have checked it
    // already: it is published all the same.
    if (!document.checked || (!document.dirty && document.publishedCheck == document.checkNumber)) continue;
    check(session, document);
    publish(session, document, document.diagnostics, &document.reportVersion);
    document.publishedCheck = document.checkNumber;
    // The server's time, from the batch that held the change to the diagnostics sent.
    if (session.client.trace) {
      int64_t elapsed = monotonicMicroseconds() - session.batchStart;
      std::string text = "published the diagnostics of " + document.uri + " version " +
                         std::to_string(document.reportVersion) + " " + std::to_string(elapsed) + " us after its batch";
      session.notify("$/logTrace", { { "message", text } });
    }
  }
}

void pullDiagnostics(Session& session, const Json& id, Document& document, const DocumentDiagnosticParams& params)
{
  if (!document.checked) return session.respond(id, { { "kind", "full" }, { "items", Json::array() } });
  check(session, document);
  std::string resultId = std::to_string(document.checkNumber);
  if (params.hasPreviousResultId && params.previousResultId == resultId)
    return session.respond(id, { { "kind", "unchanged" }, { "resultId", resultId } });
  std::string result;
  JsonOut out(result);
  out.object().key("items").raw(document.diagnostics).key("kind").string("full").key("resultId").string(resultId).endObject();
  session.respondWith(id, result);
}
