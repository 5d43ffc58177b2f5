// Completion: a dictionary's keys that it does not have yet, with their
// types, and the words of a word-list value. Each item replaces what was
// typed with a textEdit whose new text begins with it, so that a client that
// filters the new text by the text from the edit's start (Neovim's omnifunc)
// keeps it. A client that takes the word before the cursor by its own syntax
// instead (eglot in nxml-mode, where '<', '>' and '/' are part of a symbol,
// so that its prefix is "<key>Ski") matches the insertText and the
// filterText, which are that run of the line before the edit followed by the
// new text. The filterText also holds the text from the edit's start, which
// the clients that match by the edit's range look for in it (against the
// label alone a '<' being typed matched nothing); with a textEdit, the
// clients pass the insertText over.
#include "AsciiCase.h"
#include "Handlers.h"
#include "Keys.h"

namespace {

// The line's text from the last white space before offset to offset.
std::string_view runBefore(const std::string& text, uint32_t offset)
{
  uint32_t begin = offset;
  while (begin > 0 && !isXmlSpace(text[begin - 1])) --begin;
  return std::string_view(text).substr(begin, offset - begin);
}

CompletionItem edited(const Document& document, PositionEncoding encoding, uint32_t begin, uint32_t end,
                      const std::string& newText)
{
  CompletionItem item;
  item.hasTextEdit = true;
  item.textEdit = { document.rangeOf(begin, end, encoding), newText };
  item.insertText = std::string(runBefore(document.text, begin)) + newText;
  item.filterText = item.insertText;
  return item;
}

// A tag being opened before offset: '<' and the letters after it.
uint32_t partialTagBefore(const std::string& text, uint32_t offset)
{
  uint32_t at = offset;
  while (at > 0 && isalpha((unsigned char)text[at - 1])) --at;
  return at > 0 && text[at - 1] == '<' ? at - 1 : OutlineNode::none;
}

// The words of a word-list value, over the value's text.
std::vector<CompletionItem> words(const Document& document, PositionEncoding encoding, const Outline& outline, int scalar)
{
  std::vector<CompletionItem> items;
  const XmlSchemaNode* schema = schemaOf(outline, scalar);
  const OutlineNode& node = outline.nodes[scalar];
  if (schema == NULL) return items;
  for (const std::string& word : wordsOf(*schema)) {
    items.push_back(edited(document, encoding, node.textBegin, node.textEnd, word));
    items.back().label = word;
    items.back().kind = CompletionItemKind::Value;
  }
  return items;
}

// A dictionary's keys not yet written, typed over a key being written
// (closed with </key> when it is not yet), or over a tag being opened.
std::vector<CompletionItem> keys(const Document& document, PositionEncoding encoding, const Outline& outline,
                                 uint32_t offset)
{
  std::vector<CompletionItem> items;
  int key = outline.keyAt(offset);
  bool inName = key >= 0 && outline.nodes[key].nameBegin <= offset && offset <= outline.nodes[key].nameEnd;
  if (key >= 0 && !inName) return items;
  int dict = key >= 0 ? outline.nodes[key].parent : outline.containerAt(offset);
  if (dict < 0 || !outline.isDict(dict)) return items;
  uint32_t tag = inName ? OutlineNode::none : partialTagBefore(document.text, offset);
  bool closed = inName && document.text.compare(outline.nodes[key].nameEnd, 5, "</key") == 0;
  for (const XmlSchemaKey* missing : missingKeys(outline, dict, key)) {
    const std::string name = missing->m_name;
    CompletionItem item;
    if (inName) {
      item = edited(document, encoding, outline.nodes[key].nameBegin, outline.nodes[key].nameEnd,
                    closed ? name : name + "</key>");
    } else if (tag != OutlineNode::none) {
      item = edited(document, encoding, tag, offset, "<key>" + name + "</key>");
    } else {
      item.insertText = "<key>" + name + "</key>";
      item.filterText = name;
    }
    item.label = name;
    item.kind = CompletionItemKind::Property;
    item.detail = describeValue(*missing->m_value);
    items.push_back(std::move(item));
  }
  return items;
}

} // namespace

void completion(Session& session, const Json& id, Document& document, const PositionParams& params)
{
  if (!document.checked) return session.respond(id, toJson(std::vector<CompletionItem>()));
  PositionEncoding encoding = session.client.encoding;
  uint32_t offset = document.offsetOf(params.position, encoding);
  const Outline& outline = document.outline();
  int scalar = outline.scalarTextAt(offset);
  session.respond(id, toJson(scalar >= 0 ? words(document, encoding, outline, scalar) : keys(document, encoding, outline, offset)));
}
