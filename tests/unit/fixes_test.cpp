// Fixes through a real check: slips whose fix must be made, near misses whose
// must not, one table; then the rules that need a report made by hand (two
// edits on the same bytes) and the diff.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "Fixes.h"
#include "AssistedCheck.h"
#include "Report.h"

namespace {

std::string plist(const std::string& body)
{
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n" + body + "</dict>\n</plist>\n";
}

Report hinted(const std::string& text)
{
  Assistance options;
  options.hints = true;
  return checkConfig(text.c_str(), text.size(), "config.plist", CheckOptions(), options);
}

std::string fixed(const std::string& text, size_t* refused = NULL)
{
  Report report = hinted(text);
  FixResult result = fixAll(text, report, CheckOptions(), Assistance());
  if (refused != NULL) *refused = result.refused;
  return result.text;
}

TEST(Fixes, SlipsAndNearMisses)
{
  struct
  {
    const char* name;
    const char* body;
    const char* after; // the body once fixed; NULL: as it was
  } cases[] = {
    { "misspelt key", "<key>Boot</key><dict>\n<key>Timeoutt</key><integer>5</integer>\n</dict>\n",
      "<key>Boot</key><dict>\n<key>Timeout</key><integer>5</integer>\n</dict>\n" },
    { "word", "<key>GUI</key><dict>\n<key>EmbeddedThemeType</key>\n\t<string>Drak</string>\n</dict>\n",
      "<key>GUI</key><dict>\n<key>EmbeddedThemeType</key>\n\t<string>Dark</string>\n</dict>\n" },
    { "element where the read stopped", "<key>Boot</key><dict>\r\n<key>Fast</key>\r\n<integer>1</integer>\r\n</dict>\r\n",
      "<key>Boot</key><dict>\r\n<key>Fast</key>\r\n<true/>\r\n</dict>\r\n" },
    { "several at once", "<key>Boot</key><dict>\n<key>Arguments</key><true/>\n<key>Timeoutt</key><integer>5</integer>\n</dict>\n",
      "<key>Boot</key><dict>\n<key>Arguments</key><string>true</string>\n<key>Timeout</key><integer>5</integer>\n</dict>\n" },
    { "the key is there already", "<key>Boot</key><dict>\n<key>Timout</key><integer>5</integer>\n<key>TimeOut</key><integer>3</integer>\n</dict>\n",
      NULL },
    { "two keys renamed to one", "<key>Boot</key><dict>\n<key>Timeoutt</key><integer>5</integer>\n<key>Timeouts</key><integer>3</integer>\n</dict>\n",
      NULL },
    { "the same name in two dictionaries",
      "<key>Boot</key><dict>\n<key>Timeoutt</key><integer>5</integer>\n</dict>\n<key>SMBIOS</key><dict>\n<key>BiosVendr</key><string>x</string>\n</dict>\n",
      "<key>Boot</key><dict>\n<key>Timeout</key><integer>5</integer>\n</dict>\n<key>SMBIOS</key><dict>\n<key>BiosVendor</key><string>x</string>\n</dict>\n" },
    { "a tie", "<key>ACPI</key><dict><key>SSDT</key><dict>\n<key>MixMultiplier</key><integer>1</integer></dict></dict>\n", NULL },
    { "a far word", "<key>GUI</key><dict>\n<key>EmbeddedThemeType</key><string>Purple</string>\n</dict>\n", NULL },
    { "a value the renamed key refuses", "<key>Boot</key><dict>\n<key>Timeoutt</key><integer>99999999999</integer>\n</dict>\n",
      NULL },
    { "no sure element", "<key>Boot</key><dict>\n<key>Fast</key>\n<data>AQ==</data>\n</dict>\n", NULL },
  };
  for (const auto& c : cases) {
    std::string text = plist(c.body);
    std::string want = c.after != NULL ? plist(c.after) : text;
    EXPECT_EQ(fixed(text), want) << c.name;
  }
}

// Each edit alone, then those that add nothing together: a fix that reveals a
// finding of its own is left out, the others made.
TEST(Fixes, EditsThatAddFindingsAreLeftOut)
{
  std::string text = plist("<key>Boot</key><dict>\n<key>Timeoutt</key><integer>99999999999</integer>\n"
                           "<key>Arguments</key><true/>\n</dict>\n");
  size_t refused = 0;
  std::string after = fixed(text, &refused);
  EXPECT_EQ(refused, 1u);
  EXPECT_EQ(after, plist("<key>Boot</key><dict>\n<key>Timeoutt</key><integer>99999999999</integer>\n"
                         "<key>Arguments</key><string>true</string>\n</dict>\n"));
}

// Two fixes on the same bytes: neither is made; the rest are.
TEST(Fixes, OverlappingEditsAreLeftOut)
{
  std::string text = plist("<key>Boot</key><dict>\n<key>Timeoutt</key><integer>5</integer>\n<key>Fsat</key><true/>\n</dict>\n");
  Report report = hinted(text);
  ASSERT_EQ(report.findings.size(), 2u);
  EXPECT_EQ(sureEdits(report, text).size(), 2u);
  // A second edit over the first key's last bytes (a finding made by hand).
  const Finding first = report.findings[0];
  Finding overlapping;
  overlapping.setText("made by hand");
  overlapping.setFix(first.fixLine(), first.fixColumn() + 2, 3, "xyz", first.fixOffset() + 2);
  report.findings.push_back(overlapping);
  std::vector<TextEdit> edits = sureEdits(report, text);
  ASSERT_EQ(edits.size(), 1u);
  EXPECT_EQ(edits[0].replacement, "Fast");
  // A fix outside the text, or over a line feed, is none.
  Finding outside = overlapping;
  outside.setFix(1, 1, 10, "x", (uint32_t)text.size() - 5);
  Finding acrossLines = overlapping;
  acrossLines.setFix(1, 1, 3, "x", (uint32_t)text.find('\n') - 1);
  report.findings.push_back(outside);
  report.findings.push_back(acrossLines);
  EXPECT_EQ(sureEdits(report, text).size(), 1u);
  TextEdit edit;
  EXPECT_TRUE(sureEditOf(report, text, 1, &edit));
  EXPECT_EQ(edit.replacement, "Fast");
  EXPECT_FALSE(sureEditOf(report, text, 0, &edit));
}

TEST(Fixes, UnifiedDiff)
{
  std::string text = "a\nb\nc\nd\ne\nf\ng\nh\ni\nj\nk\nl";
  std::vector<TextEdit> edits(4);
  edits[0].begin = 2, edits[0].end = 3, edits[0].replacement = "B";   // line 2
  edits[1].begin = 8, edits[1].end = 9, edits[1].replacement = "E";   // line 5: one hunk with line 2
  edits[2].begin = 6, edits[2].end = 7, edits[2].replacement = "D";   // line 4: a run with line 5
  edits[3].begin = 22, edits[3].end = 23, edits[3].replacement = "L"; // line 12, last, no line feed
  std::sort(edits.begin(), edits.end(), [](const TextEdit& a, const TextEdit& b) { return a.begin < b.begin; });
  EXPECT_EQ(applyEdits(text, edits), "a\nB\nc\nD\nE\nf\ng\nh\ni\nj\nk\nL");
  EXPECT_EQ(unifiedDiff("x.plist", text, applyEdits(text, edits)), "--- x.plist\n+++ x.plist\n"
                                                 "@@ -1,8 +1,8 @@\n a\n-b\n+B\n c\n-d\n-e\n+D\n+E\n f\n g\n h\n"
                                                 "@@ -9,4 +9,4 @@\n i\n j\n k\n-l\n\\ No newline at end of file\n+L\n"
                                                 "\\ No newline at end of file\n");
  EXPECT_EQ(unifiedDiff("x.plist", text, text), "");
  EXPECT_EQ(editedOffset(edits, 23), 23u);
}

} // namespace
