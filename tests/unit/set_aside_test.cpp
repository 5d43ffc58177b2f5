// Setting findings aside: the patterns of tag paths, one table; findings
// dropped and counted through a real check; the settings file's faults.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "ConfigFile.h"
#include "Report.h"
#include "SetAside.h"

namespace {

// The rows fix the matching rules: a pattern must cover the whole path, letters compare without
// case, '*' takes exactly one component and '**' takes none or more. A component with no index
// also matches an indexed one, while an index given in the pattern must be the same: "Patches"
// fits "Patches[3]", "Patches[2]" does not.
TEST(SetAside, KeyPatterns)
{
  struct
  {
    const char* pattern;
    const char* path;
    bool matches;
  } cases[] = {
    { "/ACPI/DSDT/Foo", "/ACPI/DSDT/Foo", true },
    { "/acpi/dsdt/foo", "/ACPI/DSDT/Foo", true },
    { "/ACPI/DSDT/Foo", "/ACPI/DSDT/Fo", false },
    { "/ACPI/DSDT", "/ACPI/DSDT/Foo", false },
    { "/ACPI/*/Foo", "/ACPI/DSDT/Foo", true },
    { "/ACPI/*/Foo", "/ACPI/Foo", false },
    { "/ACPI/*/Foo", "/ACPI/DSDT/Fixes/Foo", false },
    { "/ACPI/**/Foo", "/ACPI/Foo", true },
    { "/ACPI/**/Foo", "/ACPI/DSDT/Fixes/Foo", true },
    { "/ACPI/**/Foo", "/ACPI/DSDT/Fixes/Foo/Bar", false },
    { "/**", "/Boot", true },
    { "/**/Foo/**", "/A/Foo/B/C", true },
    { "/**/Foo/**/Bar", "/A/Foo/B/C", false },
    { "/ACPI/DSDT/Patches/Comment", "/ACPI/DSDT/Patches[3]/Comment", true },
    { "/ACPI/DSDT/Patches[3]/Comment", "/ACPI/DSDT/Patches[3]/Comment", true },
    { "/ACPI/DSDT/Patches[2]/Comment", "/ACPI/DSDT/Patches[3]/Comment", false },
    { "/ACPI/DSDT/*/Comment", "/ACPI/DSDT/Patches[3]/Comment", true },
    { "/Boot", "", false },
  };
  // EXPECT rather than ASSERT, so that one wrong row does not hide the rows after it; the pattern
  // and path name the row.
  for (const auto& c : cases) EXPECT_EQ(keyPatternMatches(c.pattern, c.path), c.matches) << c.pattern << " " << c.path;
  EXPECT_TRUE(validKeyPattern("/ACPI/**/Foo"));
  // A valid pattern starts with '/', has no empty component and holds at least one component; the
  // three refusals here break one of these each.
  EXPECT_FALSE(validKeyPattern("ACPI/Foo"));
  EXPECT_FALSE(validKeyPattern("/ACPI//Foo"));
  EXPECT_FALSE(validKeyPattern("/"));
  EXPECT_TRUE(knownRule("unknown-key"));
  // One letter more than a real rule: names must agree whole, not by their beginning.
  EXPECT_FALSE(knownRule("unknown-keys"));
}

// The matcher as first written, which tries every split of the path at each
// '**': plain, and exponential in the count of '**'s.
bool splitMatch(const std::vector<std::string>& pattern, size_t p, const std::vector<std::string>& path, size_t q)
{
  // The sizes are compared first, so the loop can index both strings by one counter. The casts
  // matter for bytes above 0x7f: tolower is undefined for a negative char.
  auto same = [](const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
      if (tolower((unsigned char)a[i]) != tolower((unsigned char)b[i])) return false;
    return true;
  };
  // Both indexes move on together, one component each, as long as the pattern holds no '**'.
  for (; p < pattern.size(); ++p, ++q) {
    if (pattern[p] == "**") {
      for (size_t skip = q; skip <= path.size(); ++skip)
        if (splitMatch(pattern, p + 1, path, skip)) return true;
      return false;
    }
    // Comes after the '**' branch, since '**' may still match once the path is used up and any
    // other component may not.
    if (q >= path.size()) return false;
    const std::string& part = path[q];
    // The index is cut from the path's component only when the pattern's has none: "A" matches
    // "A[1]" through its first part "A", but "A[2]" is compared whole and fails.
    size_t bracket = part.find('[');
    bool matches = pattern[p] == "*" || same(pattern[p], part) ||
                   (pattern[p].find('[') == std::string::npos && bracket != std::string::npos && part.back() == ']' &&
                    same(pattern[p], part.substr(0, bracket)));
    if (!matches) return false;
  }
  // The pattern is used up here; components left over in the path mean that it covered only the
  // beginning.
  return q == path.size();
}

// Gives keyPatternMatches the text of the same components that splitMatch takes as a list, so that
// both judge one case.
std::string joined(const std::vector<std::string>& parts)
{
  std::string out;
  for (const std::string& part : parts) out += "/" + part;
  return out.empty() ? "/" : out;
}

TEST(SetAside, KeyPatternsAgreeWithTryingEverySplit)
{
  // The parts are few and alike, so that random pairs match often enough: "A" and "a" try letter
  // case, "A[1]" an index against "A[1]" and "A[2]", while "C" is met only by '*' and '**'.
  const char* patternParts[] = { "A", "a", "B", "*", "**", "A[1]" };
  const char* pathParts[] = { "A", "B", "A[1]", "A[2]", "C" };
  // A fixed seed gives the same sequence in each run, so a failing pair comes up again.
  std::mt19937 random(28);
  for (int round = 0; round < 20000; ++round) {
    std::vector<std::string> pattern, path;
    // One to six components; random() is drawn once for the count, in the loop's first clause. Six
    // '**'s at most keep splitMatch's cost bearable over 20000 rounds.
    for (size_t n = 1 + random() % 6; n > 0; --n) pattern.push_back(patternParts[random() % 6]);
    for (size_t n = 1 + random() % 7; n > 0; --n) path.push_back(pathParts[random() % 5]);
    std::string p = joined(pattern), q = joined(path);
    ASSERT_EQ(keyPatternMatches(p, q), splitMatch(pattern, 0, path, 0)) << p << " " << q;
  }
}

TEST(SetAside, ManyDoubleStarsAgainstADeepPath)
{
  // Forty '**'s before a key the path does not end with: every split of 60
  // components tried would never end.
  std::string pattern, path;
  for (int i = 0; i < 40; ++i) pattern += "/**";
  pattern += "/Missing";
  for (int i = 0; i < 60; ++i) path += "/SubEntries[0]";
  // The path has 61 components and its last is "Foo", so no sharing out of them among the '**'s
  // can succeed.
  EXPECT_FALSE(keyPatternMatches(pattern, path + "/Foo"));
  // Here the '**'s have sixty components to share out and the last one matches, in another letter
  // case.
  EXPECT_TRUE(keyPatternMatches(pattern, path + "/missing"));
}

// Takes four findings through one call that holds both a rule and key patterns, then looks at what
// is left and at the count kept for each entry.
TEST(SetAside, DropsAndCounts)
{
  std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>\n"
                     "<key>ACPI</key><dict><key>Foo</key><true/><key>DSDT</key><dict><key>Foo</key><true/></dict></dict>\n"
                     "<key>Boot</key><dict><key>Timeout</key><string>x</string><key>Bar</key><true/></dict>\n"
                     "</dict></plist>\n";
  Report report = checkConfig(text.c_str(), text.size(), "config.plist", CheckOptions());
  // An ASSERT, since the later checks index into lists whose sizes depend on it.
  ASSERT_EQ(report.findings.size(), 4u);
  SetAside aside;
  // The first pattern fits two findings, /ACPI/Foo and /ACPI/DSDT/Foo; the second fits none and is
  // there to show a count of zero.
  aside.keys = { "/ACPI/**/Foo", "/Nothing/*" };
  aside.rules = { "integer-start" };
  setAsideFindings(&report, aside);
  ASSERT_EQ(report.findings.size(), 1u);
  EXPECT_EQ(report.findings[0].path(), "/Boot/Bar");
  ASSERT_EQ(report.setAside.size(), 3u);
  // The counts list the rules first, then the keys in the order given, whatever the order of the
  // findings.
  EXPECT_EQ(report.setAside[0].what, "integer-start");
  EXPECT_EQ(report.setAside[0].dropped, 1u);
  EXPECT_EQ(report.setAside[1].what, "/ACPI/**/Foo");
  EXPECT_TRUE(report.setAside[1].key);
  EXPECT_EQ(report.setAside[1].dropped, 2u);
  // A pattern that dropped nothing keeps its entry, so an idle setting can be seen.
  EXPECT_EQ(report.setAside[2].dropped, 0u);
}

// A key is one component of its path, whatever it holds: a '/' in it
// starts no component of its own.
TEST(SetAside, AKeyHoldingASlashIsOneComponent)
{
  std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>\n"
                     "<key>Boot</key><dict><key>Time/out</key><integer>5</integer></dict>\n"
                     "<key>Time/out</key><true/>\n"
                     "</dict></plist>\n";
  struct
  {
    const char* pattern;
    size_t dropped;
  } cases[] = {
    { "/Boot/Time/*", 0 },
    { "/Boot/Time/out", 0 },
    { "/Boot/*", 1 },
    { "/**/Time", 0 },
    { "/*", 1 },
    { "/**", 2 },
  };
  for (const auto& c : cases) {
    // Checked afresh for each pattern, because setAsideFindings removes findings from the report
    // it is given.
    Report report = checkConfig(text.c_str(), text.size(), "config.plist", CheckOptions());
    ASSERT_EQ(report.findings.size(), 2u);
    SetAside aside;
    aside.keys = { c.pattern };
    setAsideFindings(&report, aside);
    EXPECT_EQ(report.setAside[0].dropped, c.dropped) << c.pattern;
  }
}

TEST(SetAside, SettingsFile)
{
  SetAside settings;
  std::string error;
  EXPECT_TRUE(readConfigFile("s.json", "{\"ignore\": [\"unknown-key\"], \"ignoreKeys\": [\"/ACPI/**/Foo\"]}", &settings, &error));
  EXPECT_EQ(settings.rules, std::vector<std::string>{ "unknown-key" });
  EXPECT_EQ(settings.keys, std::vector<std::string>{ "/ACPI/**/Foo" });
  // Both members may be left out: an empty object is a valid settings file.
  EXPECT_TRUE(readConfigFile("s.json", "{}", &settings, &error));
  struct
  {
    const char* text;
    // The whole message is compared, position included. In the first row the comma is the 26th
    // byte and the ']' after it the 27th, hence "1:27", both counted from 1.
    const char* error;
  } broken[] = {
    { "{\"ignore\": [\"unknown-key\",]}", "s.json:1:27: not JSON: syntax error while parsing value - unexpected ']'; expected '[', '{', or a literal" },
    { "{\n  \"ignore\": \"unknown-key\"\n}", "s.json: \"ignore\" must be a list of strings" },
    { "{\"ignore\": [1]}", "s.json: \"ignore\" must be a list of strings, not hold 1" },
    { "{\"ignored\": []}", "s.json: unknown member \"ignored\" (the members are \"ignore\" and \"ignoreKeys\")" },
    { "[\"unknown-key\"]", "s.json: the settings must be one JSON object, such as {\"ignore\": [\"unknown-key\"]}" },
    { "{\"ignore\": [\"unknown\"]}", "s.json: \"ignore\" names the rule \"unknown\", which does not exist (a --format sarif log lists every rule)" },
    { "{\"ignoreKeys\": [\"ACPI/Foo\"]}",
      "s.json: \"ignoreKeys\" holds \"ACPI/Foo\", which is no tag path (it starts with '/', as /ACPI/**/Foo)" },
    { "", "s.json:1:1: not JSON: syntax error while parsing value - unexpected end of input; expected '[', '{', or a literal" },
  };
  for (const auto& c : broken) {
    SetAside none;
    EXPECT_FALSE(readConfigFile("s.json", c.text, &none, &error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
    // A refused file must leave no settings behind, not even part of them.
    EXPECT_TRUE(none.empty()) << c.text;
  }
}

TEST(SetAside, SettingsFileFaultsQuotedShort)
{
  // 150000 brackets, nested 75000 deep: the value has to be read, quoted and freed at that depth,
  // while the message shows 60 of them.
  std::string deep = std::string(75000, '[') + std::string(75000, ']');
  std::string longName(100000, 'x');
  std::string sixty(60, 'x');
  // A cut never splits a character: 'é' is two bytes, the 60th byte its first.
  std::string accents = std::string(59, 'x') + std::string(40, ' ');
  // Each step swaps two spaces for the two bytes of one character, so the size stays 99. The first
  // character takes bytes 60 and 61; a cut after 60 would halve it, so the quote ends after 59.
  for (size_t i = 59; i < accents.size(); i += 2) accents.replace(i, 2, "\xc3\xa9");
  // Quotes are cut after 60 bytes as shown, escapes and opening marks included: {" and 58 x's, or
  // seven "<U+000D>" of 8 bytes and the 4 of "<U+0". The control character stands at column
  // 100014, after 13 bytes of JSON and 100000 x's.
  struct
  {
    std::string text;
    std::string error;
  } cases[] = {
    { "{\"ignore\": [{\"a\": [1, \"b\"]}]}", "s.json: \"ignore\" must be a list of strings, not hold an object ({\"a\":[1,\"b\"]})" },
    { "{\"ignore\": [[]]}", "s.json: \"ignore\" must be a list of strings, not hold a list ([])" },
    { "{\"ignore\": [" + deep + "]}",
      "s.json: \"ignore\" must be a list of strings, not hold a list (" + std::string(60, '[') + "...)" },
    { "{\"ignoreKeys\": [{\"" + longName + "\": 1}]}",
      "s.json: \"ignoreKeys\" must be a list of strings, not hold an object ({\"" + std::string(58, 'x') + "...)" },
    { "{\"ignore\": [\"" + longName + "\"]}",
      "s.json: \"ignore\" names the rule \"" + sixty + "...\", which does not exist (a --format sarif log lists every rule)" },
    { "{\"ignore\": [\"" + accents + "\"]}",
      "s.json: \"ignore\" names the rule \"" + accents.substr(0, 59) + "...\", which does not exist (a --format sarif log lists every rule)" },
    { "{\"ignoreKeys\": [\"" + longName + "\"]}",
      "s.json: \"ignoreKeys\" holds \"" + sixty + "...\", which is no tag path (it starts with '/', as /ACPI/**/Foo)" },
    { "{\"" + longName + "\": []}",
      "s.json: unknown member \"" + sixty + "...\" (the members are \"ignore\" and \"ignoreKeys\")" },
    { "{\"ignore\": [], \"ignoreKeys\": [], \"ignore\": [\"unknown-key\"]}",
      "s.json: the member \"ignore\" is given twice (one list holds them all)" },
    // A line feed in a name would split the message's line.
    { "{\"ignore\": [\"unknown\\nkey\"]}",
      "s.json: \"ignore\" names the rule \"unknown\\u000akey\", which does not exist (a --format sarif log lists every rule)" },
    // The parser quotes the token it read last, here a long string.
    { "{\"ignore\": [\"" + longName + "\x01\"]}",
      "s.json:1:100014: not JSON: syntax error while parsing value - invalid string: control character U+0001 (SOH) must be "
      "escaped to \\u0001; last read: '\"" + std::string(59, 'x') + "...'" },
    // ... and a long run of white space before a bad token, then what was expected.
    { std::string(100, '\r') + "{x",
      "s.json:1:102: not JSON: syntax error while parsing object key - invalid literal; last read: '" +
        [] { std::string cr; for (int i = 0; i < 7; ++i) cr += "<U+000D>"; return cr; }() + "<U+0...'; expected string literal" },
    // A member twice inside a value is the value's fault, not the file's.
    { "{\"ignore\": [{\"a\": 1, \"a\": 2}]}", "s.json: \"ignore\" must be a list of strings, not hold an object ({\"a\":2})" },
  };
  for (const auto& c : cases) {
    SetAside none;
    std::string error;
    // Prints the expected message on failure, not the text, which can be 150000 bytes long.
    EXPECT_FALSE(readConfigFile("s.json", c.text, &none, &error)) << c.error;
    EXPECT_EQ(error, c.error);
  }
}

} // namespace
