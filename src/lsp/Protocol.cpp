/*
 * Turns the protocol's JSON params into typed structs, and the server's results back into JSON.
 * The lookup helpers give a pointer into the message, or NULL when a member is missing or of
 * another type, so the readers test pointers and do not call a library getter on the wrong type.
 * Params about one document first go through a shared helper for the uri, whose success also
 * proves that textDocument is an object. Long texts are moved out only after their own checks,
 * which leaves the message without them.
 */
#include "Protocol.h"

// The pointer goes into the object itself and lasts only while that member stays in place. An
// array, a string or a discarded parse gives NULL just as a missing name does, so callers need not
// test the value first. A member that is null is still found.
const Json* member(const Json& object, const char* name)
{
  if (!object.is_object()) return NULL;
  auto found = object.find(name);
  return found == object.end() ? NULL : &*found;
}

const Json* objectMember(const Json& object, const char* name)
{
  const Json* value = member(object, name);
  return value != NULL && value->is_object() ? value : NULL;
}

const std::string* stringMember(const Json& object, const char* name)
{
  const Json* value = member(object, name);
  return value != NULL && value->is_string() ? &value->get_ref<const std::string&>() : NULL;
}

// Writes *out only on success, so a default the caller has set survives a missing member. A number
// written as 1.0 is a float to the library and is refused.
bool integerMember(const Json& object, const char* name, int64_t* out)
{
  const Json* value = member(object, name);
  if (value == NULL || !value->is_number_integer()) return false;
  if (value->is_number_unsigned()) {
    uint64_t u = value->get<uint64_t>();
    // The library stores a parsed integer without a minus sign as unsigned: 9223372036854775808
    // gets here and is refused, where the cast would not keep its value.
    if (u > (uint64_t)INT64_MAX) return false;
    *out = (int64_t)u;
  } else {
    *out = value->get<int64_t>();
  }
  return true;
}

