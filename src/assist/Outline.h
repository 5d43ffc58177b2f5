// The shape of a property list as help needs it while it is being typed: its
// keys, dictionaries and arrays with their places. Unlike the reader, which
// stops at the first broken markup, it goes on over anything it does not
// understand, so that hover, completion and the outline still work in a
// half-written file, and the hints know every key a dictionary holds. One
// pass over the text, and a few words a node: it holds offsets, not copies.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct OutlineNode
{
  static constexpr uint32_t none = UINT32_MAX;
  int32_t parent = -1;        // index in Outline::nodes; -1 for the root
  int32_t firstChild = -1;    // dictionaries' entries and arrays' elements, in order
  int32_t nextSibling = -1;
  uint32_t index : 30;        // its place among its parent's children
  uint32_t container : 2;     // Dict or Array: its value is a dictionary's or an array's element
  uint32_t keyBegin = none;   // the <key> element
  uint32_t keyEnd = none;
  uint32_t nameBegin = none;  // the key's text between <key> and </key>
  uint32_t nameEnd = none;
  uint32_t valueBegin = none; // the value's element, its end past the closing tag
  uint32_t valueEnd = none;   // none while it is not closed
  uint32_t textBegin = none;  // a scalar's text between its tags
  uint32_t textEnd = none;

  static constexpr uint32_t Dict = 1, Array = 2;
  OutlineNode() : index(0), container(0) {}
};

class Outline
{
public:
  Outline() = default;
  explicit Outline(std::string_view text) { build(text); }

  std::vector<OutlineNode> nodes; // nodes[0], when there is one, is the top dictionary

  // The nodes of text, which must outlive the outline's use.
  void build(std::string_view text);

  // The key's text; "[N]" for an array element; "" for the root.
  std::string name(int node) const;
  // The value element's name ("dict", "string", "true"...); "" before one.
  std::string_view tag(int node) const;
  bool isDict(int node) const { return node >= 0 && nodes[node].container == OutlineNode::Dict; }

  // A node's children, in order: for (int child : outline.children(node)).
  class Children
  {
  public:
    struct Iterator
    {
      const Outline* outline;
      int node;
      int operator*() const { return node; }
      Iterator& operator++()
      {
        node = outline->nodes[node].nextSibling;
        return *this;
      }
      bool operator!=(const Iterator& other) const { return node != other.node; }
    };
    Iterator begin() const { return { m_outline, m_first }; }
    Iterator end() const { return { m_outline, -1 }; }

  private:
    friend class Outline;
    Children(const Outline* outline, int first) : m_outline(outline), m_first(first) {}
    const Outline* m_outline;
    int m_first;
  };
  Children children(int node) const { return Children(this, nodes[node].firstChild); }

  // The tag path ("/ACPI/DSDT/Patches[0]/Find") as the findings write it.
  std::string path(int node) const;
  // The key whose <key> element holds the offset; -1 when none.
  int keyAt(uint32_t offset) const;
  // The scalar whose text holds the offset (its ends included); -1 when none.
  int scalarTextAt(uint32_t offset) const;
  // The innermost dictionary or array whose element holds the offset.
  int containerAt(uint32_t offset) const;

  // The dictionary holding the key whose text starts at keyOffset; -1 when
  // no key's text starts there.
  int dictionaryOf(uint32_t keyOffset) const;
  // Whether that dictionary has a key named name (ASCII case ignored), that
  // key itself included. A large dictionary's names are looked up by a hash
  // made when it is first asked about, so that one of many keys, many of
  // them misspelt, costs no more per question.
  bool hasKey(uint32_t keyOffset, std::string_view name) const;

private:
  std::string_view m_text;
  std::vector<int32_t> m_keys; // the key nodes, in the order of the text
  // For each large dictionary asked about: the hash of a folded name -> its key nodes.
  mutable std::unordered_map<int32_t, std::unordered_multimap<uint64_t, int32_t>> m_byName;
};

// An outline of a text made when it is first asked for: the hints and the
// fixes' decision ask of the same one, and a report without renames asks
// of none.
class LazyOutline
{
public:
  explicit LazyOutline(std::string_view text) : m_text(text) {}
  const Outline& get()
  {
    if (!m_built) m_outline.build(m_text);
    m_built = true;
    return m_outline;
  }

private:
  std::string_view m_text;
  Outline m_outline;
  bool m_built = false;
};
