#include "Server.h"

#include <ctype.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>

#include <nlohmann/json.hpp>

#include "AsciiCase.h"
#include "Fixes.h"
#include "Keys.h"
#include "ParseMessage.h"

// The build has no exceptions: every value is looked at through the helpers
// below, which check its type first, so that no call of the library throws
// (and aborts). Parsing reports failure as a discarded value.
using Json = nlohmann::json;

namespace {

// The protocol's error codes.
enum ErrorCode {
  ParseError = -32700,
  InvalidRequest = -32600,
  MethodNotFound = -32601,
  InvalidParams = -32602,
  ServerNotInitialized = -32002,
  RequestCancelled = -32800,
};

enum DiagnosticSeverity { SeverityError = 1, SeverityWarning = 2, SeverityInformation = 3 };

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

// One to move from: a document's text is not copied.
std::string* stringMember(Json& object, const char* name)
{
  if (!object.is_object()) return NULL;
  auto found = object.find(name);
  return found != object.end() && found->is_string() ? &found->get_ref<std::string&>() : NULL;
}

bool integerMember(const Json& object, const char* name, int64_t* out)
{
  const Json* value = member(object, name);
  if (value == NULL || !value->is_number_integer()) return false;
  if (value->is_number_unsigned()) {
    uint64_t u = value->get<uint64_t>();
    if (u > (uint64_t)INT64_MAX) return false;
    *out = (int64_t)u;
  } else {
    *out = value->get<int64_t>();
  }
  return true;
}

bool positionMember(const Json& object, const char* name, Position* out)
{
  const Json* value = objectMember(object, name);
  int64_t line, character;
  if (value == NULL || !integerMember(*value, "line", &line) || !integerMember(*value, "character", &character) ||
      line < 0 || character < 0 || line > UINT32_MAX || character > UINT32_MAX)
    return false;
  out->line = (uint32_t)line;
  out->character = (uint32_t)character;
  return true;
}

std::string dump(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

// uri[begin, end) with its %XX escapes decoded.
std::string percentDecoded(const std::string& uri, size_t begin, size_t end)
{
  std::string text;
  for (size_t i = begin; i < end; ++i) {
    if (uri[i] == '%' && i + 2 < end && isxdigit((unsigned char)uri[i + 1]) && isxdigit((unsigned char)uri[i + 2])) {
      text += (char)strtol(uri.substr(i + 1, 2).c_str(), NULL, 16);
      i += 2;
    } else {
      text += uri[i];
    }
  }
  return text;
}

// The last part of a URI's path.
std::string uriBaseName(const std::string& uri)
{
  size_t end = uri.find_first_of("?#");
  if (end == std::string::npos) end = uri.size();
  size_t slash = end == 0 ? std::string::npos : uri.rfind('/', end - 1);
  return percentDecoded(uri, slash == std::string::npos ? 0 : slash + 1, end);
}

// The path a URI names, for the report's display: a file URI's path, else the URI.
std::string displayPath(const std::string& uri)
{
  if (uri.compare(0, 7, "file://") != 0) return uri;
  return percentDecoded(uri, 7, uri.size());
}

std::string withoutLineFeeds(std::string_view text)
{
  while (!text.empty() && text.back() == '\n') text.remove_suffix(1);
  return std::string(text);
}

} // namespace

struct Server::Document
{
  std::string uri;
  std::string languageId;
  std::string text;
  int64_t version = 0;
  bool checked = false; // a configuration: its diagnostics are made
  TextLines lines; // the protocol's lines of text
  bool dirty = true; // changed since its last check

  // The last check, of the text at reportVersion.
  bool haveReport = false;
  int64_t reportVersion = 0;
  uint64_t checkNumber = 0;
  Report report;
  std::string diagnostics = "[]"; // as JSON text

  bool outlineFresh = false;
  Outline outline;

  void setText(std::string newText)
  {
    text = std::move(newText);
    lines.reset(text, LineBreaks::Any);
    dirty = true;
    outlineFresh = false;
  }
  // An edit in place: a large document is not copied for each keystroke.
  void edit(uint32_t begin, uint32_t end, const std::string& replacement)
  {
    text.replace(begin, end - begin, replacement);
    lines.reset(text, LineBreaks::Any);
    dirty = true;
    outlineFresh = false;
  }
  const Outline& currentOutline()
  {
    if (!outlineFresh) {
      outline.build(text);
      outlineFresh = true;
    }
    return outline;
  }
};

// The handlers, with the server's state at hand.
struct Handlers
{
  Server& server;

