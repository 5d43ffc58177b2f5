// The framework's notes held against a plain account of the same files: on
// generated configurations that follow the schema's own description (keys in
// any letter case and under old names, values right and wrong, empty texts,
// missing keys, unknown keys, comments, keys written twice), every value the
// check keeps has no note, and every value it does not keep, inside one it
// keeps, has a note of its own over its bytes. The generator writes each
// entry and knows where it is; what the check kept is its configuration as
// read. Notes and the configuration as read change no finding; the
// configuration as a plist checks again to the same configuration, with no
// finding but the ATI rule's warnings, and compares as the same.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "ConfigPlist.h"
#include "Configuration.h"
#include "Report.h"
#include "Writers.h"
#include "XmlSchema.h"

namespace {

struct Entry
{
  uint32_t start, end;
  int parent;             // index of the entry that holds it; -1: a section
  bool replaced = false;  // its key is written again after it in its dictionary
};

class Generator
{
public:
  explicit Generator(uint32_t seed) : m_rng(seed) {}

  std::string text;
  std::vector<Entry> entries;

  void configuration(const XmlSchemaNode& root)
  {
    text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n";
    dict(root, 0, -1, &root);
    text += "\n</plist>\n";
  }

private:
  std::mt19937 m_rng;

  bool chance(unsigned percent) { return m_rng() % 100 < percent; }
  template <class T> const T& pick(const std::vector<T>& v) { return v[m_rng() % v.size()]; }

  std::string spelled(const char* name)
  {
    std::string key = name;
    if (chance(15))
      for (char& c : key)
        if (chance(50) && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) c ^= 0x20;
    return key;
  }

  // An entry: its key, then its value, placed.
  void entry(const std::string& key, const XmlSchemaNode* value, int depth, int parent, const XmlSchemaNode* enclosing,
             std::vector<std::pair<std::string, size_t>>* written, const std::string& canonical)
  {
    size_t index = entries.size();
    entries.push_back(Entry{ (uint32_t)text.size(), 0, parent });
    text += "<key>" + key + "</key>\n";
    if (value != NULL) element(*value, depth, (int)index, enclosing);
    else text += chance(50) ? "<string>x</string>" : "<dict>\n<key>a</key>\n<true/>\n</dict>";
    entries[index].end = (uint32_t)text.size();
    text += "\n";
    if (written != NULL && !canonical.empty()) {
      for (auto& w : *written)
        if (w.first == canonical) entries[w.second].replaced = true;
      written->emplace_back(canonical, index);
    }
  }

  void dict(const XmlSchemaNode& node, int depth, int parent, const XmlSchemaNode* enclosing)
  {
    text += "<dict>\n";
    std::vector<std::pair<std::string, size_t>> written;
    unsigned share = depth <= 1 ? 60 : 35;
    for (const XmlSchemaKey& key : node.m_keys) {
      int times = chance(share) ? (chance(5) ? 2 : 1) : 0;
      for (int t = 0; t < times; ++t) {
        const char* name = key.m_oldName != NULL && chance(30) ? key.m_oldName : key.m_name;
        entry(spelled(name), key.m_value.get(), depth + 1, parent, &node, &written, key.m_name);
      }
      if (chance(3)) entry("Unknown" + std::to_string(m_rng() % 3), NULL, depth + 1, parent, &node, NULL, "");
      if (chance(3)) entry("#comment", NULL, depth + 1, parent, &node, NULL, "");
    }
    (void)enclosing;
    text += "</dict>";
  }

