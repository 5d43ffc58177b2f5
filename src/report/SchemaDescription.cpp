/*
 * Builds one description tree of the configuration, answers look-ups in it by path or by key name,
 * and prints it as JSON. The tree and the index over it are made on first use and then shared,
 * read-only, to the end of the process, so pointers into the tree stay valid. Path look-ups step
 * through the tree directly, while key-name look-ups use hash maps filled by a single walk. The
 * printer recurses between writeNode, writeItems and writeKeys. An element of kind "enclosing"
 * stands for its owner dictionary, which keeps both recursions finite.
 */
#include "SchemaDescription.h"

#include <stdio.h>
#include <string.h>

#include <unordered_map>

#include "AsciiCase.h"
#include "ConfigPlist.h"
#include "Report.h"
#include "Writers.h"

static XmlSchemaNode* describeConfig()
{
  XmlSchemaNode* node = new XmlSchemaNode;
  ConfigPlist* root = new ConfigPlist;
  root->describeSchema(node);
  // The node stays in use after this, so describeSchema must not leave pointers into root in it.
  delete root;
  return node;
}

const XmlSchemaNode& configSchema()
{
  // Made on first use (thread-safe), kept to the end of the process.
  static const XmlSchemaNode* schema = describeConfig();
  return *schema;
}

// The node itself if it is a dictionary, else a union's first dictionary alternative. A union
// inside a union is not looked into. NULL gives NULL, so schemaDictAt can pass on a failed look-up
// unchecked.
static const XmlSchemaNode* dictOf(const XmlSchemaNode* node)
{
  if (node == NULL) return NULL;
  if (strcmp(node->m_kind, "dict") == 0) return node;
  if (strcmp(node->m_kind, "union") == 0) {
    for (const auto& item : node->m_items)
      if (strcmp(item->m_kind, "dict") == 0) return item.get();
  }
  return NULL;
}

static const XmlSchemaNode* arrayOf(const XmlSchemaNode* node)
{
  if (node == NULL) return NULL;
  if (strcmp(node->m_kind, "array") == 0) return node;
  if (strcmp(node->m_kind, "union") == 0) {
    for (const auto& item : node->m_items)
      if (strcmp(item->m_kind, "array") == 0) return item.get();
  }
  return NULL;
}

const XmlSchemaNode* schemaNodeAt(const std::string& path)
{
  // An empty path skips the loop and names the root.
  const XmlSchemaNode* node = &configSchema();
  // The dictionaries passed, for the arrays whose elements are their owner.
  std::vector<const XmlSchemaNode*> dicts;
  size_t i = 0, n = path.size();
  while (i < n) {
    if (path[i] == '/') {
      const XmlSchemaNode* dict = dictOf(node);
      if (dict == NULL) return NULL;
      // The name ends at the next '/' or '[': in "/Modules[1]" with i at 0, end becomes 8 and the
      // name is the 7 bytes from 1.
      size_t end = i + 1;
      while (end < n && path[end] != '/' && path[end] != '[') ++end;
      const XmlSchemaNode* next = NULL;
      // The first key in table order wins, under its present or its old name.
      for (const XmlSchemaKey& key : dict->m_keys) {
        if (asciiEqualIgnoringCase(std::string_view(path.data() + i + 1, end - i - 1), key.m_name) ||
            (key.m_oldName != NULL && asciiEqualIgnoringCase(std::string_view(path.data() + i + 1, end - i - 1), key.m_oldName))) {
          next = key.m_value.get();
          break;
        }
      }
      if (next == NULL) return NULL;
      // Pushed after the match, so the back is the dictionary holding the key just followed, which
      // is the owner if that key's value is an array.
      dicts.push_back(dict);
      node = next;
      i = end;
    } else if (path[i] == '[') {
      const XmlSchemaNode* array = arrayOf(node);
      if (array == NULL || array->m_items.empty()) return NULL;
      // What stands between the brackets is not read: "[]", "[0]" and "[7]" lead to the same
      // element description.
      size_t end = path.find(']', i);
      if (end == std::string::npos) return NULL;
      node = array->m_items[0].get();
      // The element has the shape of the dictionary that holds the array. For "/A[0]/B", where A
      // is such an array in the root, "[0]" leads back to the root and B is looked up there.
      if (strcmp(node->m_kind, "enclosing") == 0) {
        if (dicts.empty()) return NULL;
        node = dicts.back();
      }
      i = end + 1;
    } else {
      // A step must start with '/' or '[', so "A/B" or "/A[0]B" names nothing.
      return NULL;
    }
  }
  return node;
}