  void send(const Json& message) { server.m_send(dump(message), server.m_context); }

  // Members moved in: an initializer list would copy a large result.
  void respond(const Json& id, Json result)
  {
    Json message = Json::object();
    message["jsonrpc"] = "2.0";
    message["id"] = id;
    message["result"] = std::move(result);
    send(message);
  }

  void fail(const Json& id, int code, const char* text)
  {
    Json message = { { "jsonrpc", "2.0" }, { "id", id }, { "error", { { "code", code }, { "message", text } } } };
    send(message);
  }

  PositionEncoding encoding() const { return server.m_encoding; }

  // Ranges and points of the text in the client's encoding. Built member by
  // member: nested initializer lists copy each level, which a report of
  // thousands of findings would feel.
  Json range(const Server::Document& document, uint32_t begin, uint32_t end)
  {
    Json where = Json::object();
    where["start"] = point(document, begin);
    where["end"] = point(document, end);
    return where;
  }

  Json point(const Server::Document& document, uint32_t offset)
  {
    Json point = Json::object();
    point["line"] = document.lines.lineOf(offset);
    point["character"] = document.lines.column(offset, columnUnit(encoding()));
    return point;
  }

  uint32_t offsetOf(const Server::Document& document, Position position)
  {
    return document.lines.offsetAt(position.line, position.character, columnUnit(encoding()));
  }

  bool rangeMember(const Server::Document& document, const Json& object, const char* name, uint32_t* begin,
                   uint32_t* end)
  {
    const Json* value = objectMember(object, name);
    Position start, stop;
    if (value == NULL || !positionMember(*value, "start", &start) || !positionMember(*value, "end", &stop))
      return false;
    *begin = offsetOf(document, start);
    *end = offsetOf(document, stop);
    if (*end < *begin) std::swap(*begin, *end);
    return true;
  }

  Server::Document* documentOf(const Json& params)
  {
    const Json* textDocument = objectMember(params, "textDocument");
    const std::string* uri = textDocument != NULL ? stringMember(*textDocument, "uri") : NULL;
    if (uri == NULL) return NULL;
    auto found = server.m_documents.find(*uri);
    return found == server.m_documents.end() ? NULL : found->second.get();
  }

  // -- lifecycle

  void initialize(const Json& id, const Json& params)
  {
    const Json* capabilities = objectMember(params, "capabilities");
    // The first encoding the client names that the server knows; UTF-16,
    // the protocol's own, when it names neither.
    const Json* general = capabilities != NULL ? objectMember(*capabilities, "general") : NULL;
    const Json* encodings = general != NULL ? member(*general, "positionEncodings") : NULL;
    server.m_encoding = PositionEncoding::Utf16;
    if (encodings != NULL && encodings->is_array()) {
      for (const Json& name : *encodings) {
        if (name == "utf-8") {
          server.m_encoding = PositionEncoding::Utf8;
          break;
        }
        if (name == "utf-16") break;
      }
    }
    const Json* textDocument = capabilities != NULL ? objectMember(*capabilities, "textDocument") : NULL;
    server.m_pull = textDocument != NULL && objectMember(*textDocument, "diagnostic") != NULL;
    const std::string* trace = stringMember(params, "trace");
    server.m_trace = trace != NULL && *trace != "off";
    const Json* hover = textDocument != NULL ? objectMember(*textDocument, "hover") : NULL;
    const Json* formats = hover != NULL ? member(*hover, "contentFormat") : NULL;
    server.m_markdown = false;
    if (formats != NULL && formats->is_array())
      for (const Json& format : *formats) server.m_markdown = server.m_markdown || format == "markdown";

    Json result = {
      { "capabilities",
        {
          { "positionEncoding", server.m_encoding == PositionEncoding::Utf8 ? "utf-8" : "utf-16" },
          { "textDocumentSync",
            { { "openClose", true }, { "change", 2 }, { "save", { { "includeText", true } } } } },
          { "hoverProvider", true },
          { "completionProvider", { { "triggerCharacters", { "<", ">" } } } },
          { "codeActionProvider", { { "codeActionKinds", { "quickfix" } } } },
          { "documentSymbolProvider", true },
        } },
      { "serverInfo", { { "name", "ordalint-lsp" }, { "version", ordalintVersion() } } },
    };
    if (server.m_pull)
      result["capabilities"]["diagnosticProvider"] = { { "identifier", "ordalint" },
                                                       { "interFileDependencies", false },
                                                       { "workspaceDiagnostics", false } };
    server.m_state = Server::State::Running;
    respond(id, std::move(result));
  }

