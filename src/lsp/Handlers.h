// The handlers of the protocol's methods, one file per feature. The method
// table (Methods.cpp) has read each one's params into its type, and found
// its document, before it calls it: a handler reads like the feature.
#pragma once

#include "Protocol.h"
#include "Session.h"

// Lifecycle.cpp
void initialize(Session& session, const Json& id, const InitializeParams& params);
void initialized(Session& session, const NoParams& params);
void shutdown(Session& session, const Json& id, const NoParams& params);
void setTrace(Session& session, const SetTraceParams& params);

// Documents.cpp: the texts the editor has.
void didOpen(Session& session, DidOpenParams& params);
void didChange(Session& session, Document& document, DidChangeParams& params);
void didSave(Session& session, Document& document, DidSaveParams& params);
void didClose(Session& session, Document& document, DidCloseParams& params);

// Diagnostics.cpp
// Checks the document at its text, unless its last check is of that text.
void check(Session& session, Document& document);
// Checks each document changed since its last check, and publishes its diagnostics.
void publishPending(Session& session);
void publishEmpty(Session& session, const Document& document);
void pullDiagnostics(Session& session, const Json& id, Document& document, const DocumentDiagnosticParams& params);

// Hover.cpp, Completion.cpp, CodeActions.cpp, Symbols.cpp
void hover(Session& session, const Json& id, Document& document, const PositionParams& params);
void completion(Session& session, const Json& id, Document& document, const PositionParams& params);
void codeAction(Session& session, const Json& id, Document& document, const CodeActionParams& params);
void documentSymbol(Session& session, const Json& id, Document& document, const DocumentSymbolParams& params);

// SettingsHandlers.cpp: the settings files, watched.
void watchSettings(Session& session);
void didChangeWatchedFiles(Session& session, const DidChangeWatchedFilesParams& params);
// The client's settings of the server: whether the notes are published.
void didChangeConfiguration(Session& session, const DidChangeConfigurationParams& params);