// The library's default handler throws on bad UTF-8, which a build without exceptions cannot
// catch.
std::string dump(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

namespace {

// A string member to move from.
std::string* movableString(Json& object, const char* name)
{
  if (!object.is_object()) return NULL;
  auto found = object.find(name);
  return found != object.end() && found->is_string() ? &found->get_ref<std::string&>() : NULL;
}

// Absent, of another type and false all count as false, and so does a NULL object, so lookups can
// be chained without a test at each step.
bool flag(const Json* object, const char* name)
{
  const Json* value = object != NULL ? member(*object, name) : NULL;
  return value != NULL && value->is_boolean() && value->get<bool>();
}

// Whether an array member holds the string.
bool lists(const Json* object, const char* name, const char* value)
{
  const Json* array = object != NULL ? member(*object, name) : NULL;
  if (array == NULL || !array->is_array()) return false;
  for (const Json& item : *array)
    if (item == value) return true;
  return false;
}

bool fromJson(const Json& value, Position* out)
{
  int64_t line, character;
  // Both numbers are checked before either is stored, so a refused position leaves *out as it was.
  // 4294967295 is the largest value taken; -1 and 4294967296 are refused, where the casts below
  // would wrap them.
  if (!integerMember(value, "line", &line) || !integerMember(value, "character", &character) || line < 0 ||
      character < 0 || line > UINT32_MAX || character > UINT32_MAX)
    return false;
  out->line = (uint32_t)line;
  out->character = (uint32_t)character;
  return true;
}

bool fromJson(const Json& value, Range* out)
{
  const Json* start = objectMember(value, "start");
  const Json* end = objectMember(value, "end");
  // The start is stored before the end is read, so after a false result *out may be half filled
  // and must not be used.
  return start != NULL && end != NULL && fromJson(*start, &out->start) && fromJson(*end, &out->end);
}

bool documentFromJson(const Json& value, DocumentParams* out)
{
  const Json* textDocument = objectMember(value, "textDocument");
  const std::string* uri = textDocument != NULL ? stringMember(*textDocument, "uri") : NULL;
  if (uri == NULL) return false;
  out->uri = *uri;
  return true;
}

// The notes setting of a settings object: {"ordalint": {"notes": B}}, or
// {"notes": B} as some clients pass the server's own section; false when it
// names none.
bool notesSetting(const Json* settings, bool* notes)
{
  if (settings == NULL) return false;
  // An "ordalint" object wins even when it has no notes: {"ordalint": {}, "notes": false} names
  // none, because the outer member is then not looked at.
  const Json* own = objectMember(*settings, "ordalint");
  const Json* value = member(own != NULL ? *own : *settings, "notes");
  if (value == NULL || !value->is_boolean()) return false;
  *notes = value->get<bool>();
  return true;
}

// Texts are refused from 2 GiB on, as files are: offsets fit 32 bits.
bool holdable(const std::string& text) { return text.size() < INT32_MAX; }

} // namespace

bool fromJson(Json& value, InitializeParams* out)
{
  *out = InitializeParams();
  const Json* capabilities = objectMember(value, "capabilities");
  const Json* general = capabilities != NULL ? objectMember(*capabilities, "general") : NULL;
  const Json* encodings = general != NULL ? member(*general, "positionEncodings") : NULL;
  // The first encoding the client names that the server knows; UTF-16, the
  // protocol's own, when it names neither.
  if (encodings != NULL && encodings->is_array()) {
    // The client's order decides: ["utf-32", "utf-8", "utf-16"] gives UTF-8, while ["utf-16",
    // "utf-8"] stops at its first item and keeps the default. An item that is not a string equals
    // neither name and is passed over.
    for (const Json& name : *encodings) {
      if (name == "utf-8") {
        out->encoding = PositionEncoding::Utf8;
        break;
      }
      if (name == "utf-16") break;
    }
  }
  const Json* textDocument = capabilities != NULL ? objectMember(*capabilities, "textDocument") : NULL;
  out->pullDiagnostics = textDocument != NULL && objectMember(*textDocument, "diagnostic") != NULL;
  const Json* hover = textDocument != NULL ? objectMember(*textDocument, "hover") : NULL;
  out->markdownHover = lists(hover, "contentFormat", "markdown");
  const Json* workspace = capabilities != NULL ? objectMember(*capabilities, "workspace") : NULL;
  out->watchFiles = flag(workspace != NULL ? objectMember(*workspace, "didChangeWatchedFiles") : NULL, "dynamicRegistration");
  out->refreshDiagnostics = flag(workspace != NULL ? objectMember(*workspace, "diagnostics") : NULL, "refreshSupport");
  const Json* edit = workspace != NULL ? objectMember(*workspace, "workspaceEdit") : NULL;
  // Both are needed: file creation is an entry of documentChanges, and the client must also list
  // "create" among the operations it supports.
  out->createFiles = flag(edit, "documentChanges") && lists(edit, "resourceOperations", "create");
  const std::string* trace = stringMember(value, "trace");
  // Any string but "off" turns the trace on; a missing member leaves it off.
  out->trace = trace != NULL && *trace != "off";
  // The result can be ignored: when no setting is named, notes keeps the default of true set by
  // the reset above.
  notesSetting(objectMember(value, "initializationOptions"), &out->notes);
  // Whatever else it holds, or does not: the client is taken as it comes.
  return true;
}

bool fromJson(Json& value, DidOpenParams* out)
{
  if (!documentFromJson(value, out)) return false;
  // The non-const operator[] would insert a missing member and fails on a value that is not an
  // object; the check above has ruled out both.
  Json& item = value["textDocument"];
  std::string* text = movableString(item, "text");
  if (text == NULL || !holdable(*text)) return false;
  const std::string* languageId = stringMember(item, "languageId");
  out->languageId = languageId != NULL ? *languageId : "";
  // Set first because integerMember leaves it alone when the version is missing or not an integer.
  out->version = 0;
  integerMember(item, "version", &out->version);
  // Moved after the last check, so params that are refused still hold their text.
  out->text = std::move(*text);
  return true;
}

bool fromJson(Json& value, DidChangeParams* out)
{
  if (!documentFromJson(value, out)) return false;
  out->hasVersion = integerMember(value["textDocument"], "version", &out->version);
  // The lookup comes first because operator[] on a missing name would add a null member to the
  // message.
  if (member(value, "contentChanges") == NULL || !value["contentChanges"].is_array()) return false;
  out->changes.clear();
  for (Json& item : value["contentChanges"]) {
    ContentChange change;
    std::string* text = movableString(item, "text");
    if (text == NULL) return false;
    // Only a missing range means the whole text. A range that is null counts as present, fails to
    // read on the next line and refuses the params.
    change.whole = member(item, "range") == NULL;
    if (!change.whole && !fromJson(item["range"], &change.range)) return false;
    if (change.whole && !holdable(*text)) return false;
    change.text = std::move(*text);
    // Changes are kept in the order they were sent. If a later item is refused, the earlier ones
    // are already here with their texts moved out, so *out is of use only after true.
    out->changes.push_back(std::move(change));
  }
  return true;
}

bool fromJson(Json& value, DidSaveParams* out)
{
  if (!documentFromJson(value, out)) return false;
  std::string* text = movableString(value, "text");
  // A missing or too long text does not refuse the save: it is reported as having none, and
  // out->text is left alone.
  out->hasText = text != NULL && holdable(*text);
  if (out->hasText) out->text = std::move(*text);
  return true;
}

bool fromJson(Json& value, DidCloseParams* out) { return documentFromJson(value, out); }
bool fromJson(Json& value, DocumentSymbolParams* out) { return documentFromJson(value, out); }

bool fromJson(Json& value, PositionParams* out)
{
  const Json* position = objectMember(value, "position");
  return documentFromJson(value, out) && position != NULL && fromJson(*position, &out->position);
}

bool fromJson(Json& value, CodeActionParams* out)
{
  const Json* range = objectMember(value, "range");
  if (!documentFromJson(value, out) || range == NULL || !fromJson(*range, &out->range)) return false;
  const Json* context = objectMember(value, "context");
  const Json* only = context != NULL ? member(*context, "only") : NULL;
  // An empty array still sets hasOnly, which keeps "no kinds wanted" apart from "no filter given".
  // Items that are not strings are dropped, so a list holding only such items also ends up empty
  // with hasOnly true.
  out->hasOnly = only != NULL && only->is_array();
  out->only.clear();
  if (out->hasOnly)
    for (const Json& kind : *only)
      if (kind.is_string()) out->only.push_back(kind.get<std::string>());
  return true;
}

bool fromJson(Json& value, DocumentDiagnosticParams* out)
{
  if (!documentFromJson(value, out)) return false;
  const std::string* previous = stringMember(value, "previousResultId");
  // The flag tells a previous id that is the empty string from no previous id.
  out->hasPreviousResultId = previous != NULL;
  out->previousResultId = previous != NULL ? *previous : "";
  return true;
}

bool fromJson(Json& value, SetTraceParams* out)
{
  const std::string* trace = stringMember(value, "value");
  if (trace == NULL) return false;
  out->value = *trace;
  return true;
}

bool fromJson(Json& value, DidChangeWatchedFilesParams* out)
{
  const Json* changes = member(value, "changes");
  if (changes == NULL || !changes->is_array()) return false;
  out->changes.clear();
  for (const Json& item : *changes) {
    FileEvent event;
    const std::string* uri = stringMember(item, "uri");
    int64_t type;
    // One event without a uri or an integer type refuses the whole notification, even when the
    // events before it were good.
    if (uri == NULL || !integerMember(item, "type", &type)) return false;
    event.uri = *uri;
    event.type = (int)type;
    out->changes.push_back(std::move(event));
  }
  return true;
}

bool fromJson(Json& value, DidChangeConfigurationParams* out)
{
  *out = DidChangeConfigurationParams();
  // Settings of another shape, or none of the server's: nothing changes.
  out->hasNotes = notesSetting(objectMember(value, "settings"), &out->notes);
  return true;
}

bool fromJson(Json&, NoParams*) { return true; }

Json toJson(const Position& position) { return { { "line", position.line }, { "character", position.character } }; }

Json toJson(const Range& range) { return { { "start", toJson(range.start) }, { "end", toJson(range.end) } }; }

Json toJson(const TextEdit& edit) { return { { "range", toJson(edit.range) }, { "newText", edit.newText } }; }

Json toJson(const Hover& hover)
{
  return { { "contents", { { "kind", hover.markdown ? "markdown" : "plaintext" }, { "value", hover.contents } } },
           { "range", toJson(hover.range) } };
}

Json toJson(const std::vector<CompletionItem>& items)
{
  // Made an array explicitly: a default Json is null, so with no items the result would hold
  // "items":null instead of [].
  Json list = Json::array();
  for (const CompletionItem& item : items) {
    Json json = { { "label", item.label }, { "kind", (int)item.kind } };
    if (!item.detail.empty()) json["detail"] = item.detail;
    if (item.hasTextEdit) json["textEdit"] = toJson(item.textEdit);
    if (!item.insertText.empty()) json["insertText"] = item.insertText;
    if (!item.filterText.empty()) json["filterText"] = item.filterText;
    list.push_back(std::move(json));
  }
  return { { "isIncomplete", false }, { "items", std::move(list) } };
}