  // -- documents

  // A configuration by its name, whatever the letters' case, or a property
  // list by the language the editor gave it.
  static bool isConfiguration(const std::string& uri, const std::string& languageId)
  {
    return asciiEqualIgnoringCase(uriBaseName(uri), "config.plist") || languageId == "xml" || languageId == "plist";
  }

  void didOpen(Json& params)
  {
    if (objectMember(params, "textDocument") == NULL) return;
    Json& item = params["textDocument"];
    const std::string* uri = stringMember(item, "uri");
    std::string* text = stringMember(item, "text");
    const std::string* languageId = stringMember(item, "languageId");
    int64_t version = 0;
    if (uri == NULL || text == NULL || text->size() >= INT32_MAX) return;
    integerMember(item, "version", &version);
    std::unique_ptr<Server::Document>& slot = server.m_documents[*uri];
    slot.reset(new Server::Document);
    slot->uri = *uri;
    slot->languageId = languageId != NULL ? *languageId : "";
    slot->version = version;
    slot->checked = isConfiguration(*uri, slot->languageId);
    slot->setText(std::move(*text));
  }

  void didChange(Json& params)
  {
    Server::Document* document = documentOf(params);
    const Json* changes = member(params, "contentChanges");
    if (document == NULL || changes == NULL || !changes->is_array()) return;
    for (Json& change : params["contentChanges"]) {
      std::string* text = stringMember(change, "text");
      if (text == NULL) return;
      uint32_t begin, end;
      if (member(change, "range") == NULL) {
        if (text->size() >= INT32_MAX) return;
        document->setText(std::move(*text));
      } else if (rangeMember(*document, change, "range", &begin, &end)) {
        if (document->text.size() - (end - begin) + text->size() >= INT32_MAX) return;
        document->edit(begin, end, *text);
      } else {
        return;
      }
    }
    const Json* textDocument = objectMember(params, "textDocument");
    int64_t version;
    if (textDocument != NULL && integerMember(*textDocument, "version", &version)) document->version = version;
  }

  void didSave(Json& params)
  {
    Server::Document* document = documentOf(params);
    std::string* text = stringMember(params, "text");
    if (document == NULL || text == NULL || *text == document->text || text->size() >= INT32_MAX) return;
    document->setText(std::move(*text));
  }

  void didClose(const Json& params)
  {
    Server::Document* document = documentOf(params);
    if (document == NULL) return;
    if (document->checked && !server.m_pull) publish(document->uri, "[]", NULL);
    server.m_documents.erase(document->uri);
  }

  // -- diagnostics

  void check(Server::Document& document)
  {
    if (document.haveReport && !document.dirty) return;
    Assistance hints;
    hints.hints = true;
    std::string path = displayPath(document.uri);
    document.report = checkConfig(document.text.c_str(), document.text.size(), path.c_str(), CheckOptions(), hints);
    document.haveReport = true;
    document.reportVersion = document.version;
    document.dirty = false;
    document.checkNumber = ++server.m_checks;
    makeDiagnostics(document);
  }

  // The offsets a finding names: the report's place; a stop of the read is
  // the point where it stopped, and a place of no width that is not one
  // (or none at all) is widened to its line, without its indentation.
  void findingPlace(const Server::Document& document, const Finding& finding, uint32_t* begin, uint32_t* end,
                    bool* stop)
  {
    const Report& report = document.report;
    *stop = finding.kind == FindingKind::Markup && report.outcome == Outcome::Stopped;
    SourceRange place = report.place(finding);
    int32_t line = !place.empty() ? place.start.line : finding.line;
    if (line <= 0) {
      *begin = *end = 0;
      return;
    }
    if (!place.empty()) {
      *begin = place.start.offset;
      *end = place.end.offset < place.start.offset ? place.start.offset : place.end.offset;
      if (*begin < *end || *stop) return;
    }
    // Only a line: the whole line, without its indentation (and without the
    // carriage return of a CRLF). The line is the report's, counted by line
    // feeds as the text names it.
    const TextLines& lines = report.lines();
    size_t index = (size_t)line - 1 < lines.lineCount() ? (size_t)line - 1 : lines.lineCount() - 1;
    uint32_t start = lines.lineStart(index);
    *end = lines.lineEnd(index);
    if (*end > start && *end < document.text.size() && document.text[*end - 1] == '\r') --*end;
    *begin = start;
    while (*begin < *end && isBlank(document.text[*begin])) ++*begin;
    if (*begin == *end) *begin = start;
  }

