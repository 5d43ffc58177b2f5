// Code actions: each finding's sure fix as a quick fix, the edits that
// ordalint-each --fix and the page make, each kept only when the text
// checked again has no finding it did not have; all of them at once, as
// --fix makes them (source.fixAll.ordalint, for an editor's fix on save);
// and, for a finding at a key, that key set aside in the settings file.
#include <algorithm>

#include "Diagnostics.h"
#include "Fixes.h"
#include "Handlers.h"
#include "SetAside.h"

namespace {

// Each is a check of the whole text: a range of many findings offers its first ones.
const size_t maxVerifiedFixes = 32;

struct QuickFix
{
  const Finding* finding;
  FindingPlace place;
};

// Whether the client asks for actions of the kind: no list, or one that
// names it or a kind above it ("source" holds "source.fixAll.ordalint").
bool wanted(const CodeActionParams& params, const char* kind)
{
  if (!params.hasOnly) return true;
  std::string_view name = kind;
  for (const std::string& only : params.only)
    if (name.compare(0, only.size(), only) == 0 && (name.size() == only.size() || name[only.size()] == '.')) return true;
  return false;
}

// The edits that turn before into after, line by line: fixes keep the lines
// (none is over a line feed), so each changed line is one edit, of the
// bytes between what it keeps at its start and at its end.
std::vector<Edit> lineEdits(std::string_view before, std::string_view after)
{
  std::vector<Edit> edits;
  size_t a = 0, b = 0;
  while (a <= before.size() && b <= after.size()) {
    size_t aEnd = before.find('\n', a), bEnd = after.find('\n', b);
    if (aEnd == std::string_view::npos) aEnd = before.size();
    if (bEnd == std::string_view::npos) bEnd = after.size();
    std::string_view x = before.substr(a, aEnd - a), y = after.substr(b, bEnd - b);
    if (x != y) {
      size_t head = 0, tail = 0;
      while (head < x.size() && head < y.size() && x[head] == y[head]) ++head;
      while (tail < x.size() - head && tail < y.size() - head && x[x.size() - 1 - tail] == y[y.size() - 1 - tail]) ++tail;
      Edit edit;
      edit.begin = (uint32_t)(a + head);
      edit.end = (uint32_t)(aEnd - tail);
      edit.text = std::string(y.substr(head, y.size() - head - tail));
      edits.push_back(std::move(edit));
    }
    a = aEnd + 1;
    b = bEnd + 1;
  }
  return edits;
}

void writeEdits(JsonOut& out, const std::string& uri, const std::vector<Edit>& edits, const PositionTable& positions)
{
  out.key("edit").object().key("changes").object().key(std::string_view(uri)).array();
  for (const Edit& e : edits) {
    out.object().key("newText").string(e.text).key("range");
    writeRange(out, positions, e.begin, e.end);
    out.endObject();
  }
  out.endArray().endObject().endObject();
}

// The settings file with the pattern in its ignoreKeys: its new text, or
// false when the file cannot be read as settings or has it already.
bool withKeySetAside(const std::string& text, const std::string& pattern, std::string* out)
{
  Json settings = text.empty() ? Json::object() : Json::parse(text, nullptr, false);
  if (!settings.is_object()) return false;
  Json& keys = settings["ignoreKeys"];
  if (keys.is_null()) keys = Json::array();
  if (!keys.is_array() || std::find(keys.begin(), keys.end(), Json(pattern)) != keys.end()) return false;
  keys.push_back(pattern);
  *out = settings.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
  return true;
}

// The settings file of the document, read once for its actions.
struct SettingsFile
{
  bool usable = false;
  std::string file, text, uri;
  bool exists = false;
};

SettingsFile settingsFileOf(Session& session, const Document& document)
{
  SettingsFile settings;
  settings.usable = isFileUri(document.uri) &&
                    session.settings.fileFor(displayPath(document.uri), &settings.file, &settings.text, &settings.exists) &&
                    (settings.exists || session.client.createFiles);
  settings.uri = fileUri(settings.file);
  return settings;
}

// A path that a pattern names as it is: none that holds a key with '/' or '*'.
bool nameable(const Finding& finding)
{
  std::string_view path = finding.path(), dictionary;
  return !path.empty() && path.find('*') == std::string_view::npos &&
         finding.pathKey(&dictionary).find('/') == std::string_view::npos && validKeyPattern(path);
}

// "Set '/Quirks/NewQuirk' aside": the finding's tag path as a key pattern of
// the settings file that ordalint-each reads too, made when there is none.
Json setAsideAction(Session& session, const SettingsFile& settings, std::string_view path, const std::string& diagnostic)
{
  std::string edited;
  if (!withKeySetAside(settings.text, std::string(path), &edited)) return nullptr;
  TextLines lines(settings.text, LineBreaks::Any);
  ColumnUnit unit = columnUnit(session.client.encoding);
  uint32_t end = (uint32_t)settings.text.size();
  Json whole = { { "start", { { "line", 0 }, { "character", 0 } } },
                 { "end", { { "line", lines.lineOf(end) }, { "character", lines.column(end, unit) } } } };
  Json change = { { "range", whole }, { "newText", edited } };
  Json edit;
  if (settings.exists)
    edit = { { "changes", { { settings.uri, Json::array({ change }) } } } };
  else
    edit = { { "documentChanges",
               { { { "kind", "create" }, { "uri", settings.uri }, { "options", { { "ignoreIfExists", true } } } },
                 { { "textDocument", { { "uri", settings.uri }, { "version", nullptr } } },
                   { "edits", Json::array({ change }) } } } } };
  std::string name = settings.file.substr(settings.file.find_last_of("/\\") + 1);
  return { { "title", "Set '" + std::string(path) + "' aside in " + name },
           { "kind", CodeActionKind::QuickFix },
           { "diagnostics", Json::array({ Json::parse(diagnostic, nullptr, false) }) },
           { "edit", std::move(edit) } };
}

} // namespace

