// What a read kept, as data: each value that counts as present describes
// itself (describeValue) from the typed value it holds, so that the
// configuration as read is never taken from the text.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

struct XmlValueEntry;

struct XmlValueNode
{
  // None: a value that has nothing to say of itself (no type of the
  // framework is one); the writers pass it over.
  enum class Kind : uint8_t { None, Boolean, Integer, String, Data, Dict, Array };
  Kind kind = Kind::None;
  bool boolean = false;
  bool negative = false;  // an integer below zero: its absolute value is magnitude
  uint64_t magnitude = 0;
  std::string bytes;      // a string's bytes as read, or the data's
  // Where its entry (a dictionary's key, an array's element) starts in the
  // text, plus one; 0 when the read recorded none.
  uint32_t at = 0;
  // A dictionary's entries: the schema's keys in the table's order under
  // their own spelling, free keys as the file wrote them, in its order.
  std::vector<XmlValueEntry> entries;
  std::vector<XmlValueNode> items; // an array's elements

  void setBoolean(bool value)
  {
    kind = Kind::Boolean;
    boolean = value;
  }
  void setInteger(bool isNegative, uint64_t absolute)
  {
    kind = Kind::Integer;
    negative = isNegative;
    magnitude = absolute;
  }
  void setBytes(Kind textKind, const void* data, size_t size)
  {
    kind = textKind;
    bytes.assign((const char*)data, size);
  }
  XmlValueNode* addEntry(std::string key);
  XmlValueNode* addItem()
  {
    items.emplace_back();
    return &items.back();
  }
};

struct XmlValueEntry
{
  std::string key;
  XmlValueNode value;
};

inline XmlValueNode* XmlValueNode::addEntry(std::string key)
{
  entries.push_back(XmlValueEntry{ std::move(key), XmlValueNode() });
  return &entries.back().value;
}