  Json diagnosticOf(const Server::Document& document, const Finding& finding, uint32_t* stopAt)
  {
    uint32_t begin, end;
    bool stop;
    findingPlace(document, finding, &begin, &end, &stop);
    if (stop) *stopAt = begin;
    Json diagnostic = Json::object();
    diagnostic["range"] = range(document, begin, end);
    diagnostic["severity"] = finding.severity == Severity::Error ? SeverityError : SeverityWarning;
    diagnostic["code"] = std::string(finding.rule());
    diagnostic["source"] = "ordalint";
    diagnostic["message"] = withoutLineFeeds(finding.text());
    if (!finding.hint().empty()) {
      Json related = Json::object();
      related["location"]["uri"] = document.uri;
      related["location"]["range"] = diagnostic["range"];
      related["message"] = finding.hint();
      diagnostic["relatedInformation"] = Json::array();
      diagnostic["relatedInformation"].push_back(std::move(related));
    }
    return diagnostic;
  }

  // The diagnostics as the JSON text of an array, made once per check: sent
  // as it is, pushed or pulled.
  void makeDiagnostics(Server::Document& document)
  {
    const Report& report = document.report;
    std::string& out = document.diagnostics;
    out.assign("[");
    auto add = [&](const Json& diagnostic) {
      if (out.size() > 1) out += ',';
      out += dump(diagnostic);
    };
    if (report.refused()) {
      Json refusal = Json::object();
      refusal["range"] = range(document, 0, 0);
      refusal["severity"] = SeverityError;
      refusal["source"] = "ordalint";
      refusal["message"] = report.refusal;
      add(refusal);
    }
    uint32_t stopAt = OutlineNode::none;
    for (const Finding& finding : report.findings) add(diagnosticOf(document, finding, &stopAt));
    if (report.outcome == Outcome::Stopped) {
      if (stopAt == OutlineNode::none) stopAt = 0;
      Json rest = Json::object();
      rest["range"] = range(document, stopAt, (uint32_t)document.text.size());
      rest["severity"] = SeverityInformation;
      rest["code"] = "not-checked";
      rest["source"] = "ordalint";
      rest["message"] = "The read stopped at broken markup: the rest of the file was not checked.";
      add(rest);
    }
    out += ']';
  }

  void publish(const std::string& uri, const std::string& diagnostics, const int64_t* version)
  {
    Json params = Json::object();
    params["uri"] = uri;
    if (version != NULL) params["version"] = *version;
    Json message = { { "jsonrpc", "2.0" }, { "method", "textDocument/publishDiagnostics" } };
    // The diagnostics' text, made once, goes in where a null stands; no
    // string holds the unescaped quotes of "diagnostics":null.
    params["diagnostics"] = nullptr;
    message["params"] = std::move(params);
    std::string text = dump(message);
    const char tail[] = "\"diagnostics\":null";
    size_t at = text.find(tail);
    text.replace(at + sizeof tail - 5, 4, diagnostics);
    server.m_send(text, server.m_context);
  }

  void pullDiagnostics(const Json& id, const Json& params)
  {
    Server::Document* document = documentOf(params);
    if (document == NULL) return fail(id, InvalidParams, "The document is not open.");
    if (!document->checked) return respond(id, { { "kind", "full" }, { "items", Json::array() } });
    check(*document);
    std::string resultId = std::to_string(document->checkNumber);
    const std::string* previous = stringMember(params, "previousResultId");
    if (previous != NULL && *previous == resultId) return respond(id, { { "kind", "unchanged" }, { "resultId", resultId } });
    Json message = { { "jsonrpc", "2.0" }, { "id", id } };
    message["result"] = { { "kind", "full" }, { "resultId", resultId }, { "items", nullptr } };
    std::string text = dump(message);
    const char items[] = "\"items\":null";
    size_t at = text.find(items);
    text.replace(at + sizeof items - 5, 4, document->diagnostics);
    server.m_send(text, server.m_context);
  }

