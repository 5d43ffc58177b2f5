// The shape of a property list as an editor needs it while it is being
// typed: its keys, dictionaries and arrays with their places. Unlike the
// reader, which stops at the first broken markup, it goes on over anything it
// does not understand, so that hover, completion and the outline still work
// in a half-written file.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

struct OutlineNode
{
  static constexpr uint32_t none = UINT32_MAX;
  std::string name;             // the key's text; "[N]" for an array element; "" for the root
  int parent = -1;              // index in Outline::nodes; -1 for the root
  uint32_t keyBegin = none;     // the <key> element
  uint32_t keyEnd = none;
  uint32_t nameBegin = none;    // the key's text between <key> and </key>
  uint32_t nameEnd = none;
  std::string tag;              // the value's element: "dict", "array", "string", "true", ...; "" before one
  uint32_t valueBegin = none;   // the value's element, its end past the closing tag
  uint32_t valueEnd = none;     // none while it is not closed
  uint32_t textBegin = none;    // a scalar's text between its tags
  uint32_t textEnd = none;
  std::vector<int> children;    // dictionaries' entries and arrays' elements, in order
};

struct Outline
{
  std::vector<OutlineNode> nodes; // nodes[0], when there is one, is the top dictionary

  void build(const std::string& text);
  // The tag path ("/ACPI/DSDT/Patches[0]/Find") as the findings write it.
  std::string path(int node) const;
  // The key whose <key> element holds the offset; -1 when none.
  int keyAt(uint32_t offset) const;
  // The scalar whose text holds the offset (its ends included); -1 when none.
  int scalarTextAt(uint32_t offset) const;
  // The innermost dictionary or array whose element holds the offset.
  int containerAt(uint32_t offset) const;
};
