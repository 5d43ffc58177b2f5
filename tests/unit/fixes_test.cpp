// Fixes through a real check: slips whose fix must be made, near misses whose
// must not, one table; then the rules that need a report made by hand (two
// edits on the same bytes) and the diff.
#include <gtest/gtest.h>
#include <string.h>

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

// A fix of one edit of text, made by hand.
Fix oneEdit(uint32_t begin, uint32_t end, const char* text)
{
  Fix fix;
  fix.edits.push_back(Edit{ begin, end, text });
  return fix;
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
    // The read stops after a key where a value should be: that key is the
    // refused value, not the entry, and its dictionary's next value is no
    // one's to fix.
    { "a key where a string should be", "<key>Boot</key><dict>\n<key>Arguments</key>\n<key>X</key><integer>1</integer>\n</dict>\n",
      NULL },
    // An integer written as a string, beyond the key's range: as an
    // <integer> it would be an error still.
    { "an integer beyond its range",
      "<key>Boot</key><dict>\n<key>XMPDetection</key><string>-9223372036854775809</string>\n</dict>\n", NULL },
    { "an integer within its range", "<key>Boot</key><dict>\n<key>Timeout</key>\n<real>5</real>\n</dict>\n",
      "<key>Boot</key><dict>\n<key>Timeout</key>\n<integer>5</integer>\n</dict>\n" },
    { "an integer beyond the key's width", "<key>Boot</key><dict>\n<key>Timeout</key>\n<real>99999999999999999999</real>\n</dict>\n",
      NULL },
  };
  for (const auto& c : cases) {
    std::string text = plist(c.body);
    std::string want = c.after != NULL ? plist(c.after) : text;
    EXPECT_EQ(fixed(text), want) << c.name;
  }
}

// The second check refuses fixes that add a finding at or before the point
// where the first read stopped, or where an edit wrote, and fixes after which
// the read stops earlier; what a fixed stop lets the read reach past it is
// new, and reported. The fixes: the text's sure ones, and one made by hand.
TEST(Fixes, TheSecondCheckSeesPastTheOldStop)
{
  struct
  {
    const char* name;
    const char* body;
    const char* replaced; // the bytes a fix made by hand replaces ("" for none)
    const char* by;
    size_t made; // of the fixes (the sure ones and the one by hand)
    const char* reached; // a finding of the fixed text's report past the old stop, or ""
  } cases[] = {
    { "new reach past the stop", "<key>Boot</key><dict>\n<key>Fast</key><integer>1</integer>\n<key>Timeuot2x</key><integer>5</integer>\n</dict>\n",
      "", "", 1, "Unknown key '/Boot/Timeuot2x:6'. Skipped." },
    { "a finding written past the stop", "<key>Boot</key><dict>\n<key>Fast</key><integer>1</integer>\n<key>Timeout</key><integer>5</integer>\n</dict>\n",
      "5</integer>", "x</integer>", 0, "" },
    { "a stop made earlier", "<key>Boot</key><dict>\n<key>NoEarlyProgress</key><true/>\n<key>Fast</key><integer>1</integer>\n</dict>\n",
      "<true/>", "<integer>1</integer>", 1, "" },
  };
  for (const auto& c : cases) {
    std::string text = plist(c.body);
    Report report = hinted(text);
    std::vector<Fix> fixes = sureFixes(report);
    if (*c.replaced != 0) {
      uint32_t at = (uint32_t)text.find(c.replaced);
      ASSERT_NE(at, (uint32_t)std::string::npos) << c.name;
      fixes.push_back(oneEdit(at, at + (uint32_t)strlen(c.replaced), c.by));
      std::stable_sort(fixes.begin(), fixes.end(), [](const Fix& a, const Fix& b) { return a.edits[0].begin < b.edits[0].begin; });
    }
    Assistance hints;
    hints.hints = true;
    FixResult result = fixText(text, report, fixes, CheckOptions(), hints);
    EXPECT_EQ(result.made, c.made) << c.name;
    if (*c.reached == 0) continue;
    bool found = false;
    for (const Finding& finding : result.after.findings) found |= finding.text() == c.reached;
    EXPECT_TRUE(found) << c.name;
  }
}

// What an insertion writes is where it stands in the edited text: the end
// of the file the declaration lets the read reach is past it, new reach.
TEST(Fixes, WhatAnInsertionWroteIsWhereItStands)
{
  const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
  EXPECT_EQ(fixed("<plist "), declaration + "<plist ");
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

// Two fixes on the same bytes: neither is sure; the rest are.
TEST(Fixes, OverlappingEditsAreNotSure)
{
  std::string text = plist("<key>Boot</key><dict>\n<key>Timeoutt</key><integer>5</integer>\n<key>Fsat</key><true/>\n</dict>\n");
  Report report = hinted(text);
  ASSERT_EQ(report.findings.size(), 2u);
  EXPECT_EQ(sureFixes(report).size(), 2u);
  // A second edit over the first key's last bytes (a finding made by hand).
  const Edit first = report.findings[0].fix()->edits[0];
  Finding overlapping;
  overlapping.setText("made by hand");
  overlapping.setFix(oneEdit(first.begin + 2, first.begin + 5, "xyz"));
  report.findings.push_back(overlapping);
  // A fix outside the text, or over a line feed, is not sure either.
  Finding outside = overlapping;
  outside.setFix(oneEdit((uint32_t)text.size() - 5, (uint32_t)text.size() + 5, "x"));
  Finding acrossLines = overlapping;
  acrossLines.setFix(oneEdit((uint32_t)text.find('\n') - 1, (uint32_t)text.find('\n') + 2, "x"));
  report.findings.push_back(outside);
  report.findings.push_back(acrossLines);
  decideApplicability(&report, text);
  std::vector<Fix> sure = sureFixes(report);
  ASSERT_EQ(sure.size(), 1u);
  EXPECT_EQ(sure[0].edits[0].text, "Fast");
  EXPECT_FALSE(report.findings[0].hasSureFix());
  EXPECT_TRUE(report.findings[1].hasSureFix());
  for (size_t i = 2; i < report.findings.size(); ++i) EXPECT_FALSE(report.findings[i].hasSureFix()) << i;
}

TEST(Fixes, UnifiedDiff)
{
  std::string text = "a\nb\nc\nd\ne\nf\ng\nh\ni\nj\nk\nl";
  std::vector<Fix> fixes = {
    oneEdit(2, 3, "B"),   // line 2
    oneEdit(8, 9, "E"),   // line 5: one hunk with line 2
    oneEdit(6, 7, "D"),   // line 4: a run with line 5
    oneEdit(22, 23, "L"), // line 12, last, no line feed
  };
  std::vector<Edit> edits = editsOf(fixes);
  EXPECT_EQ(applyEdits(text, edits), "a\nB\nc\nD\nE\nf\ng\nh\ni\nj\nk\nL");
  EXPECT_EQ(unifiedDiff("x.plist", text, applyEdits(text, edits)), "--- x.plist\n+++ x.plist\n"
                                                 "@@ -1,8 +1,8 @@\n a\n-b\n+B\n c\n-d\n-e\n+D\n+E\n f\n g\n h\n"
                                                 "@@ -9,4 +9,4 @@\n i\n j\n k\n-l\n\\ No newline at end of file\n+L\n"
                                                 "\\ No newline at end of file\n");
  EXPECT_EQ(unifiedDiff("x.plist", text, text), "");
  EXPECT_EQ(editedOffset(edits, 23), 23u);
}

} // namespace