  // -- the schema at a key

  void hover(const Json& id, const Json& params)
  {
    Server::Document* document = documentOf(params);
    Position where;
    if (document == NULL || !positionMember(params, "position", &where))
      return fail(id, InvalidParams, "Expected an open document and a position.");
    if (!document->checked) return respond(id, nullptr);
    uint32_t offset = offsetOf(*document, where);
    const Outline& outline = document->currentOutline();
    int key = outline.keyAt(offset);
    if (key < 0) return respond(id, nullptr);
    const OutlineNode& node = outline.nodes[key];
    std::string text = describeKey(outline, key, server.m_markdown);
    respond(id, { { "contents", { { "kind", server.m_markdown ? "markdown" : "plaintext" }, { "value", text } } },
                  { "range", range(*document, node.nameBegin, node.nameEnd) } });
  }

  // -- completion

  void completion(const Json& id, const Json& params)
  {
    Server::Document* document = documentOf(params);
    Position where;
    if (document == NULL || !positionMember(params, "position", &where))
      return fail(id, InvalidParams, "Expected an open document and a position.");
    Json items = Json::array();
    Json none = { { "isIncomplete", false }, { "items", Json::array() } };
    if (!document->checked) return respond(id, none);
    uint32_t offset = offsetOf(*document, where);
    const Outline& outline = document->currentOutline();

    // A word-list value: its words.
    int scalar = outline.scalarTextAt(offset);
    if (scalar >= 0) {
      const XmlSchemaNode* schema = schemaOf(outline, scalar);
      std::vector<std::string> words;
      if (schema != NULL) words = wordsOf(*schema);
      const OutlineNode& node = outline.nodes[scalar];
      for (const std::string& word : words)
        items.push_back({ { "label", word },
                          { "kind", 12 },
                          { "textEdit",
                            { { "range", range(*document, node.textBegin, node.textEnd) }, { "newText", word } } } });
      return respond(id, { { "isIncomplete", false }, { "items", items } });
    }

    // A dictionary: its keys not yet written, typed over a key being written.
    int key = outline.keyAt(offset);
    bool inName = key >= 0 && outline.nodes[key].nameBegin <= offset && offset <= outline.nodes[key].nameEnd;
    if (key >= 0 && !inName) return respond(id, none);
    int dict = key >= 0 ? outline.nodes[key].parent : outline.containerAt(offset);
    if (dict < 0 || !outline.isDict(dict)) return respond(id, none);
    for (const XmlSchemaKey* missing : missingKeys(outline, dict, key)) {
      const XmlSchemaKey& entry = *missing;
      Json item = { { "label", entry.m_name }, { "kind", 10 }, { "detail", describeValue(*entry.m_value) } };
      if (inName) {
        const OutlineNode& node = outline.nodes[key];
        item["textEdit"] = { { "range", range(*document, node.nameBegin, node.nameEnd) }, { "newText", entry.m_name } };
      } else {
        item["insertText"] = std::string("<key>") + entry.m_name + "</key>";
        item["filterText"] = entry.m_name;
      }
      items.push_back(std::move(item));
    }
    respond(id, { { "isIncomplete", false }, { "items", items } });
  }

  // -- code actions

  void codeAction(const Json& id, const Json& params)
  {
    Server::Document* document = documentOf(params);
    uint32_t begin, end;
    if (document == NULL || !rangeMember(*document, params, "range", &begin, &end))
      return fail(id, InvalidParams, "Expected an open document and a range.");
    Json actions = Json::array();
    if (!document->checked) return respond(id, actions);
    check(*document);
    const Report& report = document->report;
    const size_t maxVerifiedFixes = 32;
    size_t verified = 0;
    for (size_t i = 0; i < report.findings.size(); ++i) {
      const Finding& finding = report.findings[i];
      if (finding.fix() == NULL) continue;
      uint32_t placeBegin, placeEnd;
      bool stop;
      findingPlace(*document, finding, &placeBegin, &placeEnd, &stop);
      if (placeEnd < begin || placeBegin > end) continue;
      // The fix --fix and the page make: a sure one, kept only when the text
      // checked again has no finding it did not have. Each is a check of
      // the whole text: a range of many findings offers its first ones.
      if (!finding.hasSureFix() || verified == maxVerifiedFixes) continue;
      ++verified;
      const Fix& sure = *finding.fix();
      Assistance hints;
      hints.hints = true;
      if (fixText(document->text, report, { sure }, CheckOptions(), hints).made != 1) continue;
      Json edits = Json::array();
      for (const Edit& e : sure.edits) edits.push_back({ { "range", range(*document, e.begin, e.end) }, { "newText", e.text } });
      Json action = { { "title", "Replace with '" + sure.edits[0].text + "'" },
                      { "kind", "quickfix" },
                      { "isPreferred", true },
                      { "edit", { { "changes", { { document->uri, std::move(edits) } } } } } };
      uint32_t stopAt;
      action["diagnostics"] = Json::array();
      action["diagnostics"].push_back(diagnosticOf(*document, finding, &stopAt));
      actions.push_back(std::move(action));
    }
    respond(id, actions);
  }

