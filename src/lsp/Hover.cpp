// Hover: what the schema says of the key under the cursor.
#include "Handlers.h"
#include "Keys.h"

void hover(Session& session, const Json& id, Document& document, const PositionParams& params)
{
  if (!document.checked) return session.respond(id, nullptr);
  PositionEncoding encoding = session.client.encoding;
  uint32_t offset = document.offsetOf(params.position, encoding);
  const Outline& outline = document.outline();
  int key = outline.keyAt(offset);
  if (key < 0) return session.respond(id, nullptr);
  const OutlineNode& node = outline.nodes[key];
  bool markdown = session.client.markdownHover;
  Json contents = { { "kind", markdown ? "markdown" : "plaintext" }, { "value", describeKey(outline, key, markdown) } };
  session.respond(id, { { "contents", std::move(contents) },
                        { "range", toJson(document.rangeOf(node.nameBegin, node.nameEnd, encoding)) } });
}