void codeAction(Session& session, const Json& id, Document& document, const CodeActionParams& params)
{
  if (!document.checked) return session.respondWith(id, "[]");
  PositionEncoding encoding = session.client.encoding;
  uint32_t begin = document.offsetOf(params.range.start, encoding), end = document.offsetOf(params.range.end, encoding);
  if (end < begin) std::swap(begin, end);
  check(session, document);
  const Report& report = document.report;
  bool quickFixes = wanted(params, CodeActionKind::QuickFix);
  std::vector<QuickFix> fixes, atKeys;
  size_t verified = 0;
  for (const Finding& finding : report.findings) {
    if (!quickFixes) break;
    FindingPlace place = placeOf(document, finding);
    if (place.end < begin || place.begin > end) continue;
    if (nameable(finding) && atKeys.size() < maxVerifiedFixes &&
        std::none_of(atKeys.begin(), atKeys.end(), [&](const QuickFix& at) { return at.finding->path() == finding.path(); }))
      atKeys.push_back({ &finding, place });
    if (!finding.hasSureFix()) continue;
    if (verified++ == maxVerifiedFixes) continue;
    if (fixText(document.text, report, { *finding.fix() }, CheckOptions(), assistanceOf(document)).made != 1) continue;
    fixes.push_back({ &finding, place });
  }
  // All the sure fixes, made as --fix makes them (several rounds, each
  // checked again): once per text.
  std::vector<Edit> all;
  if (wanted(params, CodeActionKind::FixAllOrdalint) && std::any_of(report.findings.begin(), report.findings.end(),
                                                                     [](const Finding& f) { return f.hasSureFix(); })) {
    FixResult fixed = fixAll(document.text, report, CheckOptions(), assistanceOf(document));
    if (fixed.made > 0) all = lineEdits(document.text, fixed.text);
  }

  PositionTable positions;
  for (const std::vector<QuickFix>* list : { &fixes, &atKeys })
    for (const QuickFix& fix : *list) {
      positions.add(fix.place.begin);
      positions.add(fix.place.end);
    }
  for (const QuickFix& fix : fixes)
    for (const Edit& e : fix.finding->fix()->edits) {
      positions.add(e.begin);
      positions.add(e.end);
    }
  for (const Edit& e : all) {
    positions.add(e.begin);
    positions.add(e.end);
  }
  positions.convert(document, encoding);
  std::string result;
  JsonOut out(result);
  out.array();
  for (const QuickFix& fix : fixes) {
    const Fix& sure = *fix.finding->fix();
    out.object().key("diagnostics").array();
    writeDiagnostic(out, document, *fix.finding, fix.place, positions);
    out.endArray();
    writeEdits(out, document.uri, sure.edits, positions);
    out.key("isPreferred").boolean(true).key("kind").string(CodeActionKind::QuickFix);
    out.key("title").string("Replace with '" + sure.edits[0].text + "'").endObject();
  }
  if (!all.empty()) {
    out.object();
    writeEdits(out, document.uri, all, positions);
    out.key("kind").string(CodeActionKind::FixAllOrdalint).key("title").string("Fix all sure fixes").endObject();
  }
  SettingsFile settings = atKeys.empty() ? SettingsFile() : settingsFileOf(session, document);
  for (const QuickFix& at : atKeys) {
    if (!settings.usable) break;
    std::string diagnostic;
    JsonOut one(diagnostic);
    writeDiagnostic(one, document, *at.finding, at.place, positions);
    Json action = setAsideAction(session, settings, at.finding->path(), diagnostic);
    if (!action.is_null()) out.raw(dump(action));
  }
  out.endArray();
  session.respondWith(id, result);
}