const XmlSchemaNode* schemaDictAt(const std::string& path) { return dictOf(schemaNodeAt(path)); }

// Every node below node in table order, with its path; arrays' elements get
// "[]". An "enclosing" element is not walked again.
template<class Visit>
static void walk(const XmlSchemaNode& node, std::string& path, const char* keyName, Visit& visit)
{
  // The visitor sees a node before its children. All levels share the one path string, so a
  // visitor that wants to keep the path must copy it.
  visit(node, path, keyName);
  size_t length = path.size();
  if (strcmp(node.m_kind, "dict") == 0) {
    for (const XmlSchemaKey& key : node.m_keys) {
      path += '/';
      path += key.m_name;
      walk(*key.m_value, path, key.m_name, visit);
      path.resize(length);
    }
  } else if (strcmp(node.m_kind, "array") == 0) {
    path += "[]";
    // Elements keep the array's key name, as a union's alternatives do below, so a word list
    // inside an array is filed under the array's key.
    for (const auto& item : node.m_items) walk(*item, path, keyName, visit);
    path.resize(length);
  } else if (strcmp(node.m_kind, "union") == 0) {
    for (const auto& item : node.m_items) walk(*item, path, keyName, visit);
  }
}

namespace {

// The look-ups by key name, made in one walk: a file can have a hundred
// thousand unknown keys.
struct SchemaIndex
{
  // The three maps have keys folded by asciiFolded, so a look-up must fold its name too.
  std::unordered_map<std::string, std::vector<std::string>> m_dictsByKey;
  std::unordered_map<std::string, const char*> m_spellings;
  std::unordered_map<std::string, std::vector<const XmlSchemaNode*>> m_wordListsByKey;
};

SchemaIndex* indexSchema()
{
  SchemaIndex* index = new SchemaIndex;
  auto visit = [&](const XmlSchemaNode& node, const std::string& path, const char* keyName) {
    // A node reached through no key, such as the root, has no name to be filed under.
    if (node.m_wordCount > 0 && keyName != NULL) index->m_wordListsByKey[asciiFolded(keyName)].push_back(&node);
    if (strcmp(node.m_kind, "dict") != 0) return;
    for (const XmlSchemaKey& key : node.m_keys) {
      for (const char* name : { key.m_name, key.m_oldName }) {
        if (name == NULL) continue;
        std::string folded = asciiFolded(name);
        // emplace keeps an existing entry, so the first spelling in walk order stays, a key's
        // present name coming before its old one.
        index->m_spellings.emplace(folded, name);
        std::vector<std::string>& paths = index->m_dictsByKey[folded];
        // A union offering a dict twice, or both names of a key, would list it twice.
        if (paths.empty() || paths.back() != path) paths.push_back(path);
      }
    }
  };
  std::string path;
  walk(configSchema(), path, NULL, visit);
  return index;
}

const SchemaIndex& schemaIndex()
{
  static const SchemaIndex* index = indexSchema();
  return *index;
}

} // namespace

std::vector<std::string> schemaDictsWithKey(const std::string& name, std::string* spelling)
{
  const SchemaIndex& index = schemaIndex();
  std::string folded = asciiFolded(name);
  auto found = index.m_dictsByKey.find(folded);
  // An unknown name leaves *spelling untouched.
  if (found == index.m_dictsByKey.end()) return std::vector<std::string>();
  // at() finds an entry here, because indexSchema fills both maps for the same names.
  if (spelling != NULL) *spelling = index.m_spellings.at(folded);
  return found->second;
}

std::vector<const XmlSchemaNode*> schemaWordListsOfKey(const std::string& name)
{
  const auto& byKey = schemaIndex().m_wordListsByKey;
  auto found = byKey.find(asciiFolded(name));
  return found == byKey.end() ? std::vector<const XmlSchemaNode*>() : found->second;
}

static void indent(int depth, std::string& out)
{
  out += '\n';
  out.append((size_t)depth * 2, ' ');
}

static void writeNode(const XmlSchemaNode& node, int depth, std::string& out);

// member brings the comma, the key and the opening bracket, as in ",\"words\":["; the closing one
// is added here.
static void writeWords(const char* member, const char* const* words, size_t count, std::string& out)
{
  out += member;
  for (size_t i = 0; i < count; ++i) {
    if (i > 0) out += ',';
    writeJsonString(words[i], out);
  }
  out += ']';
}

