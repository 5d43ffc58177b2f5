// A value that is none of its list's words: the nearest word, or for a
// language the codes it may hold.
#include "HintText.h"
#include "Hints.h"

namespace hinting {

void hintWord(Source& source, Finding* finding)
{
  const XmlSchemaNode* node = NULL;
  std::string key = keyOf(source, *finding);
  if (!finding->path().empty()) {
    node = schemaNodeAt(std::string(finding->path()));
  } else {
    // The message names only a line: the key on it says which list it was.
    std::vector<const XmlSchemaNode*> lists = schemaWordListsOfKey(key);
    if (lists.size() != 1) return;
    node = lists[0];
  }
  if (node == NULL || node->m_wordCount == 0 || key.empty()) return;
  std::vector<const char*> words(node->m_words, node->m_words + node->m_wordCount);
  if (node->m_wordsAnywhere) {
    std::string list;
    for (const char* word : words) {
      if (!list.empty()) list += ", ";
      list += word;
    }
    finding->setHint("the accepted codes are " + list + ", anywhere in the value (as in " + words[0] + "_US)");
    return;
  }
  Element value;
  if (!valueOfEntry(source, *finding, &value) && !findValue(source, finding->line, key, &value)) return;
  if (value.name != "string" || value.empty) return;
  const char* near = nearestName(value.text, words);
  if (near == NULL) return;
  finding->setHint(std::string("did you mean \"") + near + "\"?");
  setFix(source, finding, value.textBegin, value.text.size(), near);
}

} // namespace hinting
