// Two configurations as read, compared by what they mean.
#include <string.h>

#include <algorithm>
#include <map>

#include "AsciiCase.h"
#include "Configuration.h"
#include "JsonText.h"
#include "Writers.h"

namespace {

using Kind = XmlValueNode::Kind;

bool sameValue(const XmlValueNode& a, const XmlValueNode& b);

// A dictionary's entries by key, each key's entries in their order.
std::vector<const XmlValueEntry*> byKey(const XmlValueNode& node)
{
  // The result points into node.entries, so it holds only while node lives and its entries stay
  // unchanged. Entries of kind None are left out, which makes a dictionary with such an entry
  // equal to one without it.
  std::vector<const XmlValueEntry*> entries;
  for (const XmlValueEntry& entry : node.entries)
    if (entry.value.kind != Kind::None) entries.push_back(&entry);
  // A stable sort keeps the entries of a repeated key in their written order, so sameValue
  // compares first with first: a=1, a=2 is not the same as a=2, a=1.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const XmlValueEntry* x, const XmlValueEntry* y) { return x->key < y->key; });
  return entries;
}

// Equality in depth, by content alone: the place a value was read from (at) is not compared, so a
// value that only moved to another line stays the same.
bool sameValue(const XmlValueNode& a, const XmlValueNode& b)
{
  // No conversion between kinds: the integer 1 and the boolean true differ, as do a string and
  // data holding equal bytes.
  if (a.kind != b.kind) return false;
  switch (a.kind) {
    case Kind::None: return true;
    case Kind::Boolean: return a.boolean == b.boolean;
    // The sign is held apart from the magnitude: 5 and -5 have equal magnitudes and differ by
    // negative alone.
    case Kind::Integer: return a.negative == b.negative && a.magnitude == b.magnitude;
    case Kind::String:
    case Kind::Data: return a.bytes == b.bytes;
    case Kind::Dict: {
      std::vector<const XmlValueEntry*> x = byKey(a), y = byKey(b);
      // This must come before the loop, which indexes y by the size of x.
      if (x.size() != y.size()) return false;
      for (size_t i = 0; i < x.size(); ++i)
        if (x[i]->key != y[i]->key || !sameValue(x[i]->value, y[i]->value)) return false;
      return true;
    }
    // Unlike in a dictionary, order counts here, and an item of kind None holds its position and
    // is compared like the others.
    case Kind::Array:
      if (a.items.size() != b.items.size()) return false;
      for (size_t i = 0; i < a.items.size(); ++i)
        if (!sameValue(a.items[i], b.items[i])) return false;
      return true;
  }
  return false;
}

// Walks two value trees side by side and appends each difference to m_out. values picks the way to
// compare a pair; dicts and arrays match up their entries and hand each matched pair with possible
// differences back to values, so the recursion goes as deep as the trees do.
class Comparer
{
public:
  explicit Comparer(ConfigurationComparison* out) : m_out(out) {}

  // Both paths are carried along because they can part: once an array's entries have shifted, the
  // same value may be at [3] in the old tree and [2] in the new one.
  void values(const std::string& oldPath, const XmlValueNode& a, const std::string& newPath, const XmlValueNode& b)
  {
    if (a.kind == Kind::Dict && b.kind == Kind::Dict) return dicts(oldPath, a, newPath, b);
    if (a.kind == Kind::Array && b.kind == Kind::Array) return arrays(oldPath, a, newPath, b);
    // Reached by scalars and by pairs of different kinds, so a dictionary replaced by an array is
    // one change, not a removal for each of its keys.
    if (!sameValue(a, b)) change(ConfigurationChange::Kind::Changed, oldPath, &a, newPath, &b);
  }

private:
  ConfigurationComparison* m_out;

  // A side the value is not in has an empty path and a null value. The values are kept as pointers
  // into the compared trees, which therefore have to outlive the comparison.
  void change(ConfigurationChange::Kind kind, const std::string& oldPath, const XmlValueNode* a,
              const std::string& newPath, const XmlValueNode* b)
  {
    ConfigurationChange c;
    c.kind = kind;
    c.oldPath = oldPath;
    c.newPath = newPath;
    c.oldValue = a;
    c.newValue = b;
    m_out->changes.push_back(std::move(c));
  }

