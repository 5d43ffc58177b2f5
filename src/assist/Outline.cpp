#include "Outline.h"

#include <string.h>

#include <algorithm>

#include "AsciiCase.h"
#include "XmlNameBytes.h"

static bool isNameByte(char c) { return c != '>' && c != '/' && !isXmlSpace(c); }

// A tag's name as the reader reads it: its first byte, whatever it is (but
// the end of a tag or of its name, or another tag's start), then letters and
// digits, by the reader's table: every tag's name is read through it.
static size_t nameEndFrom(std::string_view text, size_t at)
{
  size_t n = text.size();
  if (at >= n || !isNameByte(text[at]) || text[at] == '<') return at;
  ++at;
  while (at < n && xmlNameBytes.is[(unsigned char)text[at]]) ++at;
  return at;
}

namespace {

const size_t npos = std::string_view::npos;

struct Scanner
{
  std::string_view text;
  Outline& outline;
  std::vector<int> open; // the dictionaries and arrays not yet closed
  // Where in open the dictionaries and the arrays are: the innermost of a
  // name is closed without a walk down the others.
  std::vector<size_t> openDicts, openArrays;
  std::vector<int> lastChild; // of each node, while children are added
  int pendingKey = -1;        // a key of the innermost dictionary waiting for its value

  bool startsWith(size_t at, std::string_view word) const { return text.compare(at, word.size(), word) == 0; }
  size_t find(char c, size_t from) const { return text.find(c, from); }

  int add(int parent)
  {
    std::vector<OutlineNode>& nodes = outline.nodes;
    int index = (int)nodes.size();
    nodes.emplace_back();
    lastChild.push_back(-1);
    nodes.back().parent = parent;
    if (parent >= 0) {
      int last = lastChild[parent];
      nodes.back().index = last < 0 ? 0 : nodes[last].index + 1;
      if (last < 0) nodes[parent].firstChild = index;
      else nodes[last].nextSibling = index;
      lastChild[parent] = index;
    }
    return index;
  }

  // The node a value that starts here belongs to: the key waiting in a
  // dictionary, a new element of an array, or the top dictionary.
  int valueNode()
  {
    if (open.empty()) return outline.nodes.empty() ? add(-1) : -1;
    int container = open.back();
    if (outline.nodes[container].container == OutlineNode::Array) return add(container);
    int key = pendingKey;
    pendingKey = -1;
    return key;
  }

  void run()
  {
    size_t n = text.size();
    size_t i = 0;
    while (i < n) {
      size_t lt = find('<', i);
      if (lt == npos) break;
      char first = lt + 1 < n ? text[lt + 1] : '\0';
      if (first == '!' && startsWith(lt, "<!--")) {
        size_t end = text.find("-->", lt + 4);
        i = end == npos ? n : end + 3;
        continue;
      }
      if (first == '!' && startsWith(lt, "<![CDATA[")) {
        size_t end = text.find("]]>", lt + 9);
        i = end == npos ? n : end + 3;
        continue;
      }
      // A '>' is looked for only up to the next '<': a tag is short, and
      // its bytes are read one by one, its name's on the way.
      bool closing = first == '/';
      size_t nameBegin = lt + 1 + (closing ? 1 : 0);
      size_t nameEnd = nameEndFrom(text, nameBegin);
      size_t gt = nameEnd;
      while (gt < n && text[gt] != '>' && text[gt] != '<') ++gt;
      if (gt >= n || text[gt] == '<') {
        i = lt + 1; // a tag being typed: not one yet
        continue;
      }
      i = gt + 1;
      if (first == '?' || first == '!') continue;
      std::string_view name = text.substr(nameBegin, nameEnd - nameBegin);
      bool selfClosing = !closing && text[gt - 1] == '/';
      if (closing) {
        closeElement(name, (uint32_t)i);
      } else if (name == "key") {
        if (!selfClosing) key((uint32_t)lt, (uint32_t)i);
      } else if (name != "plist") {
        i = value(name, lt, i, selfClosing);
      }
    }
  }

