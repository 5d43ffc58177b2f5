// The tolerant outline of the markup: paths as the findings write them over
// a file being written; the keys of each dictionary as the hints and fixes
// ask for them; and shapes whose cost once grew faster than the text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Outline.h"

namespace {

// Markup in comments and CDATA passed over, an unclosed dictionary still
// holding what follows it.
TEST(Outline, PathsOfKeys)
{
  const std::string text = "<?xml version=\"1.0\"?>\n<plist><dict>\n"
                           "<!-- <key>Hidden</key> -->\n"
                           "<key>ACPI</key><dict><key>Patches</key><array>\n"
                           "  <dict><key>Find</key><data>AA==</data></dict>\n"
                           "  <dict/>\n"
                           "  <dict><key>Comment</key><string><![CDATA[<key>x</key>]]></string></dict>\n"
                           "</array></dict>\n"
                           "<key>Boot</key><dict><key>Timeout</key><integer>5</integer>\n"
                           "<key>Arguments</key><string>-v\n";
  Outline outline(text);
  std::vector<std::string> keys;
  for (size_t k = 0; k < outline.nodes.size(); ++k)
    if (outline.nodes[k].keyBegin != OutlineNode::none) keys.push_back(outline.path((int)k));
  const std::vector<std::string> want = { "/ACPI", "/ACPI/Patches", "/ACPI/Patches[0]/Find", "/ACPI/Patches[2]/Comment",
                                          "/Boot", "/Boot/Timeout", "/Boot/Arguments" };
  EXPECT_EQ(keys, want);
  // The value being typed ends with its line; the place after it is in /Boot.
  int arguments = outline.keyAt((uint32_t)text.find("Arguments"));
  ASSERT_GE(arguments, 0);
  EXPECT_EQ(outline.scalarTextAt((uint32_t)text.size() - 1), arguments);
  EXPECT_EQ(outline.path(outline.containerAt((uint32_t)text.size())), "/Boot");
  EXPECT_EQ(outline.path(outline.containerAt((uint32_t)text.find("<dict/>"))), "/ACPI/Patches");
  EXPECT_EQ(outline.tag(outline.containerAt((uint32_t)text.find("<dict/>"))), "array");
}

// hasKey: the dictionary of the key whose text starts at the offset has a
// key of that name, letter case ignored; a large dictionary through its hash.
TEST(Outline, KeysOfTheDictionaryOfAKey)
{
  std::string many = "<plist><dict><key>Boot</key><dict>";
  for (int i = 0; i < 100; ++i) many += "<key>K" + std::to_string(i) + "</key><true/>";
  many += "</dict></dict></plist>";
  struct
  {
    const char* name;
    std::string text;
    const char* key;  // the key asked about, by its text's first place
    const char* name2; // the name asked for
    bool has;
  } cases[] = {
    { "same dictionary", "<dict><key>Boot</key><dict><key>Timout</key><integer>1</integer><key>TimeOut</key><integer>2</integer></dict></dict>",
      "Timout", "timeout", true },
    { "itself", "<dict><key>Boot</key><dict><key>Timout</key><integer>1</integer></dict></dict>", "Timout", "TIMOUT", true },
    { "not a sibling's child", "<dict><key>Boot</key><dict><key>Timout</key><dict><key>Timeout</key><true/></dict></dict></dict>",
      "Timout", "Timeout", false },
    { "not a parent's key", "<dict><key>Timeout</key><true/><key>Boot</key><dict><key>Timout</key><true/></dict></dict>",
      "Timout", "Timeout", false },
    { "in a comment", "<dict><key>Boot</key><dict><key>Timout</key><true/><!-- <key>Timeout</key> --></dict></dict>",
      "Timout", "Timeout", false },
    { "after the dictionary's elements in an array",
      "<dict><key>A</key><array><dict><key>Timout</key><true/></dict><dict><key>Timeout</key><true/></dict></array></dict>",
      "Timout", "Timeout", false },
    // A declaration that is not closed by "?>" hides none of the keys after it.
    { "after a damaged declaration", "<?xml version=\"1.0\" encodin\n<dict><key>Boot</key><dict><key>Timout</key><true/><key>Timeout</key><true/></dict></dict>",
      "Timout", "Timeout", true },
    // A tag's name as the reader reads it: letters and digits after its
    // first byte, whatever follows them before the '>'.
    { "a byte after the list's name", "<plist\x04version=\"1.0\"><dict><key>Boot</key><dict><key>Timout</key><true/><key>Timeout</key><true/></dict></dict>",
      "Timout", "Timeout", true },
    { "a large dictionary, there", many, "K7", "k99", true },
    { "a large dictionary, not there", many, "K7", "K100", false },
  };
  for (const auto& c : cases) {
    Outline outline(c.text);
    uint32_t at = (uint32_t)c.text.find(std::string("<key>") + c.key + "</key>") + 5;
    EXPECT_GE(outline.dictionaryOf(at), 0) << c.name;
    EXPECT_EQ(outline.hasKey(at, c.name2), c.has) << c.name;
    EXPECT_EQ(outline.dictionaryOf(at + 1), -1) << c.name;
  }
}

// Shapes that once cost more than linear time or about a hundred times the
// text: keys on one line, dictionaries closed past deep arrays, tiny values.
TEST(Outline, CostsAFewTimesTheText)
{
  std::string oneLine = "<plist><dict><key>Boot</key><dict>";
  for (int i = 0; i < 32000; ++i) oneLine += "<key>Key" + std::to_string(i) + "</key><true/>";
  oneLine += "</dict></dict></plist>";
  // Each </dict> with no dictionary open under 100,000 arrays.
  std::string deep = "<plist>";
  for (int i = 0; i < 100000; ++i) deep += "<array>";
  for (int i = 0; i < 100000; ++i) deep += "</dict>";
  std::string tiny = "<plist><array>";
  for (int i = 0; i < 100000; ++i) tiny += "<true/>";
  for (const std::string* text : { &oneLine, &deep, &tiny }) {
    Outline outline(*text);
    EXPECT_LE(outline.nodes.size() * sizeof(OutlineNode), 8 * text->size());
  }
  Outline outline(oneLine);
  int last = outline.keyAt((uint32_t)oneLine.rfind("Key31999"));
  ASSERT_GE(last, 0);
  EXPECT_EQ(outline.path(last), "/Boot/Key31999");
  EXPECT_TRUE(outline.hasKey(outline.nodes[last].nameBegin, "key0"));
}

} // namespace
