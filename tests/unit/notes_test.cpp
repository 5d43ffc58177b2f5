// The notes of a check: each value dropped, with its cause, written under
// the finding that failed it or apart, on small configurations; notes asked
// for change no finding.
#include <gtest/gtest.h>

#include <string>

#include "AssistedCheck.h"
#include "Report.h"
#include "SetAside.h"
#include "Writers.h"

namespace {

std::string plist(const std::string& body)
{
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n" + body + "</dict>\n</plist>\n";
}

// ordalint-each's text of the check with notes, without the paths.
std::string notedText(const std::string& text, const SetAside* aside = NULL)
{
  CheckOptions options;
  options.notes = true;
  Assistance assistance;
  // NULL, the default, sets nothing aside. Otherwise only the pointer is handed on, so the
  // caller's object must live through the check.
  assistance.aside = aside;
  Report report = checkConfig(text.c_str(), text.size(), "f", options, assistance);
  std::string out;
  size_t next = 0;
  // Starting at 0 with SIZE_MAX as the limit asks for the whole report in one call; a smaller
  // limit could leave its tail out of the comparison.
  writeEachTextPiece(report, &next, SIZE_MAX, out);
  return out;
}

// One configuration and the exact text its check must print. The line of praise belongs to that
// text wherever there is no finding, since notes alone do not take it away.
struct NoteCase
{
  const char* name;
  std::string body;
  const char* expected;
};

// Covers the causes of a drop: an empty value, a missing key, a value that could not be read, a
// failed check, and a read that stopped early. Where FBName or Language takes its section with it,
// both have a note, the inner one first, and the section's note repeats the inner cause.
TEST(NotesTest, EachDropWithItsCause)
{
  const NoteCase cases[] = {
    { "graphics with EDID and an empty FBName",
      "<key>Graphics</key>\n<dict>\n<key>EDID</key>\n<dict>\n<key>Inject</key>\n<false/>\n</dict>\n"
      "<key>FBName</key>\n<string></string>\n</dict>\n",
      "f: Note: '/Graphics/FBName:11' is dropped: it is empty\n"
      "f: Note: '/Graphics:4' is dropped with all it holds: '/Graphics/FBName:11' is empty\n"
      "f: Your plist looks so wonderful. Well done!\n" },
    { "Boot with Timeout alone: Arguments first",
      "<key>Boot</key>\n<dict>\n<key>Timeout</key>\n<integer>5</integer>\n</dict>\n",
      "f: Note: '/Boot:4' is dropped with all it holds: '/Boot/Arguments' is missing\n"
      "f: Your plist looks so wonderful. Well done!\n" },
    { "RtVariables without MLB, a Block entry without Comment",
      "<key>RtVariables</key>\n<dict>\n<key>Block</key>\n<array>\n"
      "<dict>\n<key>Comment</key>\n<string>c</string>\n<key>Guid</key>\n<string>g</string>\n"
      "<key>Name</key>\n<string>n</string>\n</dict>\n"
      "<dict>\n<key>Guid</key>\n<string>g</string>\n<key>Name</key>\n<string>n</string>\n</dict>\n</array>\n</dict>\n",
      "f: Note: '/RtVariables/Block:6' is dropped with all it holds: '/RtVariables/Block[1]/Comment' is missing\n"
      "f: Note: '/RtVariables:4' is dropped with all it holds: '/RtVariables/MLB' is missing\n"
      "f: Your plist looks so wonderful. Well done!\n" },
    { "a value that cannot be read, under its finding",
      "<key>CPU</key>\n<dict>\n<key>QPI</key>\n<integer>70000</integer>\n</dict>\n",
      "f: Error: Expecting an integer between 0 and 65535 for tag '/CPU/QPI:7'.\n"
      "  note: '/CPU/QPI:6' is dropped: it could not be read (integer-range)\n" },
    { "a word the check refuses drops its section too, both under the finding",
      "<key>GUI</key>\n<dict>\n<key>Theme</key>\n<string>t</string>\n<key>EmbeddedThemeType</key>\n"
      "<string>Dark</string>\n<key>ScreenResolution</key>\n<string>1920x1080</string>\n"
      "<key>Language</key>\n<string>xx</string>\n</dict>\n",
      "f: Error: Language 'xx' is unknown at line 12. Ignored.\n"
      "  note: '/GUI/Language:12' is dropped: it fails its check (unknown-language)\n"
      "  note: '/GUI:4' is dropped with all it holds: '/GUI/Language:12' fails its check (unknown-language)\n" },
    { "an element's own rule fails its list",
      "<key>Quirks</key>\n<dict>\n<key>MmioWhitelist</key>\n<array>\n<dict>\n<key>Enabled</key>\n<true/>\n"
      "</dict>\n</array>\n</dict>\n",
      "f: Warning: Enabled is ignored because Address is not defined or 0 in dict '/Quirks/MmioWhitelist:6'\n"
      "  note: '/Quirks/MmioWhitelist:6' is dropped with all it holds: '/Quirks/MmioWhitelist[0]:8' fails its check "
      "(enabled-without-address)\n" },
    { "a free key's value that is no alternative",
      "<key>Devices</key>\n<dict>\n<key>Properties</key>\n<dict>\n<key>PciRoot(0x0)</key>\n<dict>\n"
      "<key>p</key>\n<true/>\n</dict>\n</dict>\n</dict>\n",
      "f: Error: Expecting int32|data for tag '/Devices/Properties/p:11'\n"
      "  note: '/Devices/Properties/p:10' is dropped: it could not be read (expecting-type)\n"
      "f: Error: Expecting a <key> tag in '/Devices/Properties' at line 11.\n"
      "  note: nothing from line 11 on was read: '/Devices' was read in part; ACPI, Boot, BootGraphics, CPU, "
      "DisableDrivers, GUI, Graphics, KernelAndKextPatches, SMBIOS, SystemParameters, RtVariables and Quirks were "
      "not reached\n" },
    { "a DSDT fix that is no boolean",
      "<key>ACPI</key>\n<dict>\n<key>DSDT</key>\n<dict>\n<key>Name</key>\n<string>n</string>\n"
      "<key>Fixes</key>\n<dict>\n<key>FixHPET</key>\n<string>x</string>\n</dict>\n</dict>\n</dict>\n",
      "f: Error: Expecting <true/> <false/> or <string> tag containing true, false, yes or no tag "
      "'/ACPI/DSDT/Fixes/FixHPET:13'\n"
      "  note: '/ACPI/DSDT/Fixes/FixHPET:12' is dropped: it could not be read (expecting-bool)\n" },
    { "markup that stops the read",
      "<key>Boot</key>\n<dict>\n<key>Fast</key>\n<true>\n</dict>\n<key>GUI</key>\n<dict/>\n",
      "f: Error: Expected closing tag 'true' at line 8 col 1\n"
      "f: \n"
      "  note: nothing from line 8 on was read: '/Boot' was read in part; ACPI, BootGraphics, CPU, Devices, "
      "DisableDrivers, GUI, Graphics, KernelAndKextPatches, SMBIOS, SystemParameters, RtVariables and Quirks were "
      "not reached\n" },
    { "values kept: no note",
      "<key>SMBIOS</key>\n<dict>\n<key>BiosVendor</key>\n<string>v</string>\n</dict>\n",
      "f: Your plist looks so wonderful. Well done!\n" },
  };
  for (const NoteCase& c : cases) EXPECT_EQ(notedText(plist(c.body)), c.expected) << c.name;
}

// A note whose finding is set aside is told apart; one set aside by its
// rule or its path goes, as findings do.
TEST(NotesTest, SetAside)
{
  std::string text = plist("<key>CPU</key>\n<dict>\n<key>QPI</key>\n<integer>70000</integer>\n</dict>\n"
                           "<key>Boot</key>\n<dict>\n</dict>\n");
  struct AsideCase
  {
    // The first list holds rule names, the second paths. The check gets a pointer to this member,
    // so the table has to outlive each call.
    SetAside aside;
    const char* expected;
  };
  // With the finding's rule set aside, the QPI note loses the finding it stood under and becomes a
  // line of its own, and the praise returns as no finding is left. With the notes' own rule set
  // aside, both notes go and the error stays. With the path /Boot set aside, only that section's
  // note goes, and the QPI note keeps its place under the error.
  const AsideCase cases[] = {
    { SetAside{ { "integer-range" }, {} },
      "f: Note: '/CPU/QPI:6' is dropped: it could not be read (integer-range)\n"
      "f: Note: '/Boot:9' is dropped with all it holds: '/Boot/Arguments' is missing\n"
      "f: Your plist looks so wonderful. Well done!\n" },
    { SetAside{ { "dropped-value" }, {} }, "f: Error: Expecting an integer between 0 and 65535 for tag '/CPU/QPI:7'.\n" },
    { SetAside{ {}, { "/Boot" } },
      "f: Error: Expecting an integer between 0 and 65535 for tag '/CPU/QPI:7'.\n"
      "  note: '/CPU/QPI:6' is dropped: it could not be read (integer-range)\n" },
  };
  for (const AsideCase& c : cases) EXPECT_EQ(notedText(text, &c.aside), c.expected) << c.expected;
  // Notes go by rule names of their own, which must be known just as those of findings are; the
  // second one is not used in the table above.
  EXPECT_TRUE(knownRule("dropped-value"));
  EXPECT_TRUE(knownRule("unread-sections"));
}

// Notes and the configuration as read are asked apart from the findings,
// and change none of them, on every fixture's kind of input.
TEST(NotesTest, FindingsStayAsTheyAre)
{
  // A value of the wrong type, a refused word beside an unknown key, and markup that breaks off
  // after a key inside open dictionaries, where the wrapper's closing tags no longer match.
  const std::string texts[] = {
    plist("<key>Boot</key>\n<dict>\n<key>Timeout</key>\n<string>x</string>\n</dict>\n"),
    plist("<key>GUI</key>\n<dict>\n<key>Language</key>\n<string>xx</string>\n<key>Foo</key>\n<true/>\n</dict>\n"),
    plist("<key>ACPI</key>\n<dict>\n<key>DSDT</key>\n<dict>\n<key>Patches</key>\n<array>\n<dict>\n<key>Find</key>\n"),
  };
  for (const std::string& text : texts) {
    Report plain = checkConfig(text.c_str(), text.size(), "f");
    // Mode 0 asks for notes and mode 1 for the effective configuration, one at a time, so a
    // difference points to the option that caused it.
    for (int mode = 0; mode < 2; ++mode) {
      CheckOptions options;
      options.notes = mode == 0;
      options.effective = mode == 1;
      Report noted = checkConfig(text.c_str(), text.size(), "f", options);
      std::string a, b;
      writeText(plain, a);
      writeText(noted, b);
      EXPECT_EQ(a, b) << text;
      // The outcome is compared apart from the text, so that an option cannot change the verdict
      // while the findings still read the same.
      EXPECT_EQ(plain.outcome, noted.outcome) << text;
    }
    // Notes are gathered on request only: a check with default options leaves the list empty.
    EXPECT_TRUE(plain.notes.empty());
  }
}

} // namespace