  // By key, whatever the order: a key written twice (a free key can be) is
  // matched occurrence by occurrence.
  void dicts(const std::string& oldPath, const XmlValueNode& a, const std::string& newPath, const XmlValueNode& b)
  {
    // For each key, its positions in b, gathered from the last to the first so that back() is the
    // earliest one not yet taken and pop_back() uses it up. A key at 1 and 4 gives the list 4, 1,
    // and 1 is matched first.
    std::map<std::string, std::vector<size_t>> inNew;
    for (size_t j = b.entries.size(); j-- > 0;)
      if (b.entries[j].value.kind != Kind::None) inNew[b.entries[j].key].push_back(j);
    std::vector<bool> matched(b.entries.size(), false);
    for (const XmlValueEntry& entry : a.entries) {
      if (entry.value.kind == Kind::None) continue;
      auto found = inNew.find(entry.key);
      // The list is empty when the key occurs more often in a than in b: the occurrences left over
      // count as removed.
      if (found == inNew.end() || found->second.empty()) {
        change(ConfigurationChange::Kind::Removed, oldPath + "/" + entry.key, &entry.value, "", NULL);
        continue;
      }
      size_t j = found->second.back();
      found->second.pop_back();
      matched[j] = true;
      values(oldPath + "/" + entry.key, entry.value, newPath + "/" + entry.key, b.entries[j].value);
    }
    // What no entry of a took is new. These come after the removals and changes of this
    // dictionary, in the order of b.
    for (size_t j = 0; j < b.entries.size(); ++j)
      if (!matched[j] && b.entries[j].value.kind != Kind::None)
        change(ConfigurationChange::Kind::Added, "", NULL, newPath + "/" + b.entries[j].key, &b.entries[j].value);
  }

  // Aligned as a diff aligns lines: the longest common subsequence of the
  // entries by value, after their common start and end. The table of the
  // middle is kept to a few million cells; past that, the middle's entries
  // are paired in order.
  void arrays(const std::string& oldPath, const XmlValueNode& a, const std::string& newPath, const XmlValueNode& b)
  {
    const std::vector<XmlValueNode>& x = a.items;
    const std::vector<XmlValueNode>& y = b.items;
    // Equal entries at both ends need no table, so a small edit in a long array leaves only a
    // short middle to align.
    size_t start = 0;
    while (start < x.size() && start < y.size() && sameValue(x[start], y[start])) ++start;
    // Neither end goes below start, so no entry is counted in both the common start and the common
    // end. With A, A against A, start is 1 and endY is 1: the loop does not run, and the second A
    // is left as removed.
    size_t endX = x.size(), endY = y.size();
    while (endX > start && endY > start && sameValue(x[endX - 1], y[endY - 1])) --endX, --endY;
    size_t n = endX - start, m = endY - start;
    // The pairs (i, j) of equal entries aligned, in order, then a sentinel.
    std::vector<std::pair<size_t, size_t>> aligned;
    // The limit is 4194304 cells, so a middle of 2048 by 2048 entries is still aligned. Filling
    // the table costs one sameValue for each cell, and each cell takes four bytes.
    if (n > 0 && m > 0 && n * m <= ((size_t)1 << 22)) {
      // The extra row and column stay 0, the common length when one side has run out, so the cells
      // at i + 1 and j + 1 can be read without a bounds check.
      std::vector<uint32_t> length((n + 1) * (m + 1), 0);
      auto at = [&](size_t i, size_t j) -> uint32_t& { return length[i * (m + 1) + j]; };
      // Cell (i, j) is the length of the longest common subsequence of the middles from i and from
      // j on. It depends on cells further down and to the right, hence the filling from the end.
      // For A, B, C against B, C, D, cell (0, 0) becomes 2.
      for (size_t i = n; i-- > 0;)
        for (size_t j = m; j-- > 0;)
          at(i, j) = sameValue(x[start + i], y[start + j]) ? at(i + 1, j + 1) + 1 : std::max(at(i + 1, j), at(i, j + 1));
      // Follows the table forward to recover the pairs. Unequal entries skip the side whose rest
      // keeps the longer match, the old side on a tie. In A, B, C against B, C, D, A is skipped
      // and the pairs (1, 0) and (2, 1) are found.
      size_t i = 0, j = 0;
      while (i < n && j < m) {
        if (sameValue(x[start + i], y[start + j])) {
          aligned.emplace_back(start + i, start + j);
          ++i, ++j;
        } else if (at(i + 1, j) >= at(i, j + 1)) {
          ++i;
        } else {
          ++j;
        }
      }
    }
    // The sentinel makes the loop below handle the entries after the last aligned pair too. When
    // no table was made it is the only pair, so the whole middle is paired in order. It may lie
    // one past the last entry and is never used to read one.
    aligned.emplace_back(endX, endY);
    size_t i = start, j = start;
    for (const std::pair<size_t, size_t>& pair : aligned) {
      // The entries between two aligned ones: paired in order, the rest
      // removed or added.
      for (; i < pair.first && j < pair.second; ++i, ++j) values(item(oldPath, i), x[i], item(newPath, j), y[j]);
      for (; i < pair.first; ++i) change(ConfigurationChange::Kind::Removed, item(oldPath, i), &x[i], "", NULL);
      for (; j < pair.second; ++j) change(ConfigurationChange::Kind::Added, "", NULL, item(newPath, j), &y[j]);
      // Steps over the aligned pair itself, whose entries are equal and give no change.
      ++i, ++j;
    }
  }

