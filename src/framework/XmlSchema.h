// What a schema value accepts, as data: each value describes itself from the
// same field tables and word lists its checks read, so the description cannot
// drift from what is checked.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <memory>
#include <string>
#include <vector>

struct XmlSchemaNode;

struct XmlSchemaKey
{
  const char* m_name;
  const char* m_oldName = NULL; // the other spelling the key is still read under
  std::unique_ptr<XmlSchemaNode> m_value;
};

struct XmlSchemaNode
{
  // "boolean", "string", "key", "data", "integer", "dict", "freeKeyDict",
  // "array", "union", "composite", or "enclosing" for an array whose elements
  // are the dictionary that holds the array.
  const char* m_kind = "";
  std::string m_type; // what the messages call it (getDescription)

  // integer
  unsigned m_bits = 0;
  bool m_signed = false;
  int64_t m_minimum = 0;
  uint64_t m_maximum = 0;

  // string
  bool m_canBeEmpty = false;

  // boolean: the texts of a <string> read as true and as false, ASCII case
  // ignored (the same count of each)
  const char* const* m_trueWords = NULL;
  const char* const* m_falseWords = NULL;
  size_t m_booleanWordCount = 0;

  // The words a string (or a union's string) must be, ASCII case ignored;
  // anywhere: a word found anywhere in the text is enough.
  const char* const* m_words = NULL;
  size_t m_wordCount = 0;
  bool m_wordsAnywhere = false;

  std::vector<XmlSchemaKey> m_keys;                     // dict, in table order
  std::vector<std::unique_ptr<XmlSchemaNode>> m_items; // union alternatives, composite members,
                                                        // the array's element, the free-key dict's entry

  XmlSchemaNode* addItem()
  {
    m_items.emplace_back(new XmlSchemaNode);
    return m_items.back().get();
  }
  XmlSchemaNode* addKey(const char* name, const char* oldName = NULL)
  {
    m_keys.emplace_back();
    m_keys.back().m_name = name;
    m_keys.back().m_oldName = oldName;
    m_keys.back().m_value.reset(new XmlSchemaNode);
    return m_keys.back().m_value.get();
  }
  template<size_t N>
  void setWords(const char* const (&words)[N], bool anywhere = false)
  {
    m_words = words;
    m_wordCount = N;
    m_wordsAnywhere = anywhere;
  }
};