  // A value at lt whose opening tag ends before i: a container opens, a
  // scalar's text follows. Where the scan goes on.
  size_t value(std::string_view name, size_t lt, size_t i, bool selfClosing)
  {
    int node = valueNode();
    if (node < 0) return i;
    OutlineNode& value = outline.nodes[node];
    value.container = name == "dict" ? OutlineNode::Dict : name == "array" ? OutlineNode::Array : 0;
    value.valueBegin = (uint32_t)lt;
    if (selfClosing) {
      value.valueEnd = (uint32_t)i;
      return i;
    }
    if (value.container != 0) {
      open.push_back(node);
      (value.container == OutlineNode::Dict ? openDicts : openArrays).push_back(open.size() - 1);
      pendingKey = -1;
      return i;
    }
    value.textBegin = (uint32_t)i;
    // The closing tag can only be at the next '<': looked for there, not
    // in the whole text after it.
    size_t stop = find('<', i);
    if (stop == npos || !startsWith(stop, "</") || !startsWith(stop + 2, name)) {
      // A scalar holds no markup: an unclosed one, being typed, ends with its line.
      size_t lineEnd = text.find_first_of("<\r\n", i);
      value.textEnd = (uint32_t)(lineEnd == npos ? text.size() : lineEnd);
      return value.textEnd;
    }
    value.textEnd = (uint32_t)stop;
    size_t after = find('>', stop);
    value.valueEnd = (uint32_t)(after == npos ? text.size() : after + 1);
    return value.valueEnd;
  }

  void key(uint32_t begin, uint32_t afterOpen)
  {
    if (open.empty() || outline.nodes[open.back()].container != OutlineNode::Dict) return;
    int node = add(open.back());
    OutlineNode& key = outline.nodes[node];
    key.keyBegin = begin;
    key.nameBegin = afterOpen;
    size_t stop = find('<', afterOpen);
    if (stop == npos || !startsWith(stop, "</key")) {
      // A key being typed: its name ends with its line.
      size_t lineEnd = text.find_first_of("<\r\n", afterOpen);
      key.nameEnd = (uint32_t)(lineEnd == npos ? text.size() : lineEnd);
      key.keyEnd = key.nameEnd;
    } else {
      key.nameEnd = (uint32_t)stop;
      size_t after = find('>', stop);
      key.keyEnd = (uint32_t)(after == npos ? text.size() : after + 1);
    }
    pendingKey = node;
  }

  void closeElement(std::string_view name, uint32_t end)
  {
    bool dict = name == "dict";
    if (!dict && name != "array") return;
    // Closes the innermost open element of that name and, as broken markup
    // would have it, those opened inside it.
    std::vector<size_t>& same = dict ? openDicts : openArrays;
    std::vector<size_t>& other = dict ? openArrays : openDicts;
    if (same.empty()) return;
    size_t at = same.back();
    same.pop_back();
    while (!other.empty() && other.back() > at) other.pop_back();
    outline.nodes[open[at]].valueEnd = end;
    open.resize(at);
    pendingKey = -1;
  }
};

} // namespace

void Outline::build(std::string_view text)
{
  m_text = text;
  nodes.clear();
  m_keys.clear();
  m_byName.clear();
  // Most files hold an entry every few dozen bytes.
  nodes.reserve(text.size() / 32);
  Scanner scanner{ text, *this, {}, {}, {}, {}, -1 };
  scanner.lastChild.reserve(text.size() / 32);
  scanner.run();
  // Nodes are made in the order of the text.
  for (size_t k = 0; k < nodes.size(); ++k)
    if (nodes[k].keyBegin != OutlineNode::none) m_keys.push_back((int32_t)k);
}

