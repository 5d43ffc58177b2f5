// Completion: a dictionary's keys that it does not have yet, with their
// types, and the words of a word-list value.
#include "Handlers.h"
#include "Keys.h"

static Json list(Json items) { return { { "isIncomplete", false }, { "items", std::move(items) } }; }

void completion(Session& session, const Json& id, Document& document, const PositionParams& params)
{
  if (!document.checked) return session.respond(id, list(Json::array()));
  PositionEncoding encoding = session.client.encoding;
  uint32_t offset = document.offsetOf(params.position, encoding);
  const Outline& outline = document.outline();
  Json items = Json::array();

  // A word-list value: its words.
  int scalar = outline.scalarTextAt(offset);
  if (scalar >= 0) {
    const XmlSchemaNode* schema = schemaOf(outline, scalar);
    const OutlineNode& node = outline.nodes[scalar];
    Json range = toJson(document.rangeOf(node.textBegin, node.textEnd, encoding));
    if (schema != NULL)
      for (const std::string& word : wordsOf(*schema))
        items.push_back({ { "label", word },
                          { "kind", (int)CompletionItemKind::Value },
                          { "textEdit", { { "range", range }, { "newText", word } } } });
    return session.respond(id, list(std::move(items)));
  }

  // A dictionary: its keys not yet written, typed over a key being written.
  int key = outline.keyAt(offset);
  bool inName = key >= 0 && outline.nodes[key].nameBegin <= offset && offset <= outline.nodes[key].nameEnd;
  if (key >= 0 && !inName) return session.respond(id, list(std::move(items)));
  int dict = key >= 0 ? outline.nodes[key].parent : outline.containerAt(offset);
  if (dict < 0 || !outline.isDict(dict)) return session.respond(id, list(std::move(items)));
  for (const XmlSchemaKey* missing : missingKeys(outline, dict, key)) {
    const XmlSchemaKey& entry = *missing;
    Json item = { { "label", entry.m_name },
                  { "kind", (int)CompletionItemKind::Property },
                  { "detail", describeValue(*entry.m_value) } };
    if (inName) {
      const OutlineNode& node = outline.nodes[key];
      item["textEdit"] = { { "range", toJson(document.rangeOf(node.nameBegin, node.nameEnd, encoding)) },
                           { "newText", entry.m_name } };
    } else {
      item["insertText"] = std::string("<key>") + entry.m_name + "</key>";
      item["filterText"] = entry.m_name;
    }
    items.push_back(std::move(item));
  }
  session.respond(id, list(std::move(items)));
}
