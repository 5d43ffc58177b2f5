// The texts the editor has: opened, changed whole or in ranges, saved, closed.
#include "Handlers.h"

#include "AsciiCase.h"

// A configuration by its name, whatever the letters' case, or a property
// list by the language the editor gave it.
static bool isConfiguration(const std::string& uri, const std::string& languageId)
{
  return asciiEqualIgnoringCase(uriBaseName(uri), "config.plist") || languageId == "xml" || languageId == "plist";
}

void didOpen(Session& session, DidOpenParams& params)
{
  std::unique_ptr<Document>& slot = session.documents[params.uri];
  slot.reset(new Document);
  slot->uri = params.uri;
  slot->languageId = params.languageId;
  slot->version = params.version;
  slot->checked = isConfiguration(params.uri, params.languageId);
  slot->setText(std::move(params.text));
}

void didChange(Session& session, Document& document, DidChangeParams& params)
{
  for (ContentChange& change : params.changes) {
    if (change.whole) {
      document.setText(std::move(change.text));
      continue;
    }
    // Each range is of the text as the changes before it left it.
    uint32_t begin = document.offsetOf(change.range.start, session.client.encoding);
    uint32_t end = document.offsetOf(change.range.end, session.client.encoding);
    if (end < begin) std::swap(begin, end);
    if (document.text.size() - (end - begin) + change.text.size() >= INT32_MAX) return;
    document.edit(begin, end, change.text);
  }
  if (params.hasVersion) document.version = params.version;
}

void didSave(Session&, Document& document, DidSaveParams& params)
{
  if (params.hasText && params.text != document.text) document.setText(std::move(params.text));
}

void didClose(Session& session, Document& document, DidCloseParams&)
{
  if (document.checked && !session.client.pullDiagnostics) publishEmpty(session, document);
  std::string uri = document.uri; // the key is not read from the entry it erases
  session.documents.erase(uri);
}
