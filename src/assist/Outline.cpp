#include "Outline.h"

#include <string.h>

#include "AsciiCase.h"

static bool isNameByte(char c) { return c != '>' && c != '/' && !isXmlSpace(c); }

namespace {

struct Scanner
{
  const std::string& text;
  Outline& outline;
  std::vector<int> open; // the dictionaries and arrays not yet closed
  int pendingKey = -1;   // a key of the innermost dictionary waiting for its value

  int add(int parent)
  {
    outline.nodes.emplace_back();
    outline.nodes.back().parent = parent;
    int index = (int)outline.nodes.size() - 1;
    if (parent >= 0) outline.nodes[parent].children.push_back(index);
    return index;
  }

  // The node a value that starts here belongs to: the key waiting in a
  // dictionary, a new element of an array, or the top dictionary.
  int valueNode()
  {
    if (open.empty()) return outline.nodes.empty() ? add(-1) : -1;
    int container = open.back();
    if (outline.nodes[container].tag == "array") {
      int element = add(container);
      outline.nodes[element].name = "[" + std::to_string(outline.nodes[container].children.size() - 1) + "]";
      return element;
    }
    int key = pendingKey;
    pendingKey = -1;
    return key;
  }

  void run()
  {
    size_t n = text.size();
    size_t i = 0;
    while (i < n) {
      size_t lt = text.find('<', i);
      if (lt == std::string::npos) break;
      if (text.compare(lt, 4, "<!--") == 0) {
        size_t end = text.find("-->", lt + 4);
        i = end == std::string::npos ? n : end + 3;
        continue;
      }
      if (text.compare(lt, 9, "<![CDATA[") == 0) {
        size_t end = text.find("]]>", lt + 9);
        i = end == std::string::npos ? n : end + 3;
        continue;
      }
      // A '>' is looked for only up to the next '<'.
      size_t next = text.find('<', lt + 1);
      size_t limit = next == std::string::npos ? n : next;
      const char* g = (const char*)memchr(text.data() + lt + 1, '>', limit - (lt + 1));
      size_t gt = g == NULL ? std::string::npos : (size_t)(g - text.data());
      if (gt == std::string::npos || (next != std::string::npos && next < gt)) {
        i = lt + 1; // a tag being typed: not one yet
        continue;
      }
      i = gt + 1;
      char first = lt + 1 < n ? text[lt + 1] : '\0';
      if (first == '?' || first == '!') continue;
      bool closing = first == '/';
      size_t nameBegin = lt + 1 + (closing ? 1 : 0);
      size_t nameEnd = nameBegin;
      while (nameEnd < gt && isNameByte(text[nameEnd])) ++nameEnd;
      std::string name = text.substr(nameBegin, nameEnd - nameBegin);
      bool selfClosing = !closing && gt > lt && text[gt - 1] == '/';
      if (closing) {
        closeElement(name, (uint32_t)i);
      } else if (name == "key") {
        if (selfClosing) continue;
        key((uint32_t)lt, (uint32_t)i);
      } else if (name != "plist") {
        // A value: a container opens, a scalar's text follows.
        int node = valueNode();
        if (node < 0) continue;
        OutlineNode& value = outline.nodes[node];
        value.tag = name;
        value.valueBegin = (uint32_t)lt;
        if (selfClosing) {
          value.valueEnd = (uint32_t)i;
          continue;
        }
        if (name == "dict" || name == "array") {
          open.push_back(node);
          pendingKey = -1;
          continue;
        }
        value.textBegin = (uint32_t)i;
        // The closing tag can only be at the next '<': looked for there, not
        // in the whole text after it.
        std::string close = "</" + name;
        size_t stop = text.find('<', i);
        size_t end = stop != std::string::npos && text.compare(stop, close.size(), close) == 0 ? stop : std::string::npos;
        // A scalar holds no markup: an unclosed one, being typed, ends with
        // its line.
        if (end == std::string::npos || end != stop) {
          size_t lineEnd = text.find_first_of("<\r\n", i);
          value.textEnd = (uint32_t)(lineEnd == std::string::npos ? n : lineEnd);
          i = value.textEnd;
          continue;
        }
        value.textEnd = (uint32_t)end;
        size_t after = text.find('>', end);
        i = after == std::string::npos ? n : after + 1;
        value.valueEnd = (uint32_t)i;
      }
    }
  }

  void key(uint32_t begin, uint32_t afterOpen)
  {
    if (open.empty() || outline.nodes[open.back()].tag != "dict") return;
    int node = add(open.back());
    OutlineNode& key = outline.nodes[node];
    key.keyBegin = begin;
    key.nameBegin = afterOpen;
    size_t stop = text.find('<', afterOpen);
    size_t end = stop != std::string::npos && text.compare(stop, 5, "</key") == 0 ? stop : std::string::npos;
    if (end == std::string::npos || end != stop) {
      // A key being typed: its name ends with its line.
      size_t lineEnd = text.find_first_of("<\r\n", afterOpen);
      key.nameEnd = (uint32_t)(lineEnd == std::string::npos ? text.size() : lineEnd);
      key.keyEnd = key.nameEnd;
    } else {
      key.nameEnd = (uint32_t)end;
      size_t after = text.find('>', end);
      key.keyEnd = (uint32_t)(after == std::string::npos ? text.size() : after + 1);
    }
    key.name = text.substr(key.nameBegin, key.nameEnd - key.nameBegin);
    pendingKey = node;
  }

  void closeElement(const std::string& name, uint32_t end)
  {
    if (name != "dict" && name != "array") return;
    // Closes the innermost open element of that name and, as broken markup
    // would have it, those opened inside it.
    for (size_t k = open.size(); k-- > 0;) {
      if (outline.nodes[open[k]].tag != name) continue;
      outline.nodes[open[k]].valueEnd = end;
      open.resize(k);
      pendingKey = -1;
      return;
    }
  }
};

} // namespace

void Outline::build(const std::string& text)
{
  nodes.clear();
  Scanner scanner{ text, *this, {}, -1 };
  scanner.run();
}

std::string Outline::path(int node) const
{
  std::vector<int> chain;
  for (int k = node; k > 0; k = nodes[k].parent) chain.push_back(k);
  std::string path;
  for (size_t k = chain.size(); k-- > 0;) {
    const OutlineNode& part = nodes[chain[k]];
    if (part.name.empty() || part.name[0] != '[') path += '/';
    path += part.name;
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
    if (node.tag != "dict" && node.tag != "array") continue;
    if (node.valueBegin == OutlineNode::none || offset <= node.valueBegin) continue;
    if (node.valueEnd != OutlineNode::none && offset >= node.valueEnd) continue;
    found = (int)k; // nodes are in document order: a later one that holds it is inside
  }
  return found;
}