std::string Outline::name(int node) const
{
  const OutlineNode& n = nodes[node];
  if (n.nameBegin != OutlineNode::none) return std::string(m_text.substr(n.nameBegin, n.nameEnd - n.nameBegin));
  if (n.parent >= 0 && nodes[n.parent].container == OutlineNode::Array) return "[" + std::to_string(n.index) + "]";
  return std::string();
}

std::string_view Outline::tag(int node) const
{
  const OutlineNode& n = nodes[node];
  if (n.valueBegin == OutlineNode::none) return std::string_view();
  size_t begin = n.valueBegin + 1;
  return m_text.substr(begin, nameEndFrom(m_text, begin) - begin);
}

std::string Outline::path(int node) const
{
  std::vector<int> chain;
  for (int k = node; k > 0; k = nodes[k].parent) chain.push_back(k);
  std::string path;
  for (size_t k = chain.size(); k-- > 0;) {
    std::string part = name(chain[k]);
    if (part.empty() || part[0] != '[') path += '/';
    path += part;
  }
  return path;
}

int Outline::keyAt(uint32_t offset) const
{
  for (size_t k = 0; k < nodes.size(); ++k)
    if (nodes[k].keyBegin != OutlineNode::none && nodes[k].keyBegin <= offset && offset <= nodes[k].keyEnd)
      return (int)k;
  return -1;
}

int Outline::scalarTextAt(uint32_t offset) const
{
  for (size_t k = 0; k < nodes.size(); ++k)
    if (nodes[k].textBegin != OutlineNode::none && nodes[k].textBegin <= offset && offset <= nodes[k].textEnd)
      return (int)k;
  return -1;
}

int Outline::containerAt(uint32_t offset) const
{
  int found = -1;
  for (size_t k = 0; k < nodes.size(); ++k) {
    const OutlineNode& node = nodes[k];
    if (node.container == 0) continue;
    if (node.valueBegin == OutlineNode::none || offset <= node.valueBegin) continue;
    if (node.valueEnd != OutlineNode::none && offset >= node.valueEnd) continue;
    found = (int)k; // nodes are in document order: a later one that holds it is inside
  }
  return found;
}

int Outline::dictionaryOf(uint32_t keyOffset) const
{
  auto it = std::lower_bound(m_keys.begin(), m_keys.end(), keyOffset,
                             [&](int32_t key, uint32_t offset) { return nodes[key].nameBegin < offset; });
  if (it == m_keys.end() || nodes[*it].nameBegin != keyOffset) return -1;
  return nodes[*it].parent;
}

// FNV-1a over the dictionary and the folded name.
static uint64_t nameHash(int dictionary, std::string_view name)
{
  uint64_t h = 14695981039346656037ull ^ (uint64_t)(int64_t)dictionary;
  for (char c : name) h = (h ^ (unsigned char)asciiLower(c)) * 1099511628211ull;
  return h;
}

bool Outline::hasKey(uint32_t keyOffset, std::string_view name) const
{
  int dictionary = dictionaryOf(keyOffset);
  if (dictionary < 0) return false;
  auto nameOf = [&](int key) { return m_text.substr(nodes[key].nameBegin, nodes[key].nameEnd - nodes[key].nameBegin); };
  // A small dictionary is read through; a large one gets its hash.
  size_t count = 0;
  for (int key = nodes[dictionary].firstChild; key >= 0 && count <= 64; key = nodes[key].nextSibling) ++count;
  if (count <= 64) {
    for (int child : children(dictionary))
      if (asciiEqualIgnoringCase(nameOf(child), name)) return true;
    return false;
  }
  auto made = m_byName.find(dictionary);
  if (made == m_byName.end()) {
    made = m_byName.emplace(dictionary, std::unordered_multimap<uint64_t, int32_t>()).first;
    for (int child : children(dictionary)) made->second.emplace(nameHash(dictionary, nameOf(child)), child);
  }
  auto range = made->second.equal_range(nameHash(dictionary, name));
  for (auto it = range.first; it != range.second; ++it)
    if (asciiEqualIgnoringCase(nameOf(it->second), name)) return true;
  return false;
}