  // -- the outline

  static int symbolKind(std::string_view tag)
  {
    if (tag == "dict") return 19;                     // Object
    if (tag == "array") return 18;                    // Array
    if (tag == "string") return 15;                   // String
    if (tag == "integer" || tag == "real") return 16; // Number
    if (tag == "true" || tag == "false") return 17;   // Boolean
    return 20;                                        // Key
  }

  static bool placed(const OutlineNode& node)
  {
    return node.keyBegin != OutlineNode::none || node.valueBegin != OutlineNode::none;
  }

  // Deeper symbols are left out: no outline is read that deep, and the
  // recursion (here and in the JSON written) stays within the stack.
  static constexpr int maxSymbolDepth = 128;

  Json symbol(Server::Document& document, const Outline& outline, int index, uint32_t containerEnd, int depth = 0)
  {
    const OutlineNode& node = outline.nodes[index];
    const std::string_view tag = outline.tag(index);
    const std::string name = outline.name(index);
    uint32_t begin = node.keyBegin != OutlineNode::none ? node.keyBegin : node.valueBegin;
    uint32_t end = node.valueEnd != OutlineNode::none                  ? node.valueEnd
                   : node.container != 0                               ? containerEnd
                   : node.textEnd != OutlineNode::none                 ? node.textEnd
                   : node.keyEnd != OutlineNode::none                  ? node.keyEnd
                                                                       : begin;
    if (end < begin) end = begin;
    uint32_t nameBegin = node.nameBegin != OutlineNode::none ? node.nameBegin : begin;
    uint32_t nameEnd = node.nameEnd != OutlineNode::none ? node.nameEnd : begin;
    Json item = { { "name", name.empty() ? std::string("(no name)") : name },
                  { "kind", symbolKind(tag) },
                  { "range", range(document, begin, end) },
                  { "selectionRange", range(document, nameBegin, nameEnd) } };
    if (!tag.empty()) item["detail"] = std::string(tag);
    Json children = Json::array();
    if (depth < maxSymbolDepth) {
      for (int child : outline.children(index))
        if (placed(outline.nodes[child])) children.push_back(symbol(document, outline, child, end, depth + 1));
    }
    if (!children.empty()) item["children"] = std::move(children);
    return item;
  }

  void documentSymbol(const Json& id, const Json& params)
  {
    Server::Document* document = documentOf(params);
    if (document == NULL) return fail(id, InvalidParams, "The document is not open.");
    Json symbols = Json::array();
    const Outline& outline = document->currentOutline();
    if (document->checked && !outline.nodes.empty())
      for (int child : outline.children(0))
        if (placed(outline.nodes[child]))
          symbols.push_back(symbol(*document, outline, child, (uint32_t)document->text.size()));
    respond(id, symbols);
  }

  // -- dispatch

  void request(const Json& id, const std::string& method, const Json& params)
  {
    if (method == "shutdown") {
      server.m_state = Server::State::ShuttingDown;
      server.m_shutDown = true;
      return respond(id, nullptr);
    }
    if (method == "initialize") return fail(id, InvalidRequest, "The server is already initialized.");
    if (method == "textDocument/diagnostic") return pullDiagnostics(id, params);
    if (method == "textDocument/hover") return hover(id, params);
    if (method == "textDocument/completion") return completion(id, params);
    if (method == "textDocument/codeAction") return codeAction(id, params);
    if (method == "textDocument/documentSymbol") return documentSymbol(id, params);
    fail(id, MethodNotFound, "Unknown method.");
  }

