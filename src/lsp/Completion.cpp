// Completion: a dictionary's keys that it does not have yet, with their
// types, and the words of a word-list value. Each item replaces what was
// typed with a textEdit whose new text begins with it, so that a client that
// filters by the text from the edit's start (Neovim's omnifunc) keeps it. A
// client that takes the word before the cursor by its own syntax instead
// (eglot in nxml-mode, where '<', '>' and '/' are part of a symbol, so that
// its prefix is "<key>Ski") matches the insertText, which is that run of the
// line before the edit followed by the new text; with a textEdit, the other
// clients pass the insertText over.
#include "Handlers.h"
#include "Keys.h"

namespace {

Json list(Json items) { return { { "isIncomplete", false }, { "items", std::move(items) } }; }

bool blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The line's text from the last blank before offset to offset.
std::string_view runBefore(const std::string& text, uint32_t offset)
{
  uint32_t begin = offset;
  while (begin > 0 && !blank(text[begin - 1])) --begin;
  return std::string_view(text).substr(begin, offset - begin);
}

Json edited(const Document& document, PositionEncoding encoding, uint32_t begin, uint32_t end, const std::string& newText)
{
  return { { "textEdit", { { "range", toJson(document.rangeOf(begin, end, encoding)) }, { "newText", newText } } },
           { "insertText", std::string(runBefore(document.text, begin)) + newText } };
}

// A tag being opened before offset: '<' and the letters after it.
uint32_t partialTagBefore(const std::string& text, uint32_t offset)
{
  uint32_t at = offset;
  while (at > 0 && isalpha((unsigned char)text[at - 1])) --at;
  return at > 0 && text[at - 1] == '<' ? at - 1 : OutlineNode::none;
}

} // namespace

void completion(Session& session, const Json& id, Document& document, const PositionParams& params)
{
  if (!document.checked) return session.respond(id, list(Json::array()));
  PositionEncoding encoding = session.client.encoding;
  uint32_t offset = document.offsetOf(params.position, encoding);
  const Outline& outline = document.outline();
  Json items = Json::array();

  // A word-list value: its words, over the value's text.
  int scalar = outline.scalarTextAt(offset);
  if (scalar >= 0) {
    const XmlSchemaNode* schema = schemaOf(outline, scalar);
    const OutlineNode& node = outline.nodes[scalar];
    if (schema != NULL)
      for (const std::string& word : wordsOf(*schema)) {
        Json item = edited(document, encoding, node.textBegin, node.textEnd, word);
        item["label"] = word;
        item["kind"] = (int)CompletionItemKind::Value;
        items.push_back(std::move(item));
      }
    return session.respond(id, list(std::move(items)));
  }

  // A dictionary: its keys not yet written, typed over a key being written
  // (closed with </key> when it is not yet), or over a tag being opened.
  int key = outline.keyAt(offset);
  bool inName = key >= 0 && outline.nodes[key].nameBegin <= offset && offset <= outline.nodes[key].nameEnd;
  if (key >= 0 && !inName) return session.respond(id, list(std::move(items)));
  int dict = key >= 0 ? outline.nodes[key].parent : outline.containerAt(offset);
  if (dict < 0 || !outline.isDict(dict)) return session.respond(id, list(std::move(items)));
  uint32_t tag = inName ? OutlineNode::none : partialTagBefore(document.text, offset);
  bool closed = inName && document.text.compare(outline.nodes[key].nameEnd, 5, "</key") == 0;
  for (const XmlSchemaKey* missing : missingKeys(outline, dict, key)) {
    const std::string name = missing->m_name;
    Json item;
    if (inName)
      item = edited(document, encoding, outline.nodes[key].nameBegin, outline.nodes[key].nameEnd,
                    closed ? name : name + "</key>");
    else if (tag != OutlineNode::none)
      item = edited(document, encoding, tag, offset, "<key>" + name + "</key>");
    else
      item = { { "insertText", "<key>" + name + "</key>" }, { "filterText", name } };
    item["label"] = name;
    item["kind"] = (int)CompletionItemKind::Property;
    item["detail"] = describeValue(*missing->m_value);
    items.push_back(std::move(item));
  }
  session.respond(id, list(std::move(items)));
}