  static std::string item(const std::string& path, size_t index) { return path + "[" + std::to_string(index) + "]"; }
};

// The unknown keys of one file whose path the other's do not have (ASCII
// case aside), each counted once per time it is written.
std::vector<const XmlSkippedKey*> onlyIn(const Report& one, const Report& other)
{
  // Points into one.skippedKeys, so that report must outlive the result.
  std::vector<const XmlSkippedKey*> only;
  // Marks the keys of other already paired off: a path written twice in one and once in other is
  // returned once.
  std::vector<bool> used(other.skippedKeys.size(), false);
  for (const XmlSkippedKey& key : one.skippedKeys) {
    if (key.comment) continue;
    bool found = false;
    for (size_t k = 0; k < other.skippedKeys.size() && !found; ++k) {
      const XmlSkippedKey& candidate = other.skippedKeys[k];
      if (used[k] || candidate.comment || !asciiEqualIgnoringCase(candidate.path, key.path)) continue;
      used[k] = true;
      found = true;
    }
    if (!found) only.push_back(&key);
  }
  return only;
}

// A node's at is its offset plus one, with 0 for no known place; a result of 0 likewise means no
// line.
int32_t lineOf(const Report& report, const XmlValueNode* node)
{
  return node == NULL || node->at == 0 ? 0 : report.pointAt(node->at - 1).line;
}

// A value in a line of text: a scalar as itself, a string quoted as JSON, a
// dictionary or an array by its size.
std::string brief(const XmlValueNode& node)
{
  std::string out;
  switch (node.kind) {
    case Kind::None: return "nothing";
    case Kind::Boolean: return node.boolean ? "true" : "false";
    case Kind::Integer: return (node.negative ? "-" : "") + std::to_string(node.magnitude);
    case Kind::String: jsonString(node.bytes, out); return out;
    case Kind::Data: return node.bytes.empty() ? "<data>" : "<data " + base64Encode(node.bytes) + ">";
    // Only a whole dictionary or array that was added, removed or replaced by another kind gets
    // here, since Comparer opens a pair of the same kind.
    case Kind::Dict:
      return "<dict of " + std::to_string(node.entries.size()) + (node.entries.size() == 1 ? " key>" : " keys>");
    case Kind::Array:
      return "<array of " + std::to_string(node.items.size()) + (node.items.size() == 1 ? " entry>" : " entries>");
  }
  return out;
}

// Gives (PATH:LINE), or (PATH) for a value without a known place. writeComparisonText relies on
// the closing parenthesis being the last character.
std::string where(const Report& report, const XmlValueNode* node)
{
  int32_t line = lineOf(report, node);
  return "(" + report.path + (line > 0 ? ":" + std::to_string(line) : "") + ")";
}

void dropsText(const Report& report, std::string& out)
{
  for (const Note& note : report.notes) {
    if (note.rule != NoteRule::DroppedValue) continue;
    out += "dropped in " + report.path + ": " + note.text + "\n";
  }
}

void onlyText(const Report& report, const std::vector<const XmlSkippedKey*>& keys, std::string& out)
{
  // A skipped key's at is the offset itself, without the one added to a node's, so it goes to
  // pointAt unchanged.
  for (const XmlSkippedKey* key : keys)
    out += "unknown key only in " + report.path + ": " + key->path + " (" + report.path + ":" +
           std::to_string(report.pointAt(key->at).line) + ")\n";
}

void fileJson(const Report& report, std::string& out)
{
  // The text before the value, opening brace included, is passed along with it; the caller closes
  // the object.
  jsonField("{\"path\":", report.path, out);
  out += ",\"readToEnd\":";
  out += report.readToEnd() ? "true" : "false";
  out += '}';
}

void dropsJson(const Report& report, std::string& out)
{
  out += '[';
  // Notes of other rules are passed over, so the index cannot tell whether a comma is due.
  bool first = true;
  for (const Note& note : report.notes) {
    if (note.rule != NoteRule::DroppedValue) continue;
    if (!first) out += ',';
    first = false;
    jsonField("{\"path\":", note.path, out);
    jsonField(",\"line\":", note.line, out);
    jsonField(",\"note\":", note.text, out);
    out += '}';
  }
  out += ']';
}

void onlyJson(const Report& report, const std::vector<const XmlSkippedKey*>& keys, std::string& out)
{
  out += '[';
  for (size_t i = 0; i < keys.size(); ++i) {
    if (i > 0) out += ',';
    jsonField("{\"path\":", keys[i]->path, out);
    jsonField(",\"line\":", report.pointAt(keys[i]->at).line, out);
    out += '}';
  }
  out += ']';
}

} // namespace