static void writeIntegerRange(const XmlSchemaNode& node, std::string& out)
{
  // Room for the longest 64-bit limits, such as -9223372036854775808 with 20 characters and the
  // final zero.
  char number[32];
  snprintf(number, sizeof number, "%u", node.m_bits);
  out += ",\"bits\":";
  out += number;
  out += node.m_signed ? ",\"signed\":true" : ",\"signed\":false";
  // Each limit also as a string: a JSON reader with doubles for numbers
  // (JavaScript's) cannot hold 64-bit limits exactly.
  snprintf(number, sizeof number, "%lld", (long long)node.m_minimum);
  out += ",\"minimum\":";
  out += number;
  out += ",\"minimumText\":\"";
  out += number;
  out += '"';
  // Printed unsigned, since the maximum of an unsigned 64-bit integer, 18446744073709551615, does
  // not fit a long long.
  snprintf(number, sizeof number, "%llu", (unsigned long long)node.m_maximum);
  out += ",\"maximum\":";
  out += number;
  out += ",\"maximumText\":\"";
  out += number;
  out += '"';
}

// An array's element, a free-key dictionary's entry, or a list of a union's
// alternatives or a composite's members.
static void writeItems(const XmlSchemaNode& node, int depth, std::string& out)
{
  const char* items = strcmp(node.m_kind, "array") == 0         ? "element"
                      : strcmp(node.m_kind, "freeKeyDict") == 0 ? "entry"
                      : strcmp(node.m_kind, "union") == 0       ? "alternatives"
                      : strcmp(node.m_kind, "composite") == 0   ? "members"
                                                                : NULL;
  // Other kinds have no member for items. Leaving on an empty list also makes m_items[0] valid
  // below.
  if (items == NULL || node.m_items.empty()) return;
  // Alternatives and members are written as a JSON array; an element or entry is a single object,
  // made from the first item.
  bool list = strcmp(items, "alternatives") == 0 || strcmp(items, "members") == 0;
  out += ",\"";
  out += items;
  out += list ? "\":[" : "\":";
  for (size_t i = 0; i < (list ? node.m_items.size() : 1); ++i) {
    if (i > 0) out += ',';
    writeNode(*node.m_items[i], depth + 1, out);
  }
  if (list) out += ']';
}

static void writeKeys(const XmlSchemaNode& node, int depth, std::string& out)
{
  out += ",\"keys\":[";
  for (size_t i = 0; i < node.m_keys.size(); ++i) {
    const XmlSchemaKey& key = node.m_keys[i];
    if (i > 0) out += ',';
    // Line breaks inside the document come from keys alone. The root's keys get 2 spaces; those of
    // a dictionary that is an array's element under a root key get 6, as value and element each
    // add a level.
    indent(depth + 1, out);
    out += "{\"name\":";
    writeJsonString(key.m_name, out);
    if (key.m_oldName != NULL) {
      out += ",\"oldName\":";
      writeJsonString(key.m_oldName, out);
    }
    out += ",\"value\":";
    writeNode(*key.m_value, depth + 1, out);
    out += '}';
  }
  out += ']';
}

static void writeNode(const XmlSchemaNode& node, int depth, std::string& out)
{
  // "kind" comes first in every object, so each later member can begin with its own comma.
  out += "{\"kind\":";
  writeJsonString(node.m_kind, out);
  // The type is left out when it would just repeat the kind.
  if (!node.m_type.empty() && node.m_type != node.m_kind) {
    out += ",\"type\":";
    writeJsonString(node.m_type, out);
  }
  if (strcmp(node.m_kind, "integer") == 0) writeIntegerRange(node, out);
  if (strcmp(node.m_kind, "string") == 0) out += node.m_canBeEmpty ? ",\"canBeEmpty\":true" : ",\"canBeEmpty\":false";
  // One count serves both lists, so m_trueWords and m_falseWords must be equally long.
  if (node.m_booleanWordCount > 0) {
    writeWords(",\"trueWords\":[", node.m_trueWords, node.m_booleanWordCount, out);
    writeWords(",\"falseWords\":[", node.m_falseWords, node.m_booleanWordCount, out);
  }
  if (node.m_wordCount > 0) {
    writeWords(",\"words\":[", node.m_words, node.m_wordCount, out);
    out += ",\"match\":";
    out += node.m_wordsAnywhere ? "\"anywhere\"" : "\"whole\"";
    out += ",\"caseMatters\":false";
  }
  writeItems(node, depth, out);
  if (strcmp(node.m_kind, "dict") == 0) writeKeys(node, depth, out);
  out += '}';
}

void writeSchemaJson(std::string& out)
{
  out += "{\"tool\":\"ordalint\",\"version\":";
  writeJsonString(ordalintVersion(), out);
  out += ",\"root\":";
  // Depth 0 is the root's; the text is appended, and what out already holds stays.
  writeNode(configSchema(), 0, out);
  out += "}\n";
}
