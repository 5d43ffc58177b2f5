// The protocol's messages as typed values: the params the server reads, and
// the protocol's numbers and kinds by name. Each fromJson looks at a
// member's type before it reads it (the build has no exceptions, and the
// library's getters throw) and is false when the params are not the
// method's; members the server does not read are passed over. A document's
// text is moved out of the message, not copied.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Text.h"

using Json = nlohmann::json;

enum class ErrorCode : int
{
  ParseError = -32700,
  InvalidRequest = -32600,
  MethodNotFound = -32601,
  InvalidParams = -32602,
  ServerNotInitialized = -32002,
  RequestCancelled = -32800,
};

enum class DiagnosticSeverity : int { Error = 1, Warning = 2, Information = 3, Hint = 4 };
// A value the loader passes over can be shown faded.
enum class DiagnosticTag : int { Unnecessary = 1, Deprecated = 2 };
enum class CompletionItemKind : int { Property = 10, Value = 12 };
enum class InsertTextFormat : int { PlainText = 1 };
enum class SymbolKind : int { String = 15, Number = 16, Boolean = 17, Array = 18, Object = 19, Key = 20, Null = 21 };
enum class TextDocumentSyncKind : int { None = 0, Full = 1, Incremental = 2 };
enum class MessageType : int { Error = 1, Warning = 2, Info = 3, Log = 4 };
enum class FileChangeType : int { Created = 1, Changed = 2, Deleted = 3 };

namespace CodeActionKind {
constexpr char QuickFix[] = "quickfix";
constexpr char Source[] = "source";
constexpr char SourceFixAll[] = "source.fixAll";
// The server's own fix-all, so that an editor's fix on save can name it.
constexpr char FixAllOrdalint[] = "source.fixAll.ordalint";
} // namespace CodeActionKind

struct Range
{
  Position start;
  Position end;
};

// What the client says it can do, as far as the server cares.
struct InitializeParams
{
  PositionEncoding encoding = PositionEncoding::Utf16; // the first offered that the server knows
  bool pullDiagnostics = false;   // textDocument.diagnostic: none are pushed
  bool refreshDiagnostics = false; // workspace.diagnostics.refreshSupport: it can be asked to pull again
  bool markdownHover = false;     // hovers as Markdown
  bool watchFiles = false;        // workspace.didChangeWatchedFiles.dynamicRegistration
  bool createFiles = false;       // a workspace edit may create a file
  bool trace = false;             // $/logTrace of each publication's time
  // The notes of what the check drops, published unless the client's
  // settings say {"ordalint": {"notes": false}} (initializationOptions, or
  // workspace/didChangeConfiguration later).
  bool notes = true;
};

// The params of a method about one document.
struct DocumentParams
{
  std::string uri;
};

struct DidOpenParams : DocumentParams
{
  std::string languageId;
  int64_t version = 0;
  std::string text;
};

struct ContentChange
{
  bool whole = true; // no range: the whole text
  Range range;
  std::string text;
};

struct DidChangeParams : DocumentParams
{
  bool hasVersion = false;
  int64_t version = 0;
  std::vector<ContentChange> changes;
};

struct DidSaveParams : DocumentParams
{
  bool hasText = false;
  std::string text;
};

struct DidCloseParams : DocumentParams
{
};

// Hover and completion.
struct PositionParams : DocumentParams
{
  Position position;
};

struct CodeActionParams : DocumentParams
{
  Range range;
  bool hasOnly = false; // context.only: the kinds the client asks for
  std::vector<std::string> only;
};

struct DocumentSymbolParams : DocumentParams
{
};

struct DocumentDiagnosticParams : DocumentParams
{
  bool hasPreviousResultId = false;
  std::string previousResultId;
};

struct SetTraceParams
{
  std::string value;
};

struct FileEvent
{
  std::string uri;
  int type = 0;
};

struct DidChangeWatchedFilesParams
{
  std::vector<FileEvent> changes;
};

// The server's settings: those it does not name are left as they are.
struct DidChangeConfigurationParams
{
  bool hasNotes = false;
  bool notes = true;
};

// A method that reads nothing of its params.
struct NoParams
{
};

bool fromJson(Json& value, InitializeParams* out);
bool fromJson(Json& value, DidOpenParams* out);
bool fromJson(Json& value, DidChangeParams* out);
bool fromJson(Json& value, DidSaveParams* out);
bool fromJson(Json& value, DidCloseParams* out);
bool fromJson(Json& value, PositionParams* out);
bool fromJson(Json& value, CodeActionParams* out);
bool fromJson(Json& value, DocumentSymbolParams* out);
bool fromJson(Json& value, DocumentDiagnosticParams* out);
bool fromJson(Json& value, SetTraceParams* out);
bool fromJson(Json& value, DidChangeWatchedFilesParams* out);
bool fromJson(Json& value, DidChangeConfigurationParams* out);
bool fromJson(Json& value, NoParams* out);

// The results the server gives, as the protocol has them.
struct TextEdit
{
  Range range;
  std::string newText;
};

struct Hover
{
  bool markdown = false; // else plain text
  std::string contents;
  Range range;
};

struct CompletionItem
{
  std::string label;
  CompletionItemKind kind = CompletionItemKind::Property;
  std::string detail;     // none when empty
  bool hasTextEdit = false;
  TextEdit textEdit;
  std::string insertText; // none when empty
  std::string filterText; // none when empty
};

Json toJson(const Position& position);
Json toJson(const Range& range);
Json toJson(const TextEdit& edit);
Json toJson(const Hover& hover);
// A complete list (isIncomplete false): the server gives every item at once.
Json toJson(const std::vector<CompletionItem>& items);

// Looking at a value through its type, for what the server reads itself.
const Json* member(const Json& object, const char* name);
const Json* objectMember(const Json& object, const char* name);
const std::string* stringMember(const Json& object, const char* name);
bool integerMember(const Json& object, const char* name, int64_t* out);

// The JSON text of a value, bytes that are not UTF-8 replaced.
std::string dump(const Json& value);