ConfigurationComparison compareConfigurations(const Report& older, const Report& newer)
{
  ConfigurationComparison comparison;
  // Stands in for a missing configuration as a dictionary without entries, so the keys of the
  // other side's dictionary all show up as added or removed.
  XmlValueNode none;
  none.kind = Kind::Dict;
  Comparer comparer(&comparison);
  comparer.values("", older.configuration != NULL ? *older.configuration : none, "",
                  newer.configuration != NULL ? *newer.configuration : none);
  comparison.onlyOld = onlyIn(older, newer);
  comparison.onlyNew = onlyIn(newer, older);
  return comparison;
}

void writeComparisonText(const Report& older, const Report& newer, const ConfigurationComparison& comparison,
                         std::string& out)
{
  for (const ConfigurationChange& c : comparison.changes) {
    switch (c.kind) {
      case ConfigurationChange::Kind::Added:
        out += "added " + c.newPath + ": " + brief(*c.newValue) + " " + where(newer, c.newValue) + "\n";
        break;
      case ConfigurationChange::Kind::Removed:
        out += "removed " + c.oldPath + ": " + brief(*c.oldValue) + " " + where(older, c.oldValue) + "\n";
        break;
      case ConfigurationChange::Kind::Changed: {
        // The old path is inserted before the closing parenthesis: (old.plist:12) becomes
        // (old.plist:12, /Items[3]).
        std::string was = where(older, c.oldValue);
        // An array's entry that moved: where it was, too.
        if (c.oldPath != c.newPath) was.insert(was.size() - 1, ", " + c.oldPath);
        out += "changed " + c.newPath + ": " + brief(*c.oldValue) + " " + was + " -> " + brief(*c.newValue) + " " +
               where(newer, c.newValue) + "\n";
        break;
      }
    }
  }
  // Dropped values are told but are not differences: they can be listed above a line that calls
  // the two configurations the same.
  dropsText(older, out);
  dropsText(newer, out);
  onlyText(older, comparison.onlyOld, out);
  onlyText(newer, comparison.onlyNew, out);
  if (comparison.same()) {
    out += older.path + " and " + newer.path + " are the same configuration\n";
    return;
  }
  // Adds up the same three lists that same() tests, so it is at least 1 here.
  size_t differences = comparison.changes.size() + comparison.onlyOld.size() + comparison.onlyNew.size();
  out += older.path + " and " + newer.path + " differ: " + std::to_string(differences) +
         (differences == 1 ? " difference\n" : " differences\n");
}