  void element(const XmlSchemaNode& node, int depth, int self, const XmlSchemaNode* enclosing)
  {
    std::string kind = node.m_kind;
    if (kind == "union") return element(*pick(node.m_items), depth, self, enclosing);
    if (kind == "dict") {
      if (depth > 6) {
        text += "<dict>\n</dict>";
        return;
      }
      return dict(node, depth, self, &node);
    }
    if (kind == "freeKeyDict") {
      text += "<dict>\n";
      const XmlSchemaNode& pair = *node.m_items[0];
      static const std::vector<std::string> keys = { "PciRoot(0x0)/Pci(0x2,0x0)", "AAPL,ig-platform-id", "_SB.PCI0",
                                                     "", "k" };
      for (unsigned n = depth > 6 ? 0 : m_rng() % 3; n > 0; --n)
        entry(pick(keys), pair.m_items[1].get(), depth + 1, self, enclosing, NULL, "");
      text += "</dict>";
      return;
    }
    if (kind == "array") {
      const XmlSchemaNode* item = node.m_items[0].get();
      if (std::string(item->m_kind) == "enclosing") item = enclosing;
      text += "<array>\n";
      for (unsigned n = depth > 5 ? 0 : m_rng() % 4; n > 0; --n) {
        size_t index = entries.size();
        entries.push_back(Entry{ (uint32_t)text.size(), 0, self });
        element(*item, depth + 1, (int)index, enclosing);
        entries[index].end = (uint32_t)text.size();
        text += "\n";
      }
      text += "</array>";
      return;
    }
    if (kind == "boolean") {
      static const std::vector<std::string> booleans = { "<true/>", "<false/>", "<string>Yes</string>",
                                                         "<string>no</string>", "<string>maybe</string>" };
      text += pick(booleans);
      return;
    }
    if (kind == "integer") {
      unsigned r = m_rng() % 10;
      if (r == 0 && node.m_maximum < UINT64_MAX) text += "<integer>" + std::to_string(node.m_maximum + 1) + "</integer>";
      else if (r == 1) text += "<integer>abc</integer>";
      else if (r == 2) text += "<string>7</string>";
      else if (r == 3) text += "<integer>0x1F</integer>";
      else if (r == 4 && node.m_signed) text += "<integer>-0</integer>";
      else text += "<integer>" + std::to_string(m_rng() % (node.m_maximum < 1000 ? node.m_maximum + 1 : 1000)) + "</integer>";
      return;
    }
    if (kind == "string") {
      unsigned r = m_rng() % 10;
      if (r == 0) text += "<string></string>";
      else if (node.m_wordCount > 0 && r < 7) text += std::string("<string>") + node.m_words[m_rng() % node.m_wordCount] + "</string>";
      else if (r < 8) text += "<string>Nope</string>";
      else text += "<string>some value</string>";
      return;
    }
    if (kind == "data") {
      unsigned r = m_rng() % 4;
      if (r == 0) text += "<data></data>";
      else if (r == 1) text += "<string>abc</string>";
      else text += "<data>" + std::string(4 * (m_rng() % 50), 'A') + "</data>";
      return;
    }
    text += "<string>v</string>";
  }
};

void collectPlaces(const XmlValueNode& node, std::set<uint32_t>* at)
{
  if (node.at != 0) at->insert(node.at - 1);
  for (const XmlValueEntry& entry : node.entries) collectPlaces(entry.value, at);
  for (const XmlValueNode& item : node.items) collectPlaces(item, at);
}

std::string findingsOf(const Report& report)
{
  std::string out;
  writeText(report, out);
  return out;
}

std::string notesOf(const Report& report)
{
  std::string out;
  for (const Note& note : report.notes) out += note.text + "@" + std::to_string(note.begin) + "\n";
  return out;
}

TEST(NotesReferenceTest, EveryDropNotedNoKeptValue)
{
  XmlSchemaNode schema;
  {
    ConfigPlist root;
    root.describeSchema(&schema);
  }
  size_t files = 0, stopped = 0, dropped = 0, kept = 0, roundTrips = 0;
  for (uint32_t seed = 1; seed <= 10000; ++seed) {
    Generator gen(seed);
    gen.configuration(schema);
    const std::string& text = gen.text;
    std::string name = "seed " + std::to_string(seed);

    Report plain = checkConfig(text.c_str(), text.size(), "f");
    CheckOptions notesOnly;
    notesOnly.notes = true;
    Report noted = checkConfig(text.c_str(), text.size(), "f", notesOnly);
    CheckOptions asRead;
    asRead.effective = true;
    Report effective = checkConfig(text.c_str(), text.size(), "f", asRead);
    ASSERT_EQ(findingsOf(plain), findingsOf(noted)) << name;
    ASSERT_EQ(findingsOf(plain), findingsOf(effective)) << name;
    ASSERT_EQ(notesOf(noted), notesOf(effective)) << name;
    ++files;
    // Where markup stops the read (a union of a dictionary does not read a
    // text it cannot take), one note says what it left.
    if (!effective.readToEnd()) {
      ++stopped;
      size_t unread = 0;
      for (const Note& note : noted.notes) unread += note.rule == NoteRule::UnreadSections;
      ASSERT_EQ(unread, 1u) << name;
      continue;
    }

    std::set<uint32_t> keptAt;
    collectPlaces(*effective.configuration, &keptAt);
    std::set<uint32_t> notedAt;
    for (const Note& note : noted.notes) {
      notedAt.insert(note.begin);
      ASSERT_EQ(keptAt.count(note.begin), 0u) << name << ": a note of a value kept: " << note.text;
    }
    std::vector<bool> entryKept(gen.entries.size());
    for (size_t i = 0; i < gen.entries.size(); ++i) {
      const Entry& e = gen.entries[i];
      entryKept[i] = keptAt.count(e.start) > 0;
      bool parentKept = e.parent < 0 || entryKept[(size_t)e.parent];
      if (!parentKept) {
        ASSERT_FALSE(entryKept[i]) << name << ": kept inside a value dropped, at " << e.start << "\n"
                                   << text.substr(gen.entries[(size_t)e.parent].start, 400) << "\n" << notesOf(noted);
        continue;
      }
      // An unknown key, a comment: skipped, neither kept nor noted.
      bool skipped = false;
      for (const XmlSkippedKey& key : effective.skippedKeys) skipped |= key.at == e.start;
      if (skipped) {
        ASSERT_FALSE(entryKept[i] || notedAt.count(e.start) > 0) << name << ": skipped key kept or noted at " << e.start;
        continue;
      }
      if (e.replaced) {
        ASSERT_FALSE(entryKept[i]) << name << ": a value written again is kept at " << e.start;
        continue;
      }
      ASSERT_NE(entryKept[i], notedAt.count(e.start) > 0)
        << name << ": the value at " << e.start << " is " << (entryKept[i] ? "kept and noted" : "neither kept nor noted")
        << "\n" << text.substr(e.start, e.end - e.start) << "\n" << notesOf(noted);
      if (!entryKept[i]) {
        ++dropped;
        for (const Note& note : noted.notes) {
          if (note.begin == e.start) {
            ASSERT_EQ(note.end, e.end) << name << ": " << note.text;
          }
        }
      } else {
        ++kept;
      }
    }

    // The configuration as a plist: read again, the same configuration,
    // and no finding but the ATI rule's warnings.
    std::string again;
    writeConfigurationPlist(effective, again);
    Report reread = checkConfig(again.c_str(), again.size(), "g", asRead);
    for (const Finding& finding : reread.findings)
      ASSERT_EQ(finding.rule().substr(0, 4), "ati-") << name << ": " << finding.text();
    std::string twice;
    writeConfigurationPlist(reread, twice);
    ASSERT_EQ(again, twice) << name;
    ASSERT_TRUE(compareConfigurations(effective, reread).changes.empty()) << name;
    ++roundTrips;
  }
  EXPECT_EQ(files, 10000u);
  // The generator reaches both sides.
  EXPECT_GT(dropped, 10000u);
  EXPECT_GT(kept, 100000u);
  EXPECT_EQ(roundTrips, files - stopped);
  EXPECT_GT(roundTrips, 5000u);
}

} // namespace
