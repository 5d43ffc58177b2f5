// The hints of a report, the nearness rule they follow, and the keys of the
// text's dictionaries that they must not name.
#pragma once

#include <stddef.h>

#include <string>
#include <unordered_map>
#include <string_view>
#include <vector>

#include "Report.h"
#include "SchemaDescription.h"

// Fills the hints of the report's findings from the text that was checked.
void addHints(Report* report, const char* text, size_t size);

// Edit distance with adjacent transpositions, ASCII case ignored.
size_t hintDistance(const std::string& a, const std::string& b);

// The one candidate near enough to what was written (at most 2 edits and
// fewer than a third of its length), or NULL, also when two are equally near.
const char* nearestName(const std::string& written, const std::vector<const char*>& candidates);

// The keys of the text's dictionaries, found by one scan of its markup (the
// first call): what a dictionary already holds, so that neither a hint nor a
// fix names a key it has.
class DictionaryKeys
{
public:
  explicit DictionaryKeys(std::string_view text) : m_text(text) {}
  // Whether the dictionary holding the key whose text starts at keyOffset has
  // a key named name (ASCII case ignored), that key itself included; false
  // when no key's text starts there. A large dictionary's names are looked up
  // by a hash made when it is first asked about, so that one of many keys,
  // many of them misspelt, costs no more per question.
  bool hasKey(uint32_t keyOffset, std::string_view name);
  // The dictionary (an id) of the key whose text starts at offset; -1 when none.
  long dictionaryOf(uint32_t keyOffset);

private:
  void scan();
  static uint64_t nameHash(long dictionary, std::string_view name);
  struct Key
  {
    uint32_t offset;
    uint32_t length;
    long dictionary;
  };
  std::string_view m_text;
  bool m_scanned = false;
  std::vector<Key> m_keys;                    // in the order of the text
  std::vector<std::vector<uint32_t>> m_byDictionary; // indexes of m_keys
  // For each large dictionary asked about: nameHash -> index of m_keys.
  std::unordered_map<long, std::unordered_multimap<uint64_t, uint32_t>> m_byName;
};