void writeComparisonJson(const Report& older, const Report& newer, const ConfigurationComparison& comparison,
                         std::string& out)
{
  out += "{\"old\":";
  fileJson(older, out);
  out += ",\"new\":";
  fileJson(newer, out);
  out += ",\"same\":";
  out += comparison.same() ? "true" : "false";
  out += ",\n\"changes\":[";
  for (size_t i = 0; i < comparison.changes.size(); ++i) {
    const ConfigurationChange& c = comparison.changes[i];
    out += i > 0 ? ",\n  " : "\n  ";
    out += "{\"change\":\"";
    out += c.kind == ConfigurationChange::Kind::Added ? "added" : c.kind == ConfigurationChange::Kind::Removed ? "removed" : "changed";
    out += '"';
    // The null side decides which fields appear: an added value has no old fields, a removed one
    // no new fields, a changed one has both. Each value is written with its own report, from whose
    // text its line is found.
    if (c.oldValue != NULL) {
      jsonField(",\"oldPath\":", c.oldPath, out);
      out += ",\"old\":";
      writeValueJson(older, *c.oldValue, out);
    }
    if (c.newValue != NULL) {
      jsonField(",\"newPath\":", c.newPath, out);
      out += ",\"new\":";
      writeValueJson(newer, *c.newValue, out);
    }
    out += '}';
  }
  out += "],\n\"dropped\":{\"old\":";
  dropsJson(older, out);
  out += ",\"new\":";
  dropsJson(newer, out);
  out += "},\n\"unknownOnlyInOld\":";
  onlyJson(older, comparison.onlyOld, out);
  out += ",\"unknownOnlyInNew\":";
  onlyJson(newer, comparison.onlyNew, out);
  out += "}\n";
}

CheckOptions configurationCheck()
{
  CheckOptions check;
  // Makes the check keep the value tree and the skipped keys, and turn dropped values into notes,
  // which the comparison lists.
  check.effective = true;
  check.findPlaces = true;
  return check;
}

bool configurationReadWhole(const Report& report, std::string& err)
{
  if (report.readToEnd()) return true;
  if (report.refused()) {
    writeEachRefusal(report, err);
  } else {
    // Only markup findings are copied, as they tell why the read stopped; other findings do not
    // bear on whether it is whole.
    for (const Finding& finding : report.findings)
      if (finding.kind == FindingKind::Markup) err += report.path + ": Error: " + std::string(messageOf(finding.text())) + "\n";
    err += "ordalint-each: " + report.path + ": the read stopped: the configuration holds only what was read before\n";
  }
  return false;
}

int writeComparison(const Report& older, const Report& newer, bool json, std::string& out, std::string& err)
{
  // Both are called before either result is tested, so err covers both files when neither is
  // whole.
  bool oldWhole = configurationReadWhole(older, err), newWhole = configurationReadWhole(newer, err);
  if (!oldWhole || !newWhole) return 2;
  ConfigurationComparison comparison = compareConfigurations(older, newer);
  if (json) writeComparisonJson(older, newer, comparison, out);
  else writeComparisonText(older, newer, comparison, out);
  return comparison.same() ? 0 : 1;
}
