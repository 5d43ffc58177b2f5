// Hints through a real check: typing slips that must get their hint and
// near misses that must not, one table, one loop.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "Hints.h"
#include "AssistedCheck.h"
#include "Report.h"

namespace {

// One configuration and what its check must say. TypingSlips compares the first finding alone, so
// a body may raise further findings without failing there; EveryRowWithAHinterGetsItsHint looks at
// all of them.
struct HintCase
{
  const char* name;
  const char* body; // inside the root dictionary
  // Compared whole, key path and line number included, so adding or moving a line feed in the body
  // can mean changing this text too.
  const char* finding; // the text of the first finding
  // Compared whole as well, so a hint where none is wanted fails the case just as a missing one
  // does. Some hints end with a clause saying that the read stopped at the key; the expected text
  // must carry it too.
  const char* hint;    // "" when none must be given
};

// Each case gets a check and a Report of its own, so the order of the cases does not matter. Ties
// get no hint: 'DRR4' is one step from 'DDR4' and two from 'DDR', 'DDR2' and 'DDR3', so 'DDR4' is
// offered, while 'DDR5' is one step from all four and nothing is. For ranges, -9223372036854775808
// is the lowest int64 and is offered as an integer element; one less does not fit and gets no
// hint.
const HintCase hintCases[] = {
  // Keys near one of their dictionary.
  { "missing letter", "<key>SMBIOS</key><dict>\n<key>BiosRelaseDate</key><string>x</string></dict>",
    "Unknown key '/SMBIOS/BiosRelaseDate:2'. Skipped.", "did you mean 'BiosReleaseDate'?" },
  { "transposition", "<key>SMBIOS</key><dict>\n<key>SerailNumber</key><string>x</string></dict>",
    "Unknown key '/SMBIOS/SerailNumber:2'. Skipped.", "did you mean 'SerialNumber'?" },
  { "extra letter", "<key>Boot</key><dict>\n<key>Timeoutt</key><integer>1</integer></dict>",
    "Unknown key '/Boot/Timeoutt:2'. Skipped.", "did you mean 'Timeout'?" },
  // The key whole, as the message records it: not split at a '/' it holds.
  { "a key holding a slash", "<key>Boot</key><dict>\n<key>Time/out</key><integer>1</integer></dict>",
    "Unknown key '/Boot/Time/out:2'. Skipped.", "did you mean 'Timeout'?" },
  { "wrong case and a slip", "<key>SMBIOS</key><dict>\n<key>biosrelasedate</key><string>x</string></dict>",
    "Unknown key '/SMBIOS/biosrelasedate:2'. Skipped.", "did you mean 'BiosReleaseDate'?" },
  { "two slips", "<key>SMBIOS</key><dict>\n<key>BiosRelaseDat</key><string>x</string></dict>",
    "Unknown key '/SMBIOS/BiosRelaseDat:2'. Skipped.", "did you mean 'BiosReleaseDate'?" },
  { "old name of a fix", "<key>ACPI</key><dict><key>DSDT</key><dict><key>Fixes</key><dict>\n<key>AddDTGPP</key><true/></dict></dict></dict>",
    "Unknown key '/ACPI/DSDT/Fixes/AddDTGPP:2'. Skipped.", "did you mean 'AddDTGP'?" },
  { "inside an array element", "<key>ACPI</key><dict><key>DSDT</key><dict><key>Patches</key><array><dict>\n<key>Comemnt</key><string>x</string></dict></array></dict></dict>",
    "Unknown key '/ACPI/DSDT/Patches[0]/Comemnt:2'. Skipped.", "did you mean 'Comment'?" },
  // Keys of other sections, by their exact name.
  { "key in the wrong section", "<key>KernelAndKextPatches</key><dict>\n<key>KernelCache</key><string>x</string></dict>",
    "Unknown key '/KernelAndKextPatches/KernelCache:2'. Skipped.", "'KernelCache' is a key of /Quirks" },
  { "wrong section and case", "<key>KernelAndKextPatches</key><dict>\n<key>kernelcache</key><string>x</string></dict>",
    "Unknown key '/KernelAndKextPatches/kernelcache:2'. Skipped.", "'KernelCache' is a key of /Quirks" },
  { "key of two array elements", "<key>KernelAndKextPatches</key><dict><key>BootPatches</key><array><dict><key>Find</key><data>AA==</data>\n<key>Procedure</key><string>x</string></dict></array></dict>",
    "Unknown key '/KernelAndKextPatches/BootPatches[0]/Procedure:2'. Skipped.",
    "'Procedure' is a key of /KernelAndKextPatches/KextsToPatch[] and /KernelAndKextPatches/KernelToPatch[]" },
  // Words of every list.
  { "EmbeddedThemeType", "<key>GUI</key><dict>\n<key>EmbeddedThemeType</key><string>Drak</string></dict>",
    "EmbeddedThemeType must \"Dark\" \"Light\" or \"Daytime\" at line 2.", "did you mean \"Dark\"?" },
  { "ConsoleMode", "<key>GUI</key><dict>\n<key>ConsoleMode</key><string>Maxx</string></dict>",
    "Expecting an integer or \"Min\" or \"Max\" for tag '/GUI/ConsoleMode:2'.", "did you mean \"Max\"?" },
  { "memory Type", "<key>SMBIOS</key><dict><key>Memory</key><dict><key>Modules</key><array><dict>\n<key>Type</key><string>DRR4</string></dict></array></dict></dict>",
    "Type must be \"DDR\", \"DDR2\", \"DDR3\" or \"DDR4\" in dict '/SMBIOS/Memory/Modules[0]/Type:2'", "did you mean \"DDR4\"?" },
  { "slot Device", "<key>SMBIOS</key><dict><key>Slots</key><array><dict>\n<key>Device</key><string>Firewrie</string></dict></array></dict>",
    "Type must be \"ATI\", \"NVidia\", \"IntelGFX\", \"LAN\", \"WIFI\", \"Firewire\", \"HDMI\", \"USB\" or \"NVME\" in dict '/SMBIOS/Slots[0]/Device:2'",
    "did you mean \"Firewire\"?" },
  { "Hidden", "<key>GUI</key><dict><key>Custom</key><dict><key>Entries</key><array><dict>\n<key>Hidden</key><string>Alway</string></dict></array></dict></dict>",
    "Expecting a boolean or \"Always\" for tag '/GUI/Custom/Entries[0]/Hidden:2'.", "did you mean \"Always\"?" },
  { "Hidden of a sub-entry", "<key>GUI</key><dict><key>Custom</key><dict><key>Entries</key><array><dict><key>SubEntries</key><array><dict>\n<key>Hidden</key><string>Alwasy</string></dict></array></dict></array></dict></dict>",
    "Expecting a boolean or \"Always\" for tag '/GUI/Custom/Entries[0]/SubEntries[0]/Hidden:2'.", "did you mean \"Always\"?" },
  { "InjectKexts", "<key>SystemParameters</key><dict>\n<key>InjectKexts</key><string>Detcet</string></dict>",
    "InjectKexts must be a boolean or \"Detect\" in dict '/SystemParameters/InjectKexts:2'", "did you mean \"Detect\"?" },
  { "Audio Inject", "<key>Devices</key><dict><key>Audio</key><dict>\n<key>Inject</key><string>Detetc</string></dict></dict>",
    "Expecting an integer or \"Detect\" or \"No\" for tag '/Devices/Audio/Inject:2'", "did you mean \"Detect\"?" },
  { "CustomLogo", "<key>Boot</key><dict>\n<key>CustomLogo</key><string>Aple</string></dict>",
    "Expect a boolean or \"Apple\", \"Alternate\", \"Theme\" or an image pathname for tag '/Boot/CustomLogo:2'.",
    "did you mean \"Apple\"?" },
  { "Language", "<key>GUI</key><dict>\n<key>Language</key><string>ja_JP</string></dict>",
    "Language 'ja_JP' is unknown at line 2. Ignored.",
    "the accepted codes are en, ru, ua, fr, it, es, pt, br, de, nl, pl, cz, hr, id, zh_CN, ro, ko, anywhere in the value (as in en_US)" },
  // Elements that would be read.
  { "true for a string", "<key>Boot</key><dict>\n<key>Arguments</key><true/></dict>",
    "Expecting a <string> tag following key '/Boot/Arguments' at line 2.", "write <string>true</string>; the read stopped at this key, so the rest of the file was not checked" },
  { "number for a boolean", "<key>Boot</key><dict>\n<key>Fast</key><integer>1</integer></dict>",
    "Expecting boolean value at line 2.", "write <true/>; the read stopped at this key, so the rest of the file was not checked" },
  { "number string for a boolean", "<key>Devices</key><dict><key>USB</key><dict>\n<key>FixOwnership</key><string>0</string></dict></dict>",
    "Expecting <true/> <false/> or <string> tag containing true, false, yes or no tag '/Devices/USB/FixOwnership:2'", "write <false/>" },
  { "number on the next line", "<key>SystemParameters</key><dict><key>InjectKexts</key>\n<integer>1</integer></dict>",
    "Expecting bool or string for tag '/SystemParameters/InjectKexts:2'", "write <true/>" },
  // Where the read stops at a refused element, whatever the layout; the
  // element to write is said even without an edit.
  { "number for a boolean, on the next line", "<key>Boot</key><dict>\n<key>Fast</key>\n  <integer>1</integer></dict>",
    "Expecting boolean value at line 3.", "write <true/>; the read stopped at this key, so the rest of the file was not checked" },
  { "data for a boolean", "<key>Boot</key><dict>\n<key>Fast</key>\n<data>AQ==</data></dict>",
    "Expecting boolean value at line 3.", "write <true/> or <false/>; the read stopped at this key, so the rest of the file was not checked" },
  { "empty dict for a boolean", "<key>Boot</key><dict>\n<key>Fast</key>\n<dict/></dict>",
    "Expecting boolean value at line 3.", "write <true/> or <false/>; the read stopped at this key, so the rest of the file was not checked" },
  { "real 0 for a boolean", "<key>Boot</key><dict>\n<key>Fast</key>\n<real>0</real></dict>",
    "Expecting boolean value at line 3.", "write <false/>; the read stopped at this key, so the rest of the file was not checked" },
  { "date for a boolean", "<key>Boot</key><dict>\n<key>Fast</key>\n<date>2020-01-01T00:00:00Z</date></dict>",
    "Expecting boolean value at line 3.", "write <true/> or <false/>; the read stopped at this key, so the rest of the file was not checked" },
  { "number for a string, on the next line", "<key>Boot</key><dict>\n<key>Arguments</key>\n<integer>7</integer></dict>",
    "Expecting a <string> tag following key '/Boot/Arguments' at line 3.", "write <string>7</string>; the read stopped at this key, so the rest of the file was not checked" },
  { "a key for a string", "<key>Boot</key><dict>\n<key>Arguments</key>\n<key>X</key><integer>1</integer></dict>",
    "Expecting a <string> tag following key '/Boot/Arguments' at line 3.", "write the value as a <string>; the read stopped at this key, so the rest of the file was not checked" },
  { "array for a string", "<key>Boot</key><dict>\n<key>Arguments</key>\n<array/></dict>",
    "Expecting a <string> tag following key '/Boot/Arguments' at line 3.", "write the value as a <string>; the read stopped at this key, so the rest of the file was not checked" },
  { "true for an integer", "<key>Boot</key><dict>\n<key>Timeout</key>\n<true/></dict>",
    "Expecting a <integer> tag following key '/Boot/Timeout' for tag '/Boot/Timeout:3'.", "write the value as an <integer>" },
  { "real for an integer", "<key>Boot</key><dict>\n<key>Timeout</key>\n<real>5</real></dict>",
    "Expecting a <integer> tag following key '/Boot/Timeout' for tag '/Boot/Timeout:3'.", "write <integer>5</integer>" },
  // Only an integer the key's range holds.
  { "a string integer beyond the range", "<key>Boot</key><dict>\n<key>XMPDetection</key><string>-9223372036854775809</string></dict>",
    "Expecting int64 or bool for tag '/Boot/XMPDetection:2'", "" },
  { "a string integer within the range", "<key>Boot</key><dict>\n<key>XMPDetection</key><real>-9223372036854775808</real></dict>",
    "Expecting int64 or bool for tag '/Boot/XMPDetection:2'", "write <integer>-9223372036854775808</integer>" },
  { "minus zero", "<key>Boot</key><dict>\n<key>Timeout</key>\n<real>-0</real></dict>",
    "Expecting a <integer> tag following key '/Boot/Timeout' for tag '/Boot/Timeout:3'.", "write the value as an <integer>" },
  { "number for data", "<key>RtVariables</key><dict>\n<key>ROM</key>\n<integer>5</integer></dict>",
    "Expecting a <data> tag following key '/RtVariables/ROM' at line 3.", "write the bytes as <data> in Base64, or as a <string>" },
  // A key of that name elsewhere, where its value would be read, before a
  // near key here; the root named.
  { "exact key elsewhere before a near one of another type", "<key>ACPI</key><dict><key>DSDT</key><dict>\n<key>MatchOS</key><string>x</string></dict></dict>",
    "Unknown key '/ACPI/DSDT/MatchOS:2'. Skipped.",
    "'MatchOS' is a key of /KernelAndKextPatches/KextsToPatch[], /KernelAndKextPatches/KernelToPatch[] and /KernelAndKextPatches/BootPatches[]" },
  { "exact key elsewhere before a near one", "<key>GUI</key><dict><key>Scan</key><dict>\n<key>KernelPm</key><true/></dict></dict>",
    "Unknown key '/GUI/Scan/KernelPm:2'. Skipped.", "'KernelPm' is a key of /KernelAndKextPatches" },
  { "exact key elsewhere, same type as the near one", "<key>GUI</key><dict><key>Mouse</key><dict>\n<key>EnableC6</key><true/></dict></dict>",
    "Unknown key '/GUI/Mouse/EnableC6:2'. Skipped.", "'EnableC6' is a key of /ACPI/SSDT" },
  { "exact integer key elsewhere", "<key>CPU</key><dict>\n<key>C3Latency</key><integer>1</integer></dict>",
    "Unknown key '/CPU/C3Latency:2'. Skipped.", "'C3Latency' is a key of /ACPI/SSDT" },
  { "a key of the root", "<key>Boot</key><dict>\n<key>GUI</key><dict/></dict>",
    "Unknown key '/Boot/GUI:2'. Skipped.", "'GUI' is a key of / (the top level)" },
  // Never a key the dictionary has, nor one whose value would not be read.
  { "near key already there", "<key>Boot</key><dict>\n<key>Timout</key><integer>3</integer><key>TimeOut</key><integer>3</integer></dict>",
    "Unknown key '/Boot/Timout:2'. Skipped.", "" },
  { "near key already there, after", "<key>SystemParameters</key><dict><key>InjectKexts</key><string>Detect</string>\n<key>InjectKext</key><string>Detect</string></dict>",
    "Unknown key '/SystemParameters/InjectKext:2'. Skipped.", "" },
  { "near section already there", "<key>Quirks</key><dict/>\n<key>Quirk</key><dict/>", "Unknown key '/Quirk:2'. Skipped.", "" },
  { "keys elsewhere of other types only", "\n<key>Kernel</key><dict/>", "Unknown key '/Kernel:2'. Skipped.", "" },
  { "a dictionary where keys elsewhere are not", "\n<key>Kernel</key>\n<dict>\n<key>Debug</key><true/>\n</dict>",
    "Unknown key '/Kernel:2'. Skipped.", "" },
  { "a dictionary where a key elsewhere is one", "<key>Boot</key><dict>\n<key>Custom</key><dict><key>Entries</key><array/></dict></dict>",
    "Unknown key '/Boot/Custom:2'. Skipped.", "'Custom' is a key of /GUI" },
  { "near key of another type", "<key>SMBIOS</key><dict>\n<key>$version</key><integer>1</integer></dict>",
    "Unknown key '/SMBIOS/$version:2'. Skipped.", "" },
  // No hint: too far, a tie, too short, too common, near only elsewhere.
  { "far word", "<key>GUI</key><dict>\n<key>EmbeddedThemeType</key><string>Purple</string></dict>",
    "EmbeddedThemeType must \"Dark\" \"Light\" or \"Daytime\" at line 2.", "" },
  { "tie of words", "<key>SMBIOS</key><dict><key>Memory</key><dict><key>Modules</key><array><dict>\n<key>Type</key><string>DDR5</string></dict></array></dict></dict>",
    "Type must be \"DDR\", \"DDR2\", \"DDR3\" or \"DDR4\" in dict '/SMBIOS/Memory/Modules[0]/Type:2'", "" },
  { "short word, one slip", "<key>GUI</key><dict>\n<key>ConsoleMode</key><string>Mi</string></dict>",
    "Expecting an integer or \"Min\" or \"Max\" for tag '/GUI/ConsoleMode:2'.", "" },
  { "one-letter key", "<key>Boot</key><dict>\n<key>X</key><string>x</string></dict>",
    "Unknown key '/Boot/X:2'. Skipped.", "" },
  { "tie of keys", "<key>ACPI</key><dict><key>SSDT</key><dict>\n<key>MixMultiplier</key><integer>1</integer></dict></dict>",
    "Unknown key '/ACPI/SSDT/MixMultiplier:2'. Skipped.", "" },
  { "far key", "<key>Boot</key><dict>\n<key>Timeuot2x</key><integer>1</integer></dict>",
    "Unknown key '/Boot/Timeuot2x:2'. Skipped.", "" },
  { "key of many sections", "<key>Boot</key><dict>\n<key>Disabled</key><true/></dict>", "Unknown key '/Boot/Disabled:2'. Skipped.", "" },
  { "near a key of another section only", "<key>KernelAndKextPatches</key><dict>\n<key>KernelCahce</key><string>x</string></dict>",
    "Unknown key '/KernelAndKextPatches/KernelCahce:2'. Skipped.", "" },
  { "a word where a listed string is wanted", "<key>Devices</key><dict><key>Audio</key><dict>\n<key>Inject</key><true/></dict></dict>",
    "Expecting int32|string for tag '/Devices/Audio/Inject:2'", "" },
  { "text for a boolean", "<key>Devices</key><dict><key>USB</key><dict>\n<key>FixOwnership</key><string>On</string></dict></dict>",
    "Expecting <true/> <false/> or <string> tag containing true, false, yes or no tag '/Devices/USB/FixOwnership:2'", "" },
};

// Wraps a body in a root dictionary without adding a line feed before it. The line numbers
// expected in hintCases rest on that, and so does FixesOfKeysOnOneLine, which takes the first line
// feed of the text to be the one in its body.
std::string plist(const char* body)
{
  return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>") + body + "</dict></plist>\n";
}

// The cases go through checkConfig itself, so each covers the whole way from the text to the
// finding and its hint: a change in the wording of a message, in the path it names or in the hint
// shows up here.
TEST(Hints, TypingSlips)
{
  Assistance options;
  // Hints are off unless asked for; without this line the cases that expect one would find an
  // empty string.
  options.hints = true;
  for (const HintCase& c : hintCases) {
    std::string text = plist(c.body);
    Report report = checkConfig(text.c_str(), text.size(), "config.plist", CheckOptions(), options);
    // findings[0] below needs at least one finding. ASSERT leaves the whole test, so the cases
    // after a failing one are not run, whereas a wrong text or hint lets the loop go on.
    ASSERT_FALSE(report.findings.empty()) << c.name;
    EXPECT_EQ(report.findings[0].text(), c.finding) << c.name;
    EXPECT_EQ(report.findings[0].hint(), c.hint) << c.name;
  }
}

// Hints are dispatched by the row of the message: each row that names a
// hinter has a case above whose finding of that row gets its hint, so that a
// row whose hinter is lost (or never reached) is seen.
TEST(Hints, EveryRowWithAHinterGetsItsHint)
{
  Assistance options;
  options.hints = true;
  // Gathers the message of every finding that got a hint, over all cases. Being a set, it holds a
  // message at most once, however many cases hit it, so count() below is 0 or 1.
  std::set<MessageId> hinted;
  for (const HintCase& c : hintCases) {
    std::string text = plist(c.body);
    Report report = checkConfig(text.c_str(), text.size(), "config.plist", CheckOptions(), options);
    // Later findings count too, so a row may be covered by a case written for another message.
    for (const Finding& finding : report.findings)
      if (!finding.hint().empty()) hinted.insert(finding.messageId());
  }
  // The index serves both as the row in messageForms and, through the cast, as the MessageId, so
  // the rows must stand in the order of the enum's values. A row out of place would have its
  // hinter checked against another message's hints.
  for (size_t i = 0; i < messageFormCount; ++i) {
    if (messageForms[i].hinter == MessageHinter::None) continue;
    // EXPECT, not ASSERT, so that one run names each row left uncovered. A new row with a hinter
    // needs a case in hintCases that gets its hint, or it fails here.
    EXPECT_EQ(hinted.count((MessageId)i), 1u) << messageForms[i].id << " has a hinter but no case got its hint";
  }
}

// Files the reader cannot start on: the hint says why from the first bytes;
// an edit only where it is sure (the mark removed, the declaration added).
TEST(Hints, StartOfFile)
{
  // Ends without a line feed, as it is also, byte for byte, the text of the fix expected below
  // when the declaration has to be added.
  const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
  const std::string body = "<plist version=\"1.0\">\n<dict>\n<key>Boot</key><dict/>\n</dict>\n</plist>\n";
  // Widens each byte to a two-byte unit by adding a zero byte, which is right UTF-16 for the ASCII
  // text given here and would not be for other characters. '<', 3C, becomes 00 3C big-endian and
  // 3C 00 little-endian.
  auto utf16 = [](const std::string& text, bool bigEndian, bool mark) {
    // The mark is U+FEFF in the chosen byte order: FE FF big-endian, FF FE little-endian. Without
    // it, only the place of the zero bytes tells the order.
    std::string out = mark ? (bigEndian ? "\xFE\xFF" : "\xFF\xFE") : "";
    for (char c : text) {
      out += bigEndian ? '\0' : c;
      out += bigEndian ? c : '\0';
    }
    return out;
  };
  struct
  {
    const char* name;
    // A std::string because the UTF-16 texts are full of zero bytes: the check gets the size along
    // with the pointer, so the text need not end at the first one.
    std::string text;
    const char* hint;
    // An empty string is not the same as NULL: it stands for an edit that writes nothing, the
    // removal of the byte-order mark.
    const char* fix; // NULL: no edit
  } cases[] = {
    { "byte-order mark", "\xEF\xBB\xBF" + declaration + "\n" + body,
      "the file starts with a UTF-8 byte-order mark (the bytes EF BB BF), which the reader does not take: remove it", "" },
    { "binary", std::string("bplist00\xd1\x01\x02TBoot\xd0\x08", 16),
      "this is a binary property list: turn it into XML first, for instance with plutil -convert xml1", NULL },
    { "UTF-16 with its mark", utf16(declaration + "\n" + body, false, true),
      "the file is UTF-16 text: save it as UTF-8 (for instance with iconv -f UTF-16 -t UTF-8)", NULL },
    { "UTF-16 big-endian without mark", utf16(declaration + "\n" + body, true, false),
      "the file is UTF-16 text: save it as UTF-8 (for instance with iconv -f UTF-16 -t UTF-8)", NULL },
    { "UTF-16 little-endian without mark", utf16(declaration + "\n" + body, false, false),
      "the file is UTF-16 text: save it as UTF-8 (for instance with iconv -f UTF-16 -t UTF-8)", NULL },
    { "comment first", "<!-- mine -->\n" + declaration + "\n" + body, "the reader takes no comments (<!-- ... -->): remove this one", NULL },
    { "comment inside", declaration + "\n" + "<plist version=\"1.0\">\n<dict>\n<!-- mine -->\n</dict>\n</plist>\n",
      "the reader takes no comments (<!-- ... -->): remove this one", NULL },
    { "document type first", "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"x.dtd\">\n" + body,
      "the XML declaration must come before the document type: begin the file with <?xml version=\"1.0\" encoding=\"UTF-8\"?>",
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" },
    { "no declaration", body, "the file has no XML declaration: begin it with <?xml version=\"1.0\" encoding=\"UTF-8\"?>",
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" },
    { "no declaration, plist without attributes", "<plist>\n<dict>\n</dict>\n</plist>\n",
      "the file has no XML declaration: begin it with <?xml version=\"1.0\" encoding=\"UTF-8\"?>",
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" },
  };
  Assistance options;
  options.hints = true;
  for (const auto& c : cases) {
    Report report = checkConfig(c.text.c_str(), c.text.size(), "config.plist", CheckOptions(), options);
    // A file that gets one of these hints must have stopped the read; a report that merely holds
    // findings is not enough.
    ASSERT_EQ(report.outcome, Outcome::Stopped) << c.name;
    // The last finding is examined here, where TypingSlips takes the first: the hint wanted is the
    // one that goes with the end of the read.
    const Finding& finding = report.findings.back();
    EXPECT_EQ(finding.hint(), c.hint) << c.name;
    // Compares presence only, so that an edit where none is sure fails as well as a lacking one.
    // The condition that follows tests both pointers again, since EXPECT does not leave the loop
    // and a lacking fix must not be dereferenced.
    EXPECT_EQ(finding.fix() != NULL, c.fix != NULL) << c.name;
    if (c.fix != NULL && finding.fix() != NULL) {
      EXPECT_EQ(finding.fix()->edits[0].text, c.fix) << c.name;
      // Both kinds of edit act on the very start of the file: the mark is taken from there and the
      // declaration put there, before a document type if there is one.
      EXPECT_EQ(finding.fix()->edits[0].begin, 0u) << c.name;
    }
  }
  // A file without a declaration that reads anyway gets nothing.
  std::string reads = "<dict>\n<key>Boot</key><dict/>\n</dict>\n";
  // Having no declaration is not enough for the hint: this text begins at the dictionary and gives
  // no finding, while the texts above that begin with a plist tag stop the read.
  Report report = checkConfig(reads.c_str(), reads.size(), "config.plist", CheckOptions(), options);
  EXPECT_TRUE(report.findings.empty());
}

// A fix replaces exactly the bytes of the key, the word or the element.
TEST(Hints, FixesReplaceTheirText)
{
  struct FixCase
  {
    const char* body;
    // The bytes the edit must cover in the source. For a key or a word that is the text inside its
    // element; for a value of the wrong type it is the whole element, since its tags change too.
    const char* replaced;
    const char* fix;
  } cases[] = {
    { "<key>SMBIOS</key><dict>\n  <key>BiosRelaseDate</key><string>x</string></dict>", "BiosRelaseDate", "BiosReleaseDate" },
    { "<key>GUI</key><dict>\n<key>EmbeddedThemeType</key> <string>Drak</string></dict>", "Drak", "Dark" },
    { "<key>Boot</key><dict>\n<key>Arguments</key><true/></dict>", "<true/>", "<string>true</string>" },
  };
  Assistance options;
  options.hints = true;
  for (const FixCase& c : cases) {
    std::string text = plist(c.body);
    Report report = checkConfig(text.c_str(), text.size(), "config.plist", CheckOptions(), options);
    // Exactly one finding, so that findings[0] is surely the slip and nothing else in the body is
    // complained of.
    ASSERT_EQ(report.findings.size(), 1u) << c.body;
    const Finding& finding = report.findings[0];
    ASSERT_NE(finding.fix(), nullptr) << c.body;
    const Edit& edit = finding.fix()->edits[0];
    EXPECT_EQ(report.pointAt(edit.begin).line, 2) << c.body;
    // The range is half open: for 'Drak' end - begin is 4, and substr gives those four bytes.
    // Comparing them with the source catches an edit that is shifted or that takes in a
    // neighbouring tag.
    EXPECT_EQ(text.substr(edit.begin, edit.end - edit.begin), c.replaced) << c.body;
    EXPECT_EQ(edit.text, c.fix) << c.body;
  }
}

// Keys on one line, the same one twice: each finding's fix is its own key.
TEST(Hints, FixesOfKeysOnOneLine)
{
  // A fix found by searching the line for the key's name would hit the first 'Tmeout' for both
  // findings. Three slips on one line show that each finding keeps the place of its own key.
  std::string text = plist("<key>Boot</key><dict>\n<key>Tmeout</key><integer>1</integer><key>Fsat</key><true/><key>Tmeout</key><integer>2</integer></dict>");
  Assistance options;
  options.hints = true;
  Report report = checkConfig(text.c_str(), text.size(), "config.plist", CheckOptions(), options);
  ASSERT_EQ(report.findings.size(), 3u);
  // Starts just after the line feed, so that a position in it is a column counted from zero.
  std::string line = text.substr(text.find('\n') + 1);
  // In the order the keys stand in, which is also the order expected of the findings: find gives
  // the first 'Tmeout' at 5 and 'Fsat' at 42, rfind the last 'Tmeout' at 64.
  size_t expected[] = { line.find("Tmeout"), line.find("Fsat"), line.rfind("Tmeout") };
  for (size_t i = 0; i < 3; ++i) {
    const Finding& finding = report.findings[i];
    ASSERT_NE(finding.fix(), nullptr) << i;
    SourcePoint at = report.pointAt(finding.fix()->edits[0].begin);
    EXPECT_EQ(at.line, 2) << i;
    // Columns count from 1, hence the + 1: the three keys are expected at columns 6, 43 and 65.
    EXPECT_EQ((size_t)at.column, expected[i] + 1) << i;
    // Both 'Tmeout' findings carry the same fix, although making both would give the dictionary
    // two 'Timeout' keys; the hints do not rule that out. The Fixes tests cover it, where two keys
    // renamed to one leave the text as it was.
    EXPECT_EQ(finding.fix()->edits[0].text, i == 1 ? "Fast" : "Timeout") << i;
  }
}

// Without the option, and for a text without findings, nothing is added.
TEST(Hints, OnlyWhenAsked)
{
  // No line feed is needed before the slip, as no line number is compared here.
  std::string text = plist("<key>SMBIOS</key><dict><key>BiosRelaseDate</key><string>x</string></dict>");
  // Called without options, so the defaults apply: the finding is still reported, and only its
  // hint and fix are absent.
  Report report = checkConfig(text.c_str(), text.size(), "config.plist");
  ASSERT_EQ(report.findings.size(), 1u);
  EXPECT_EQ(report.findings[0].hint(), "");
  EXPECT_EQ(report.findings[0].fix(), nullptr);
}

// Pins down what counts as one step. Swapping two neighbours is one ('ab' to 'ba'), and case is
// free ('Dark' to 'dARK'). 'ca' to 'abc' is 3 because a swapped pair may not be edited again:
// swapping to 'ac' and then putting 'b' between would make 2. 'kitten' to 'sitting' is 3: k to s,
// e to i, and a g added.
TEST(Hints, Distance)
{
  struct
  {
    const char* a;
    const char* b;
    size_t distance;
  } cases[] = {
    { "", "", 0 }, { "abc", "", 3 }, { "ab", "ba", 1 }, { "Dark", "dARK", 0 }, { "ca", "abc", 3 },
    { "BiosRelaseDate", "BiosReleaseDate", 1 }, { "kitten", "sitting", 3 },
  };
  for (const auto& c : cases) EXPECT_EQ(hintDistance(c.a, c.b), c.distance) << c.a << " / " << c.b;
}

} // namespace
