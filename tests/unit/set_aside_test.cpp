// Setting findings aside: the patterns of tag paths, one table; findings
// dropped and counted through a real check; the settings file's faults.
#include <gtest/gtest.h>

#include <string>

#include "ConfigFile.h"
#include "Report.h"
#include "SetAside.h"

namespace {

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
  for (const auto& c : cases) EXPECT_EQ(keyPatternMatches(c.pattern, c.path), c.matches) << c.pattern << " " << c.path;
  EXPECT_TRUE(validKeyPattern("/ACPI/**/Foo"));
  EXPECT_FALSE(validKeyPattern("ACPI/Foo"));
  EXPECT_FALSE(validKeyPattern("/ACPI//Foo"));
  EXPECT_FALSE(validKeyPattern("/"));
  EXPECT_TRUE(knownRule("unknown-key"));
  EXPECT_FALSE(knownRule("unknown-keys"));
}

TEST(SetAside, DropsAndCounts)
{
  std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>\n"
                     "<key>ACPI</key><dict><key>Foo</key><true/><key>DSDT</key><dict><key>Foo</key><true/></dict></dict>\n"
                     "<key>Boot</key><dict><key>Timeout</key><string>x</string><key>Bar</key><true/></dict>\n"
                     "</dict></plist>\n";
  Report report = checkConfig(text.c_str(), text.size(), "config.plist", CheckOptions());
  ASSERT_EQ(report.findings.size(), 4u);
  SetAside aside;
  aside.keys = { "/ACPI/**/Foo", "/Nothing/*" };
  aside.rules = { "integer-start" };
  setAsideFindings(&report, aside);
  ASSERT_EQ(report.findings.size(), 1u);
  EXPECT_EQ(report.findings[0].path(), "/Boot/Bar");
  ASSERT_EQ(report.setAside.size(), 3u);
  EXPECT_EQ(report.setAside[0].what, "integer-start");
  EXPECT_EQ(report.setAside[0].dropped, 1u);
  EXPECT_EQ(report.setAside[1].what, "/ACPI/**/Foo");
  EXPECT_TRUE(report.setAside[1].key);
  EXPECT_EQ(report.setAside[1].dropped, 2u);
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
  EXPECT_TRUE(readConfigFile("s.json", "{}", &settings, &error));
  struct
  {
    const char* text;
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
    EXPECT_TRUE(none.empty()) << c.text;
  }
}

} // namespace