  void notification(const std::string& method, Json& params)
  {
    if (method == "textDocument/didOpen") return didOpen(params);
    if (method == "textDocument/didChange") return didChange(params);
    if (method == "textDocument/didSave") return didSave(params);
    if (method == "textDocument/didClose") return didClose(params);
    if (method == "$/setTrace") {
      const std::string* value = stringMember(params, "value");
      if (value != NULL) server.m_trace = *value != "off";
    }
    // initialized, $/cancelRequest (read before the batch) and any other
    // notification: nothing to do, and none is answered.
  }
};

Server::Server(Send send, void* context) : m_send(send), m_context(context) {}
Server::~Server() {}

static bool idIsValid(const Json& id) { return id.is_string() || id.is_number_integer(); }

void Server::handle(const std::string& body, const std::vector<std::string>& cancelled)
{
  Handlers handlers{ *this };
  Json message = parseMessage(body);
  if (message.is_discarded()) return handlers.fail(nullptr, ParseError, "The message is not JSON.");
  const Json* id = member(message, "id");
  const std::string* method = stringMember(message, "method");
  if (!message.is_object() || (id != NULL && !idIsValid(*id)))
    return handlers.fail(nullptr, InvalidRequest, "The message is not a request or a notification.");
  if (method == NULL) {
    // A response: the server sends no requests, so none is awaited.
    if (id != NULL && (member(message, "result") != NULL || member(message, "error") != NULL)) return;
    return handlers.fail(id != NULL ? *id : Json(nullptr), InvalidRequest, "The message has no method.");
  }
  // Not const: a document's text is moved out of it.
  Json noParams = Json::object();
  Json& given = message.contains("params") ? message["params"] : noParams;

  if (*method == "exit") {
    m_state = State::Exited;
    return;
  }
  if (id != NULL && std::find(cancelled.begin(), cancelled.end(), dump(*id)) != cancelled.end())
    return handlers.fail(*id, RequestCancelled, "The request was cancelled.");
  switch (m_state) {
  case State::Uninitialized:
    if (id == NULL) return;
    if (*method == "initialize") return handlers.initialize(*id, given);
    return handlers.fail(*id, ServerNotInitialized, "The server is not initialized.");
  case State::ShuttingDown:
    if (id != NULL) handlers.fail(*id, InvalidRequest, "The server is shutting down.");
    return;
  case State::Running:
    if (id != NULL) return handlers.request(*id, *method, given);
    return handlers.notification(*method, given);
  case State::Exited:
    return;
  }
}

void Server::badHeader()
{
  Handlers handlers{ *this };
  handlers.fail(nullptr, ParseError, "The message's header is damaged.");
}

static int64_t microseconds()
{
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
    .count();
}

void Server::handleBatch(const std::vector<std::string>& bodies)
{
  m_batchStart = microseconds();
  // The batch's cancellations, as their ids' JSON.
  std::vector<std::string> cancelled;
  for (const std::string& body : bodies) {
    if (body.find("$/cancelRequest") == std::string::npos) continue;
    Json message = parseMessage(body);
    const std::string* method = stringMember(message, "method");
    const Json* params = objectMember(message, "params");
    const Json* id = params != NULL ? member(*params, "id") : NULL;
    if (method != NULL && *method == "$/cancelRequest" && id != NULL && idIsValid(*id)) cancelled.push_back(dump(*id));
  }
  for (const std::string& body : bodies) {
    if (m_state == State::Exited) return;
    handle(body, cancelled);
  }
  publishPending();
}

void Server::publishPending()
{
  if (m_pull || m_state != State::Running) return;
  Handlers handlers{ *this };
  for (auto& entry : m_documents) {
    Document& document = *entry.second;
    if (!document.checked || !document.dirty) continue;
    handlers.check(document);
    handlers.publish(document.uri, document.diagnostics, &document.reportVersion);
    // The server's time, from the batch that held the change to the diagnostics sent.
    if (m_trace) {
      int64_t elapsed = microseconds() - m_batchStart;
      std::string text = "published the diagnostics of " + document.uri + " version " +
                         std::to_string(document.reportVersion) + " " + std::to_string(elapsed) + " us after its batch";
      handlers.send({ { "jsonrpc", "2.0" }, { "method", "$/logTrace" }, { "params", { { "message", text } } } });
    }
  }
}
