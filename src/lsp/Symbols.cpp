// The outline of a document: its dictionaries' keys and arrays' elements as
// symbols, nested. Walked with a stack of its own, not by recursion (a
// document nested thousands deep), written straight as JSON text, and capped:
// past maxSymbols, or deeper than maxSymbolDepth (which no outline is read
// to, and which a client's reader of nested JSON may not take), entries are
// not listed, and one last symbol says how many were left out.
#include "Diagnostics.h"
#include "Handlers.h"

namespace {

constexpr int maxSymbolDepth = 128;
constexpr size_t maxSymbols = 10000;

SymbolKind symbolKind(std::string_view tag)
{
  if (tag == "dict") return SymbolKind::Object;
  if (tag == "array") return SymbolKind::Array;
  if (tag == "string") return SymbolKind::String;
  if (tag == "integer" || tag == "real") return SymbolKind::Number;
  if (tag == "true" || tag == "false") return SymbolKind::Boolean;
  return SymbolKind::Key;
}

bool placed(const OutlineNode& node) { return node.keyBegin != OutlineNode::none || node.valueBegin != OutlineNode::none; }

struct Entry
{
  int node;
  int depth;
  uint32_t begin, end, nameBegin, nameEnd;
};

// An entry's range: from its key (else its value) to its value's end; a
// container not closed ends where the one that holds it ends.
Entry entryOf(const Outline& outline, int index, int depth, uint32_t containerEnd)
{
  const OutlineNode& node = outline.nodes[index];
  Entry e;
  e.node = index;
  e.depth = depth;
  e.begin = node.keyBegin != OutlineNode::none ? node.keyBegin : node.valueBegin;
  e.end = node.valueEnd != OutlineNode::none  ? node.valueEnd
          : node.container != 0               ? containerEnd
          : node.textEnd != OutlineNode::none ? node.textEnd
          : node.keyEnd != OutlineNode::none  ? node.keyEnd
                                              : e.begin;
  if (e.end < e.begin) e.end = e.begin;
  e.nameBegin = node.nameBegin != OutlineNode::none ? node.nameBegin : e.begin;
  e.nameEnd = node.nameEnd != OutlineNode::none ? node.nameEnd : e.begin;
  return e;
}

struct Listing
{
  std::vector<Entry> entries; // in the order of the text, each after its container
  size_t left = 0;            // placed entries not listed
  uint32_t firstLeft = OutlineNode::none;
};

Listing list(const Outline& outline, uint32_t textEnd)
{
  Listing listing;
  struct Level
  {
    int next;      // the next child to visit
    uint32_t end;  // where the container of these children ends
    int depth;
    bool listed;   // its children may be listed
  };
  std::vector<Level> stack = { { outline.nodes[0].firstChild, textEnd, 0, true } };
  while (!stack.empty()) {
    int index = stack.back().next;
    if (index < 0) {
      stack.pop_back();
      continue;
    }
    Level level = stack.back();
    stack.back().next = outline.nodes[index].nextSibling;
    if (!placed(outline.nodes[index])) continue;
    Entry e = entryOf(outline, index, level.depth, level.end);
    bool listed = level.listed && level.depth <= maxSymbolDepth && listing.entries.size() < maxSymbols;
    if (listed) {
      listing.entries.push_back(e);
    } else {
      if (listing.left++ == 0) listing.firstLeft = e.begin;
    }
    stack.push_back({ outline.nodes[index].firstChild, e.end, level.depth + 1, listed });
  }
  return listing;
}

void writePoint(JsonOut& out, const char* name, const PositionTable& positions, uint32_t begin, uint32_t end)
{
  out.key(name);
  writeRange(out, positions, begin, end);
}

// The members after "children", in the order of their names.
void writeTail(JsonOut& out, const Outline& outline, const Entry& e, const PositionTable& positions)
{
  std::string_view tag = outline.tag(e.node);
  if (!tag.empty()) out.key("detail").string(tag);
  std::string name = outline.name(e.node);
  out.key("kind").number((int)symbolKind(tag)).key("name").string(name.empty() ? "(no name)" : name);
  writePoint(out, "range", positions, e.begin, e.end);
  writePoint(out, "selectionRange", positions, e.nameBegin, e.nameEnd);
}

} // namespace

void documentSymbol(Session& session, const Json& id, Document& document, const DocumentSymbolParams&)
{
  const Outline& outline = document.outline();
  if (!document.checked || outline.nodes.empty()) return session.respondWith(id, "[]");
  uint32_t textEnd = (uint32_t)document.text.size();
  Listing listing = list(outline, textEnd);
  PositionTable positions;
  for (const Entry& e : listing.entries) {
    positions.add(e.begin);
    positions.add(e.end);
    positions.add(e.nameBegin);
    positions.add(e.nameEnd);
  }
  if (listing.left > 0) {
    positions.add(listing.firstLeft);
    positions.add(textEnd);
  }
  positions.convert(document, session.client.encoding);

  std::string result;
  JsonOut out(result);
  out.array();
  std::vector<size_t> open; // the entries whose children are being written
  const std::vector<Entry>& entries = listing.entries;
  for (size_t i = 0; i < entries.size(); ++i) {
    out.object();
    int next = i + 1 < entries.size() ? entries[i + 1].depth : 0;
    if (next > entries[i].depth) {
      out.key("children").array();
      open.push_back(i);
      continue;
    }
    writeTail(out, outline, entries[i], positions);
    out.endObject();
    for (; !open.empty() && entries[open.back()].depth >= next; open.pop_back()) {
      out.endArray();
      writeTail(out, outline, entries[open.back()], positions);
      out.endObject();
    }
  }
  if (listing.left > 0) {
    out.object().key("kind").number((int)SymbolKind::Null);
    out.key("name").string("(" + std::to_string(listing.left) + " more entries not listed)");
    writePoint(out, "range", positions, listing.firstLeft, textEnd);
    writePoint(out, "selectionRange", positions, listing.firstLeft, listing.firstLeft);
    out.endObject();
  }
  out.endArray();
  session.respondWith(id, result);
}
