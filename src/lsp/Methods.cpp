/*
 * Maps a method name to a function that reads the JSON params into a type and calls the feature's
 * handler. Each wrapper template takes its handler as a template argument, so that handlers of
 * different signatures fit the one pointer type in the table. For "textDocument/hover", findMethod
 * gives documentRequest, which has read fill PositionParams and look up the document, then calls
 * hover. When read returns false the handler is not called.
 */
#include "Methods.h"

#include <string.h>

#include <type_traits>

#include "Handlers.h"

namespace {

const char badParams[] = "The params are not those of the method.";
const char notOpen[] = "The document is not open.";

// A message's params read, and the open document they name when document is
// not NULL; or, for a request, the answer that they are not.
template <class Params> bool read(Session& session, const Json* id, Json& json, Params* params, Document** document)
{
  if (!fromJson(json, params)) {
    // Without an id this is a notification, which gets no answer: bad params then drop it
    // silently.
    if (id != NULL) session.fail(*id, ErrorCode::InvalidParams, badParams);
    return false;
  }
  // Decided at compile time, because params not derived from DocumentParams need not have a uri,
  // and the lookup would not compile for them. A NULL document skips the lookup at run time.
  if constexpr (std::is_base_of<DocumentParams, Params>::value) {
    if (document != NULL && (*document = session.document(params->uri)) == NULL) {
      if (id != NULL) session.fail(*id, ErrorCode::InvalidParams, notOpen);
      return false;
    }
  }
  return true;
}

// Dereferences id, so the caller must pass one for every method whose table entry says request.
template <class Params, void (*Handle)(Session&, const Json&, const Params&)>
void request(Session& session, const Json* id, Json& json)
{
  Params params;
  if (read<Params>(session, id, json, &params, NULL)) Handle(session, *id, params);
}

// Params must derive from DocumentParams: otherwise read leaves document unset and still returns
// true.
template <class Params, void (*Handle)(Session&, const Json&, Document&, const Params&)>
void documentRequest(Session& session, const Json* id, Json& json)
{
  Params params;
  Document* document;
  if (read(session, id, json, &params, &document)) Handle(session, *id, *document, params);
}

// For a handler that takes its params non-const and so may change them or move from them. It is
// separate from constNotification because a function given as template argument must match the
// parameter's type exactly. No document is looked up, as didOpen names one that is not open yet.
template <class Params, void (*Handle)(Session&, Params&)> void notification(Session& session, const Json*, Json& json)
{
  Params params;
  if (read<Params>(session, NULL, json, &params, NULL)) Handle(session, params);
}

template <class Params, void (*Handle)(Session&, const Params&)>
void constNotification(Session& session, const Json*, Json& json)
{
  Params params;
  if (read<Params>(session, NULL, json, &params, NULL)) Handle(session, params);
}

template <class Params, void (*Handle)(Session&, Document&, Params&)>
void documentNotification(Session& session, const Json*, Json& json)
{
  Params params;
  Document* document;
  if (read(session, NULL, json, &params, &document)) Handle(session, *document, params);
}

// Keeps a method in the table without doing anything, so that findMethod does not return NULL for
// it as for an unknown one.
void ignore(Session&, const Json*, Json&) {}

// initialize is the lifecycle's: the server answers it before it is running.
const Method methods[] = {
  { "initialize", true, request<InitializeParams, initialize> },
  { "shutdown", true, request<NoParams, shutdown> },
  { "textDocument/diagnostic", true, documentRequest<DocumentDiagnosticParams, pullDiagnostics> },
  { "textDocument/hover", true, documentRequest<PositionParams, hover> },
  { "textDocument/completion", true, documentRequest<PositionParams, completion> },
  { "textDocument/codeAction", true, documentRequest<CodeActionParams, codeAction> },
  { "textDocument/documentSymbol", true, documentRequest<DocumentSymbolParams, documentSymbol> },
  { "initialized", false, constNotification<NoParams, initialized> },
  { "textDocument/didOpen", false, notification<DidOpenParams, didOpen> },
  { "textDocument/didChange", false, documentNotification<DidChangeParams, didChange> },
  { "textDocument/didSave", false, documentNotification<DidSaveParams, didSave> },
  { "textDocument/didClose", false, documentNotification<DidCloseParams, didClose> },
  { "workspace/didChangeWatchedFiles", false, constNotification<DidChangeWatchedFilesParams, didChangeWatchedFiles> },
  { "workspace/didChangeConfiguration", false, constNotification<DidChangeConfigurationParams, didChangeConfiguration> },
  { "$/setTrace", false, constNotification<SetTraceParams, setTrace> },
  // Read before the batch is handled.
  { "$/cancelRequest", false, ignore },
};

} // namespace

// Compares whole names, case included, in table order. The result points into the static table and
// stays valid for the program's life.
const Method* findMethod(const std::string& name)
{
  for (const Method& method : methods)
    if (name == method.name) return &method;
  return NULL;
}
