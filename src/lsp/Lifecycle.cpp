// initialize, initialized, shutdown and the trace: what the server offers
// and what it keeps of the client's capabilities.
#include "Handlers.h"

#include "Report.h"

void initialize(Session& session, const Json& id, const InitializeParams& params)
{
  session.client = params;
  // The encoding announced here must be the one kept in session.client, since hover converts
  // positions with that; any encoding but Utf8 is announced as utf-16.
  Json capabilities = {
    { "positionEncoding", params.encoding == PositionEncoding::Utf8 ? "utf-8" : "utf-16" },
    { "textDocumentSync",
      { { "openClose", true },
        { "change", (int)TextDocumentSyncKind::Incremental },
        { "save", { { "includeText", true } } } } },
    { "hoverProvider", true },
    { "completionProvider", { { "triggerCharacters", { "<", ">" } } } },
    { "codeActionProvider", { { "codeActionKinds", { CodeActionKind::QuickFix, CodeActionKind::FixAllOrdalint } } } },
    { "documentSymbolProvider", true },
  };
  // Pulling is offered only to a client that said it can pull.
  if (params.pullDiagnostics)
    capabilities["diagnosticProvider"] = { { "identifier", "ordalint" },
                                           { "interFileDependencies", false },
                                           { "workspaceDiagnostics", false } };
  session.state = Session::State::Running;
  session.respond(id, { { "capabilities", std::move(capabilities) },
                        { "serverInfo", { { "name", "ordalint-lsp" }, { "version", ordalintVersion() } } } });
}

void initialized(Session& session, const NoParams&) { watchSettings(session); }

// Only records the shutdown and answers null; it does not end the process, which under the
// protocol waits for exit.
void shutdown(Session& session, const Json& id, const NoParams&)
{
  session.state = Session::State::ShuttingDown;
  session.shutDown = true;
  session.respond(id, nullptr);
}

// Any value but "off" turns the trace on, so "messages" and "verbose" have the same effect.
void setTrace(Session& session, const SetTraceParams& params) { session.client.trace = params.value != "off"; }
