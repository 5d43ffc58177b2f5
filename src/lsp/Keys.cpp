/*
 * Turns an outline entry into its schema node by path, and that node into the text and key lists
 * that hover and its like show. describeKey joins the parts: schemaOf finds the node,
 * describeValue words its type, wordsOf lists its words. Lookups that find nothing give NULL or an
 * empty list, and describeKey then says why the key is not known.
 */
#include "Keys.h"

#include <string.h>

#include "AsciiCase.h"
#include "SchemaDescription.h"

static bool is(const XmlSchemaNode& node, const char* kind) { return strcmp(node.m_kind, kind) == 0; }

const XmlSchemaNode* schemaOf(const Outline& outline, int node)
{
  const XmlSchemaNode* known = schemaNodeAt(outline.path(node));
  // An index of 0 or below has no parent to try, so the lookup ends here.
  if (known != NULL || node <= 0) return known;
  const XmlSchemaNode* parent = schemaNodeAt(outline.path(outline.nodes[node].parent));
  // An entry of a free-key dictionary may have any name, so its own path need not be in the
  // schema; the parent's first item describes it instead.
  if (parent != NULL && is(*parent, "freeKeyDict") && !parent->m_items.empty()) return parent->m_items[0].get();
  return NULL;
}

std::string describeValue(const XmlSchemaNode& node)
{
  if (is(node, "integer"))
    return "integer (" + node.m_type + ", " + std::to_string(node.m_minimum) + " to " +
           std::to_string(node.m_maximum) + ")";
  if (is(node, "boolean")) {
    std::string text = "boolean (<true/>, <false/> or a <string> of ";
    for (size_t i = 0; i < node.m_booleanWordCount; ++i) {
      text += node.m_trueWords[i];
      text += ", ";
    }
    // The true words each left a comma behind, so the false words follow directly and only their
    // last goes without one: two of each give "t0, t1, f0, f1".
    for (size_t i = 0; i < node.m_booleanWordCount; ++i) {
      text += node.m_falseWords[i];
      text += i + 1 < node.m_booleanWordCount ? ", " : "";
    }
    return text + ")";
  }
  if (is(node, "string")) return node.m_canBeEmpty ? "string" : "string (not empty)";
  if (is(node, "dict")) return "dictionary";
  if (is(node, "freeKeyDict")) return "dictionary of keys of any name";
  if (is(node, "array") || is(node, "enclosing")) {
    // An item of kind "enclosing" is not described further; the text stops at "array" instead of
    // recursing into it.
    if (node.m_items.empty() || is(*node.m_items[0], "enclosing")) return "array";
    return "array of " + describeValue(*node.m_items[0]);
  }
  if (is(node, "union")) {
    std::string text;
    for (size_t i = 0; i < node.m_items.size(); ++i) {
      // Three alternatives read "a, b or c": before the second 2 < 3 gives the comma, before the
      // third 3 < 3 fails and gives "or".
      if (i > 0) text += i + 1 < node.m_items.size() ? ", " : " or ";
      text += describeValue(*node.m_items[i]);
    }
    return text;
  }
  return node.m_type.empty() ? node.m_kind : node.m_type;
}

// Gathers the node's own words first, then those of a union's alternatives in order, recursing
// through nested unions. A word that two alternatives share is listed twice.
static void addWords(const XmlSchemaNode& node, std::vector<std::string>* words)
{
  for (size_t i = 0; i < node.m_wordCount; ++i) words->push_back(node.m_words[i]);
  if (is(node, "union"))
    for (const auto& item : node.m_items) addWords(*item, words);
}

std::vector<std::string> wordsOf(const XmlSchemaNode& node)
{
  std::vector<std::string> words;
  addWords(node, &words);
  return words;
}

static std::string quoted(const std::string& name, bool markdown)
{
  return markdown ? "`" + name + "`" : "'" + name + "'";
}

static std::string quotedList(const std::vector<std::string>& names, bool markdown)
{
  std::string text;
  for (size_t i = 0; i < names.size(); ++i) text += (i > 0 ? ", " : "") + quoted(names[i], markdown);
  return text;
}

std::string describeKey(const Outline& outline, int key, bool markdown)
{
  const OutlineNode& node = outline.nodes[key];
  const std::string name = outline.name(key);
  std::string parentPath = outline.path(node.parent);
  if (parentPath.empty()) parentPath = "/";
  std::string text = quoted(outline.path(key), markdown) + "\n\n";
  const XmlSchemaNode* schema = schemaOf(outline, key);
  // Tested before the schema, so that a '#' key in a free-key dictionary, where schemaOf finds a
  // node for any name, is still called a comment.
  if (!name.empty() && name[0] == '#') {
    text += "A comment: keys that begin with '#' are skipped.";
  } else if (schema != NULL) {
    text += "Type: " + describeValue(*schema) + "\n\n";
    std::vector<std::string> words = wordsOf(*schema);
    if (!words.empty()) text += "Words: " + quotedList(words, markdown) + "\n\n";
    // A parent index of 0 is left out, so a key directly under the root goes on to the "Unknown"
    // text.
    text += "A known key of " + quoted(parentPath, markdown) + ".";
  } else if (node.parent > 0 && schemaNodeAt(outline.path(node.parent)) == NULL) {
    text += "Not checked: its dictionary is not one of the schema's.";
  } else {
    text += "Unknown at this place: not a key of " + quoted(parentPath, markdown) + "; it is skipped.";
    std::vector<std::string> places = schemaDictsWithKey(name);
    if (!places.empty()) text += "\n\nIt is a key of " + quotedList(places, markdown) + ".";
  }
  return text;
}

// An entry's old name counts as the entry itself, so a key present under its old name is not
// reported missing.
static bool sameKey(const XmlSchemaKey& key, const std::string& name)
{
  return asciiEqualIgnoringCase(name, key.m_name) ||
         (key.m_oldName != NULL && asciiEqualIgnoringCase(name, key.m_oldName));
}

std::vector<const XmlSchemaKey*> missingKeys(const Outline& outline, int dict, int except)
{
  std::vector<const XmlSchemaKey*> missing;
  const XmlSchemaNode* schema = schemaNodeAt(outline.path(dict));
  if (schema == NULL || !is(*schema, "dict")) return missing;
  for (const XmlSchemaKey& entry : schema->m_keys) {
    bool present = false;
    for (int child : outline.children(dict))
      present = present || (child != except && sameKey(entry, outline.name(child)));
    // The pointer is into the schema's own table: the caller does not own it and must not free it.
    if (!present) missing.push_back(&entry);
  }
  return missing;
}
