// What each rule of the message table means to the person who edits the file
// by hand: a title, what was checked and what the loader then does with the
// value, a wrong and a right example, and whether ordalint-each --fix mends
// it. One entry per row of messageForms but "other", keyed by the row's id,
// so that the explanation of a rule, its help in a report and its hover in
// an editor read the same text.
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <string.h>

// Whether ordalint-each --fix mends a finding of the rule.
enum class MessageFix : uint8_t
{
  Never,
  Sometimes, // only the cases fixText names
  Always,
};

// How an example stands in a file.
enum class MessageExampleShape : uint8_t
{
  Entries,  // entries of the top-level <dict>: the declaration, <plist> and <dict> before them, their ends after
  FileEnd,  // the end of a file: the declaration, <plist> and <dict> before it, nothing after
  WholeFile // the whole file
};

struct MessageHelp
{
  const char* id;   // the rule id of the row
  const char* name; // a title of a few words
  const char* text; // what is checked, what the loader then does, what to do
  MessageExampleShape shape;
  const char* wrong; // brings the message; NULL when no file can
  const char* right; // the same put right: no finding at all
  MessageFix fix;
  const char* fixText; // when --fix mends it; NULL when it never does
};

// The example of subentries-too-deep nests 33 levels: one line, repeated here.
#define MESSAGE_HELP_LEVEL "      <dict><key>SubEntries</key><array>\n"
#define MESSAGE_HELP_LEVEL_END "</array></dict>"
#define MESSAGE_HELP_TIMES4(s) s s s s
#define MESSAGE_HELP_TIMES32(s) MESSAGE_HELP_TIMES4(MESSAGE_HELP_TIMES4(s) MESSAGE_HELP_TIMES4(s))

// What the markup rules say of the read.
#define MESSAGE_HELP_STOPS \
  "The read stops here: the rest of the file is not read, so none of it is checked, and ordalint exits with status 1."

// In the order of messageForms.
inline constexpr MessageHelp messageHelp[] = {
  // The reader's markup errors.
  { "expected-opening-tag", "Skipped key without a value",
    "The value of a key that is skipped (one this dictionary does not know, a comment key beginning with #, or "
    "SubEntries nested too deep) is passed over whole, but it must be there: here a closing tag came right after "
    "the key. " MESSAGE_HELP_STOPS " Give the key its value, or remove the key.",
    MessageExampleShape::Entries,
    "<key>Boot</key>\n"
    "<dict>\n"
    "  <key>#Timeout</key>\n"
    "</dict>",
    "<key>Boot</key>\n"
    "<dict>\n"
    "  <key>#Timeout</key>\n"
    "  <integer>5</integer>\n"
    "</dict>",
    MessageFix::Never, NULL },
  { "expected-closing-tag", "Element closed by another name",
    "An element that holds a text (<string>, <integer>, <data>, <key>...) must end with the closing tag of its own "
    "name, and so must every element of a value that is skipped; here the closing tag has another name, or an "
    "element was opened inside the text. " MESSAGE_HELP_STOPS " Close the element with its own name, as "
    "<integer>5</integer>.",
    MessageExampleShape::Entries,
    "<key>Boot</key>\n"
    "<dict>\n"
    "  <key>Timeout</key>\n"
    "  <integer>5</string>\n"
    "</dict>",
    "<key>Boot</key>\n"
    "<dict>\n"
    "  <key>Timeout</key>\n"
    "  <integer>5</integer>\n"
    "</dict>",
    MessageFix::Never, NULL },
  { "expecting-element", "Element of another name",
    "Would report an element of another name where one particular element had to come. No file brings this "
    "message: the step of the reader that makes it is never used, and an element of the wrong name is reported "
    "as unexpected-tag, expecting-tag or by the value's own rule.",
    MessageExampleShape::Entries, NULL,
    "<key>Boot</key>\n"
    "<dict>\n"
    "  <key>Timeout</key>\n"
    "  <integer>5</integer>\n"
    "</dict>",
    MessageFix::Never, NULL },
  { "expecting-closing-tag", "Closing tag of a dictionary or list",
    "Would report an opening tag where the closing tag of a <dict> or an <array> had to come. No file brings this "
    "message: the reader reads the end of a dictionary or a list only once it has seen that its closing tag comes "
    "next, and anything else there is read as the next entry or element, and reported as such.",
    MessageExampleShape::Entries, NULL,
    "<key>DisableDrivers</key>\n"
    "<array>\n"
    "  <string>UnwantedDriver</string>\n"
    "</array>",
    MessageFix::Never, NULL },
  { "expecting-opening-tag", "Dictionary or list missing",
    "A key whose value is a dictionary or a list (a section, DSDT, Patches...) must be followed by its <dict> or "
    "<array>; here the closing tag of that same name came instead, so the value is missing. " MESSAGE_HELP_STOPS
    " Write the value, or remove the key.",
    MessageExampleShape::Entries,
    "<key>ACPI</key>\n"
    "<dict>\n"
    "  <key>DSDT</key>\n"
    "</dict>",
    "<key>ACPI</key>\n"
    "<dict>\n"
    "  <key>DSDT</key>\n"
    "  <dict>\n"
    "    <key>Name</key>\n"
    "    <string>DSDT.aml</string>\n"
    "  </dict>\n"
    "</dict>",
    MessageFix::Never, NULL },
  { "expecting-tag", "Wrong element for a dictionary or list",
    "A key whose value is a dictionary (a section, DSDT, Fixes...) must be followed by a <dict>, one whose value "
    "is a list (DisableDrivers, Patches...) by an <array>, and the file must hold one <dict> after its header; "
    "here another element came. A file that does not begin with the XML declaration meets this too, as in the "
    "example: its header is then not passed over, and the <plist> tag stands where the <dict> must be. "
    MESSAGE_HELP_STOPS " Write the element the key takes (ordalint-each --schema lists every key with its type).",
    MessageExampleShape::WholeFile,
    "<plist>\n"
    "<dict>\n"
    "</dict>\n"
    "</plist>\n",
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<plist>\n"
    "<dict>\n"
    "</dict>\n"
    "</plist>\n",
    MessageFix::Sometimes,
    "Only in a file that does not begin with the XML declaration, when adding it lets the read go further: --fix "
    "adds it at the start of the file." },
  { "text-and-tag", "Text and elements in a skipped value",
    "In a value that is skipped (that of a key this dictionary does not know, of a comment key beginning with #, "
    "or of SubEntries nested too deep), an element holds a text and other elements as well, which no element of a "
    "property list does. " MESSAGE_HELP_STOPS " Remove the stray text (often a value pasted without its tags), "
    "or the whole entry.",
    MessageExampleShape::Entries,
    "<key>Boot</key>\n"
    "<dict>\n"
    "  <key>#Old</key>\n"
    "  <dict>\n"
    "    note\n"
    "    <key>Timeout</key>\n"
    "    <integer>5</integer>\n"
    "  </dict>\n"
    "</dict>",
    "<key>Boot</key>\n"
    "<dict>\n"
    "  <key>#Old</key>\n"
    "  <dict>\n"
    "    <key>Timeout</key>\n"
    "    <integer>5</integer>\n"
    "  </dict>\n"
    "</dict>",
    MessageFix::Never, NULL },
  { "text-after-tag", "Text after an element in a skipped value",
    "In a value that is skipped (that of a key this dictionary does not know, of a comment key beginning with #, "
    "or of SubEntries nested too deep), a text follows the closing tag of an element, where only a tag may come. "
    "Outside skipped values the same slip is reported as expecting-tag-start. " MESSAGE_HELP_STOPS
    " Remove the stray text, or put it inside the element.",
    MessageExampleShape::Entries,
    "<key>Boot</key>\n"
    "<dict>\n"
    "  <key>#Arguments</key>\n"
    "  <string>-v</string> debug=0x100\n"
    "</dict>",
    "<key>Boot</key>\n"
    "<dict>\n"
    "  <key>#Arguments</key>\n"
    "  <string>-v debug=0x100</string>\n"
    "</dict>",
    MessageFix::Never, NULL },
  { "expecting-tag-start", "Text where a tag should start",
    "The reader met a byte other than '<' where an element must begin: a text between two elements (a value pasted "
    "without its tags, a stray character), a text right inside a <dict> or an <array>, or at the very start of the "
    "file a UTF-8 byte-order mark (the bytes EF BB BF, which most editors do not show; the wrong example begins "
    "with one). " MESSAGE_HELP_STOPS " Remove the stray bytes, or put the text in the element it belongs to.",
    MessageExampleShape::WholeFile,
    "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<plist version=\"1.0\">\n"
    "<dict>\n"
    "</dict>\n"
    "</plist>\n",
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<plist version=\"1.0\">\n"
    "<dict>\n"
    "</dict>\n"
    "</plist>\n",
    MessageFix::Sometimes, "Only a byte-order mark at the start of the file: --fix removes it." },
  { "expecting-tag-end", "Tag not closed by '>'",
    "After a tag's name the reader expects '>' (or '/>'), and met another byte: tags take no attributes, the "
    "reader takes no comments (<!-- ... -->), and a '<' inside a text starts a tag. Only the header's tags may have "
    "attributes, and only when the file begins with the XML declaration; without it the header is not passed "
    "over, and <plist version=\"1.0\"> stops the read, as in the example. " MESSAGE_HELP_STOPS " Remove the "
    "attribute or the comment, or begin the file with the declaration.",
    MessageExampleShape::WholeFile,
    "<plist version=\"1.0\">\n"
    "<dict>\n"
    "</dict>\n"
    "</plist>\n",
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<plist version=\"1.0\">\n"
    "<dict>\n"
    "</dict>\n"
    "</plist>\n",
    MessageFix::Sometimes,
    "Only in a file that does not begin with the XML declaration, when adding it lets the read go further: --fix "
    "adds it at the start of the file." },
  { "unexpected-closing-tag", "Closing tag where a value or key belongs",
    "Where a key or a value's element had to come, the reader met a closing tag: usually a key whose value was "
    "left out, last in its dictionary, or a dictionary inside a list without its own </dict>. The message says "
    "<key> even where a value was expected. " MESSAGE_HELP_STOPS " Write the missing value (or remove the key), "
    "or close the element that is still open.",
    MessageExampleShape::Entries,
    "<key>Boot</key>\n"
    "<dict>\n"
    "  <key>Timeout</key>\n"
    "</dict>",
    "<key>Boot</key>\n"
    "<dict>\n"
    "  <key>Timeout</key>\n"
    "  <integer>5</integer>\n"
    "</dict>",
    MessageFix::Never, NULL },
  { "end-of-file-in-tag", "File ends inside a tag",
    "The file ends in the middle of a tag, before its '>': it was cut short, by a copy or a save that did not "
    "finish for instance. The read ends there, without the end of the file (ordalint exits with status 1), and "
    "end-of-file follows. Restore the end of the file from a copy, or close the tag and every element still open.",
    MessageExampleShape::FileEnd,
    "<key>Boot</key>\n"
    "<dict>\n"
    "  <key>Timeout</key>\n"
    "  <integer>5</integer>\n"
    "</dict",
    "<key>Boot</key>\n"
    "<dict>\n"
    "  <key>Timeout</key>\n"
    "  <integer>5</integer>\n"
    "</dict>\n"
    "</dict>\n"
    "</plist>\n",
    MessageFix::Never, NULL },
  { "end-of-file", "File ends too early",
    "The file ends while a dictionary or a list is still open: closing tags are missing at its end, or more of it "
    "is. The message usually comes twice. What was read is reported, but the read ends without the closing tags "
    "(ordalint exits with status 1), so the checks of the open dictionaries as a whole are not made. Restore the "
    "end of the file from a copy, or add the missing </dict> and </array> (a missing </plist> alone does no harm).",
    MessageExampleShape::FileEnd,
    "<key>Boot</key>\n"
    "<dict>\n"
    "  <key>Timeout</key>\n"
    "  <integer>5</integer>\n",
    "<key>Boot</key>\n"
    "<dict>\n"
    "  <key>Timeout</key>\n"
    "  <integer>5</integer>\n"
    "</dict>\n"
    "</dict>\n",
    MessageFix::Never, NULL },
  { "unexpected-tag", "Element where a key belongs",
    "In a dictionary every value must follow its <key>, and here another element came where the next key was "
    "expected: a value without its key, a second value after one key, or a value left unread after expecting-type "
    "refused it. The message always says <key>. " MESSAGE_HELP_STOPS " Add the key, or remove the extra value.",
    MessageExampleShape::Entries,
    "<key>Boot</key>\n"
    "<dict>\n"
    "  <key>Timeout</key>\n"
    "  <integer>5</integer>\n"
    "  <integer>3</integer>\n"
    "</dict>",
    "<key>Boot</key>\n"
    "<dict>\n"
    "  <key>Timeout</key>\n"
    "  <integer>5</integer>\n"
    "</dict>",
    MessageFix::Never, NULL },
  { "slash-after-self-closing", "Closing tag written as self-closing",
    "A closing tag ends in '/>', as </true/>: a tag is either a closing one (</true>) or a self-closing one "
    "(<true/>), not both. " MESSAGE_HELP_STOPS " Write <true/>, or <true></true>.",
    MessageExampleShape::Entries,
    "<key>Boot</key>\n"
    "<dict>\n"
    "  <key>Fast</key>\n"
    "  </true/>\n"
    "</dict>",
    "<key>Boot</key>\n"
    "<dict>\n"
    "  <key>Fast</key>\n"
    "  <true/>\n"
    "</dict>",
    MessageFix::Never, NULL },
  { "expecting-boolean", "Not a boolean element",
    "A switch takes <true/>, <false/>, or a <string> holding true, false, yes or no; tag names are read with their "
    "letter case, so <True/> is none of these, nor is <integer>1</integer>, nor a value left out. Unlike most wrong "
    "values this stops the read: the rest of the file is not read, so none of it is checked, and ordalint exits "
    "with status 1. Write <true/> or <false/>.",
    MessageExampleShape::Entries,
    "<key>Boot</key>\n"
    "<dict>\n"
    "  <key>Fast</key>\n"
    "  <integer>1</integer>\n"
    "</dict>",
    "<key>Boot</key>\n"
    "<dict>\n"
    "  <key>Fast</key>\n"
    "  <true/>\n"
    "</dict>",
    MessageFix::Sometimes, "Only an <integer> or a <real> holding 1 or 0: --fix writes <true/> or <false/>." },
  { "expecting-key", "Key missing in a dictionary of names",
    "In RenameDevices (under ACPI) and Properties (under Devices, at both its levels), whose keys are names of "
    "your own, every entry must begin with its <key>; here another element came. " MESSAGE_HELP_STOPS
    " Write the key before its value.",
    MessageExampleShape::Entries,
    "<key>ACPI</key>\n"
    "<dict>\n"
    "  <key>RenameDevices</key>\n"
    "  <dict>\n"
    "    <string>GFX0</string>\n"
    "  </dict>\n"
    "</dict>",
    "<key>ACPI</key>\n"
    "<dict>\n"
    "  <key>RenameDevices</key>\n"
    "  <dict>\n"
    "    <key>_SB.PCI0.VID</key>\n"
    "    <string>GFX0</string>\n"
    "  </dict>\n"
    "</dict>",
    MessageFix::Never, NULL },
  { "expecting-string", "Not a string element",
    "A key that takes a text (a name, a path, a version...), and every element of a list of texts (DisableDrivers, "
    "Hide...), takes a <string>; here another element was read, such as <integer>, <real>, <true/> or a <dict>. "
    "Unlike most wrong values this stops the read: the rest of the file is not read, so none of it is checked, and "
    "ordalint exits with status 1. Write the value as a <string>.",
    MessageExampleShape::Entries,
    "<key>SMBIOS</key>\n"
    "<dict>\n"
    "  <key>BoardVersion</key>\n"
    "  <real>1.0</real>\n"
    "</dict>",
    "<key>SMBIOS</key>\n"
    "<dict>\n"
    "  <key>BoardVersion</key>\n"
    "  <string>1.0</string>\n"
    "</dict>",
    MessageFix::Sometimes,
    "Only <true/>, <false/>, or an <integer>, <real> or <date> holding a text: --fix writes it as a <string> (for "
    "a key that takes a word of a list, only when the text is one of its words)." },
  // Values of the wrong type or out of range.
  { "expecting-type", "None of the value's types",
    "This key takes a value of one of several types, which the message lists (int64 or bool, for instance), and "
    "the element is none of them. The value counts as absent, so the loader uses its default. The element is left "
    "unread: unless the value was simply left out (the next <key> or the dictionary's end follows), the read then "
    "stops at it with unexpected-tag, and the rest of the file is not read. Write the value as one of the types "
    "listed.",
    MessageExampleShape::Entries,
    "<key>Boot</key>\n"
    "<dict>\n"
    "  <key>XMPDetection</key>\n"
    "  <real>1</real>\n"
    "</dict>",
    "<key>Boot</key>\n"
    "<dict>\n"
    "  <key>XMPDetection</key>\n"
    "  <integer>1</integer>\n"
    "</dict>",
    MessageFix::Sometimes,
    "Only when the element holds what one of the types reads: --fix writes a <real> holding a whole number as an "
    "<integer>, <true/> or <false/> as a <string> where a string but no boolean is taken, and 1 or 0 as <true/> "
    "or <false/> where a boolean is." },
  { "expecting-bool", "Not a boolean value",
    "A switch takes <true/>, <false/>, or a <string> holding true, false, yes or no (in any letter case); this "
    "element holds none of them: a <string> with another text, or a <true> or <false> with a text inside. The value "
    "counts as absent, so the loader uses its default, and the read goes on with the next key. Write <true/> or "
    "<false/>.",
    MessageExampleShape::Entries,
    "<key>Boot</key>\n"
    "<dict>\n"
    "  <key>Fast</key>\n"
    "  <string>1</string>\n"
    "</dict>",
    "<key>Boot</key>\n"
    "<dict>\n"
    "  <key>Fast</key>\n"
    "  <true/>\n"
    "</dict>",
    MessageFix::Sometimes, "Only a <string> holding 1 or 0: --fix writes <true/> or <false/>." },
  { "expecting-data", "Not a bytes value",
    "A key that takes bytes (Find, Replace, ROM, ImageData...) takes a <data> element holding them in Base64, or a "
    "<string> whose text is taken as the bytes; this element is neither. The value counts as absent, so the loader "
    "uses its default, and the read goes on with the next key. Write the bytes as <data> in Base64 (the text of a "
    "<data> is not checked: one that is not Base64 is taken as whatever it decodes to, without a message).",
    MessageExampleShape::Entries,
    "<key>RtVariables</key>\n"
    "<dict>\n"
    "  <key>ROM</key>\n"
    "  <integer>112233445566</integer>\n"
    "</dict>",
    "<key>RtVariables</key>\n"
    "<dict>\n"
    "  <key>ROM</key>\n"
    "  <data>ESIzRFVm</data>\n"
    "</dict>",
    MessageFix::Never, NULL },
  { "expecting-integer-element", "Not an integer element",
    "A key that takes a number takes an <integer>, or a <string> holding the number; this element is another one "
    "(<real>, <data>, <true/>...). The value counts as absent, so the loader uses its default, and the read goes "
    "on with the next key. When the value was left out, the next <key> is taken for it, and the read then stops at "
    "that key's value with unexpected-tag. Write the number as an <integer>.",
    MessageExampleShape::Entries,
    "<key>Boot</key>\n"
    "<dict>\n"
    "  <key>Timeout</key>\n"
    "  <real>5</real>\n"
    "</dict>",
    "<key>Boot</key>\n"
    "<dict>\n"
    "  <key>Timeout</key>\n"
    "  <integer>5</integer>\n"
    "</dict>",
    MessageFix::Sometimes, "Only a <real> holding a whole number: --fix writes it as an <integer>." },
  { "integer-range", "Number out of range",
    "The number does not fit the key's type; the message gives the smallest and the largest number it takes (the "
    "type is 8 to 64 bits wide, signed or not). A negative number never fits an unsigned type, and a hexadecimal "
    "number is never negative, so 0xFFFFFFFF does not fit a signed 32-bit key. The value counts as absent, so the "
    "loader uses its default, and the read goes on with the next key. Write a number between the two bounds.",
    MessageExampleShape::Entries,
    "<key>CPU</key>\n"
    "<dict>\n"
    "  <key>QPI</key>\n"
    "  <integer>70000</integer>\n"
    "</dict>",
    "<key>CPU</key>\n"
    "<dict>\n"
    "  <key>QPI</key>\n"
    "  <integer>4800</integer>\n"
    "</dict>",
    MessageFix::Never, NULL },
  { "integer-start", "Number that does not start as one",
    "A number starts with a decimal digit or a minus sign, or it is hexadecimal: a text whose second character is "
    "x or X, as 0x1F. An empty value, a plus sign or a word is none of these. The value counts as absent, so the "
    "loader uses its default, and the read goes on with the next key. Write the number alone, as 5, -1 or 0x1F.",
    MessageExampleShape::Entries,
    "<key>Boot</key>\n"
    "<dict>\n"
    "  <key>Timeout</key>\n"
    "  <integer>+5</integer>\n"
    "</dict>",
    "<key>Boot</key>\n"
    "<dict>\n"
    "  <key>Timeout</key>\n"
    "  <integer>5</integer>\n"
    "</dict>",
    MessageFix::Never, NULL },
  { "integer-no-digit", "Number without digits",
    "The number is only a minus sign, or only a prefix such as 0x (any two characters ending in x or X): no digit "
    "follows. The value counts as absent, so the loader uses its default, and the read goes on with the next key. "
    "Write the digits, or remove the key.",
    MessageExampleShape::Entries,
    "<key>RtVariables</key>\n"
    "<dict>\n"
    "  <key>CsrActiveConfig</key>\n"
    "  <integer>0x</integer>\n"
    "</dict>",
    "<key>RtVariables</key>\n"
    "<dict>\n"
    "  <key>CsrActiveConfig</key>\n"
    "  <integer>0x67</integer>\n"
    "</dict>",
    MessageFix::Never, NULL },
  { "integer-decimal-digits", "Not a decimal number",
    "After its first character a decimal number holds only the digits 0 to 9: no decimal point, unit, separator or "
    "space inside (1.5, 5s, 1 000). The value counts as absent, so the loader uses its default, and the read goes "
    "on with the next key. Write a whole number, or a hexadecimal one beginning with 0x.",
    MessageExampleShape::Entries,
    "<key>Boot</key>\n"
    "<dict>\n"
    "  <key>Timeout</key>\n"
    "  <integer>5s</integer>\n"
    "</dict>",
    "<key>Boot</key>\n"
    "<dict>\n"
    "  <key>Timeout</key>\n"
    "  <integer>5</integer>\n"
    "</dict>",
    MessageFix::Never, NULL },
  { "integer-hex-digits", "Not a hexadecimal number",
    "After 0x a hexadecimal number holds only the digits 0 to 9 and the letters a to f or A to F: no space, no "
    "second 0x, no suffix such as h. Any text whose second character is x or X is read as hexadecimal, whatever "
    "its first one, so 5x10 is taken as 0x10. The value counts as absent, so the loader uses its default, and the "
    "read goes on with the next key. Write 0x and the digits, as 0x3E7.",
    MessageExampleShape::Entries,
    "<key>RtVariables</key>\n"
    "<dict>\n"
    "  <key>CsrActiveConfig</key>\n"
    "  <integer>0x3E7h</integer>\n"
    "</dict>",
    "<key>RtVariables</key>\n"
    "<dict>\n"
    "  <key>CsrActiveConfig</key>\n"
    "  <integer>0x3E7</integer>\n"
    "</dict>",
    MessageFix::Never, NULL },
  { "true-with-text", "Text inside <true>",
    "<true/> holds no text: <true>yes</true> is refused, and expecting-bool reports it a second time just after. "
    "The value counts as absent, so the loader uses its default, and the read goes on with the next key. Write "
    "<true/>.",
    MessageExampleShape::Entries,
    "<key>Boot</key>\n"
    "<dict>\n"
    "  <key>Fast</key>\n"
    "  <true>yes</true>\n"
    "</dict>",
    "<key>Boot</key>\n"
    "<dict>\n"
    "  <key>Fast</key>\n"
    "  <true/>\n"
    "</dict>",
    MessageFix::Never, NULL },
  { "false-with-text", "Text inside <false>",
    "<false/> holds no text: <false>0</false> is refused, and expecting-bool reports it a second time just after. "
    "The value counts as absent, so the loader uses its default, and the read goes on with the next key. Write "
    "<false/>.",
    MessageExampleShape::Entries,
    "<key>Boot</key>\n"
    "<dict>\n"
    "  <key>Fast</key>\n"
    "  <false>0</false>\n"
    "</dict>",
    "<key>Boot</key>\n"
    "<dict>\n"
    "  <key>Fast</key>\n"
    "  <false/>\n"
    "</dict>",
    MessageFix::Never, NULL },
  { "embedded-theme-type", "Unknown built-in theme type",
    "EmbeddedThemeType takes one of the words Dark, Light or Daytime (in any letter case). Any other text is "
    "refused; the value is dropped, and with it the whole GUI section, which is not taken without a valid "
    "EmbeddedThemeType (an empty <string> does the same, without a message). Write one of the three words.",
    MessageExampleShape::Entries,
    "<key>GUI</key>\n"
    "<dict>\n"
    "  <key>EmbeddedThemeType</key>\n"
    "  <string>Drak</string>\n"
    "</dict>",
    "<key>GUI</key>\n"
    "<dict>\n"
    "  <key>EmbeddedThemeType</key>\n"
    "  <string>Dark</string>\n"
    "</dict>",
    MessageFix::Sometimes,
    "Only a text one or two letters away from one of the words (fewer than a third of its length), and nearer "
    "to it than to any other: --fix writes that word." },
  { "unknown-language", "Unknown language",
    "Language must contain one of the codes en, ru, ua, fr, it, es, pt, br, de, nl, pl, cz, hr, id, zh_CN, ro or "
    "ko, anywhere in its text and in any letter case (en_US and Deutsch are both taken). A text that contains none "
    "is refused; the value is dropped, and with it the whole GUI section, which is not taken without a valid "
    "Language (an empty <string> does the same, without a message). Write a text that holds one of the codes, "
    "as en_US.",
    MessageExampleShape::Entries,
    "<key>GUI</key>\n"
    "<dict>\n"
    "  <key>Language</key>\n"
    "  <string>ja_JP</string>\n"
    "</dict>",
    "<key>GUI</key>\n"
    "<dict>\n"
    "  <key>Language</key>\n"
    "  <string>en_US</string>\n"
    "</dict>",
    MessageFix::Never, NULL },
  { "subentries-too-deep", "SubEntries nested too deep",
    "A custom entry may hold SubEntries, whose entries may hold SubEntries in turn, 32 deep at most; a 33rd "
    "SubEntries inside them is not read. Its value is skipped whole and counts as absent, and the read goes on "
    "with the next key. Nest the entries less deeply.",
    MessageExampleShape::Entries,
    "<key>GUI</key>\n"
    "<dict>\n"
    "  <key>Custom</key>\n"
    "  <dict>\n"
    "    <key>Entries</key>\n"
    "    <array>\n" MESSAGE_HELP_TIMES32(MESSAGE_HELP_LEVEL) MESSAGE_HELP_LEVEL
    "      <dict><key>Title</key><string>Deep</string></dict>\n"
    "      " MESSAGE_HELP_TIMES32(MESSAGE_HELP_LEVEL_END) MESSAGE_HELP_LEVEL_END "\n"
    "    </array>\n"
    "  </dict>\n"
    "</dict>",
    "<key>GUI</key>\n"
    "<dict>\n"
    "  <key>Custom</key>\n"
    "  <dict>\n"
    "    <key>Entries</key>\n"
    "    <array>\n"
    "      <dict>\n"
    "        <key>Title</key>\n"
    "        <string>Top</string>\n"
    "        <key>SubEntries</key>\n"
    "        <array>\n"
    "          <dict>\n"
    "            <key>Title</key>\n"
    "            <string>Below</string>\n"
    "          </dict>\n"
    "        </array>\n"
    "      </dict>\n"
    "    </array>\n"
    "  </dict>\n"
    "</dict>",
    MessageFix::Never, NULL },
  { "integer-minus-zero", "Minus zero",
    "The number is -0 (or -00...), which is 0 but looks like a mistake. The value is kept, as 0, and the read goes "
    "on with the next key. Write 0, or the negative number you meant.",
    MessageExampleShape::Entries,
    "<key>GUI</key>\n"
    "<dict>\n"
    "  <key>Timezone</key>\n"
    "  <integer>-0</integer>\n"
    "</dict>",
    "<key>GUI</key>\n"
    "<dict>\n"
    "  <key>Timezone</key>\n"
    "  <integer>0</integer>\n"
    "</dict>",
    MessageFix::Never, NULL },
  { "custom-logo-value", "Unknown boot logo",
    "CustomLogo takes a boolean, bytes (<data>), or one of the three words the message names, in any letter case. "
    "Although the message also offers an image pathname, no other text is taken, a pathname included: the value "
    "is dropped and counts as absent, so the loader uses its default. Write one of the words, or <true/> or "
    "<false/>.",
    MessageExampleShape::Entries,
    "<key>Boot</key>\n"
    "<dict>\n"
    "  <key>CustomLogo</key>\n"
    "  <string>Themes</string>\n"
    "</dict>",
    "<key>Boot</key>\n"
    "<dict>\n"
    "  <key>CustomLogo</key>\n"
    "  <string>Theme</string>\n"
    "</dict>",
    MessageFix::Sometimes,
    "Only a text one or two letters away from one of the words (fewer than a third of its length), and nearer "
    "to it than to any other: --fix writes that word." },
  { "boolean-or-always", "Hidden takes a boolean or Always",
    "Hidden, in a custom entry, takes a boolean or the word Always (in any letter case); this is another text. The "
    "value is dropped and counts as absent, so the loader uses its default. Write <true/>, <false/> or "
    "<string>Always</string>.",
    MessageExampleShape::Entries,
    "<key>GUI</key>\n"
    "<dict>\n"
    "  <key>Custom</key>\n"
    "  <dict>\n"
    "    <key>Entries</key>\n"
    "    <array>\n"
    "      <dict>\n"
    "        <key>Hidden</key>\n"
    "        <string>Allways</string>\n"
    "      </dict>\n"
    "    </array>\n"
    "  </dict>\n"
    "</dict>",
    "<key>GUI</key>\n"
    "<dict>\n"
    "  <key>Custom</key>\n"
    "  <dict>\n"
    "    <key>Entries</key>\n"
    "    <array>\n"
    "      <dict>\n"
    "        <key>Hidden</key>\n"
    "        <string>Always</string>\n"
    "      </dict>\n"
    "    </array>\n"
    "  </dict>\n"
    "</dict>",
    MessageFix::Sometimes,
    "Only a text one or two letters away from Always (fewer than a third of its length): --fix writes Always." },
  { "integer-detect-or-no", "Audio Inject takes a number, Detect or No",
    "Inject, under Devices and Audio, takes a layout number or one of the words Detect and No (in any letter "
    "case); this is another text. The value is dropped and counts as absent, so the loader uses its default. Write "
    "the number, or one of the two words.",
    MessageExampleShape::Entries,
    "<key>Devices</key>\n"
    "<dict>\n"
    "  <key>Audio</key>\n"
    "  <dict>\n"
    "    <key>Inject</key>\n"
    "    <string>Detekt</string>\n"
    "  </dict>\n"
    "</dict>",
    "<key>Devices</key>\n"
    "<dict>\n"
    "  <key>Audio</key>\n"
    "  <dict>\n"
    "    <key>Inject</key>\n"
    "    <string>Detect</string>\n"
    "  </dict>\n"
    "</dict>",
    MessageFix::Sometimes,
    "Only a text one or two letters away from one of the words (fewer than a third of its length), and nearer "
    "to it than to any other: --fix writes that word." },
  { "integer-min-or-max", "ConsoleMode takes a number, Min or Max",
    "ConsoleMode, under GUI, takes a mode number or one of the words Min and Max (in any letter case); this is "
    "another text. The value is dropped and counts as absent, so the loader uses its default. Write the number, or "
    "one of the two words.",
    MessageExampleShape::Entries,
    "<key>GUI</key>\n"
    "<dict>\n"
    "  <key>ConsoleMode</key>\n"
    "  <string>Maxi</string>\n"
    "</dict>",
    "<key>GUI</key>\n"
    "<dict>\n"
    "  <key>ConsoleMode</key>\n"
    "  <string>Max</string>\n"
    "</dict>",
    MessageFix::Sometimes,
    "Only a text one or two letters away from one of the words (fewer than a third of its length), and nearer "
    "to it than to any other: --fix writes that word." },
  { "inject-kexts-value", "InjectKexts takes a boolean or Detect",
    "InjectKexts, under SystemParameters, takes a boolean or the word Detect (in any letter case); this is another "
    "text, or an empty one. The value is dropped and counts as absent, so the loader uses its default. Write "
    "<true/>, <false/> or <string>Detect</string>.",
    MessageExampleShape::Entries,
    "<key>SystemParameters</key>\n"
    "<dict>\n"
    "  <key>InjectKexts</key>\n"
    "  <string>Detct</string>\n"
    "</dict>",
    "<key>SystemParameters</key>\n"
    "<dict>\n"
    "  <key>InjectKexts</key>\n"
    "  <string>Detect</string>\n"
    "</dict>",
    MessageFix::Sometimes,
    "Only a text one or two letters away from Detect (fewer than a third of its length): --fix writes Detect." },
  { "memory-type", "Unknown memory type",
    "Type, in a memory module under SMBIOS, takes one of the words DDR, DDR2, DDR3 or DDR4 (in any letter case); "
    "this is another text, or an empty one. The value is dropped and counts as absent, so the loader uses its "
    "default; the rest of the module is kept. Write one of the four words.",
    MessageExampleShape::Entries,
    "<key>SMBIOS</key>\n"
    "<dict>\n"
    "  <key>Memory</key>\n"
    "  <dict>\n"
    "    <key>Modules</key>\n"
    "    <array>\n"
    "      <dict>\n"
    "        <key>Type</key>\n"
    "        <string>DDR 4</string>\n"
    "      </dict>\n"
    "    </array>\n"
    "  </dict>\n"
    "</dict>",
    "<key>SMBIOS</key>\n"
    "<dict>\n"
    "  <key>Memory</key>\n"
    "  <dict>\n"
    "    <key>Modules</key>\n"
    "    <array>\n"
    "      <dict>\n"
    "        <key>Type</key>\n"
    "        <string>DDR4</string>\n"
    "      </dict>\n"
    "    </array>\n"
    "  </dict>\n"
    "</dict>",
    MessageFix::Sometimes,
    "Only a text one or two letters away from one of the words (fewer than a third of its length), and nearer "
    "to it than to any other: --fix writes that word (DDR5 is as near to DDR as to DDR4, so it is left as it "
    "is)." },
  { "slot-device-type", "Unknown slot device",
    "Device, in a slot under SMBIOS, takes one of the nine words the message lists (in any letter case); this is "
    "another text, or an empty one. The value is dropped and counts as absent, so the loader uses its default; the "
    "rest of the slot is kept. Write one of the words.",
    MessageExampleShape::Entries,
    "<key>SMBIOS</key>\n"
    "<dict>\n"
    "  <key>Slots</key>\n"
    "  <array>\n"
    "    <dict>\n"
    "      <key>Device</key>\n"
    "      <string>WiFi6</string>\n"
    "    </dict>\n"
    "  </array>\n"
    "</dict>",
    "<key>SMBIOS</key>\n"
    "<dict>\n"
    "  <key>Slots</key>\n"
    "  <array>\n"
    "    <dict>\n"
    "      <key>Device</key>\n"
    "      <string>WIFI</string>\n"
    "    </dict>\n"
    "  </array>\n"
    "</dict>",
    MessageFix::Sometimes,
    "Only a text one or two letters away from one of the words (fewer than a third of its length), and nearer "
    "to it than to any other: --fix writes that word." },
  // Keys.
  { "unknown-key", "Unknown key",
    "This dictionary has no key of this name (keys are compared without regard to ASCII letter case). The key and "
    "its value are skipped whole, whatever the value holds, as if they were not there; only broken markup in the "
    "value still stops the read. Keys that begin with # are comments and are skipped without a message. Correct "
    "the name, move the key to the dictionary it belongs to, or remove it.",
    MessageExampleShape::Entries,
    "<key>Boot</key>\n"
    "<dict>\n"
    "  <key>Timeot</key>\n"
    "  <integer>5</integer>\n"
    "</dict>",
    "<key>Boot</key>\n"
    "<dict>\n"
    "  <key>Timeout</key>\n"
    "  <integer>5</integer>\n"
    "</dict>",
    MessageFix::Sometimes,
    "Only a name one or two letters away from a key of this dictionary (fewer than a third of its length), nearer "
    "to it than to any other, when the dictionary does not hold that key already and the key takes the value "
    "written: --fix renames the key. A name that is a key of another dictionary gets a hint saying where, and no "
    "fix." },
  { "already-defined", "Value read twice",
    "Would report a value read a second time without being forgotten first. No file brings this message: a key "
    "written twice is reported as key-previously-defined (among the DSDT fixes as was-already-defined, "
    "defined-under-new-name or defined-under-old-name), and its first value is forgotten before the second is "
    "read.",
    MessageExampleShape::Entries, NULL,
    "<key>Boot</key>\n"
    "<dict>\n"
    "  <key>Timeout</key>\n"
    "  <integer>5</integer>\n"
    "</dict>",
    MessageFix::Never, NULL },
  { "key-previously-defined", "Key written twice",
    "The same key appears twice in one dictionary (letter case aside: Timeout and timeout are one key). The first "
    "value is forgotten whole and the last one counts: a dictionary written twice is not merged, only the last "
    "one is read. When the first had been dropped already, by a check it failed, the second comes without this "
    "message. Keep one of them.",
    MessageExampleShape::Entries,
    "<key>Boot</key>\n"
    "<dict>\n"
    "  <key>Timeout</key>\n"
    "  <integer>5</integer>\n"
    "  <key>Timeout</key>\n"
    "  <integer>3</integer>\n"
    "</dict>",
    "<key>Boot</key>\n"
    "<dict>\n"
    "  <key>Timeout</key>\n"
    "  <integer>3</integer>\n"
    "</dict>",
    MessageFix::Never, NULL },
  { "defined-under-new-name", "DSDT fix under both names",
    "A DSDT fix (under ACPI, DSDT and Fixes) can be written under its name (AddDTGP) or under its name with its bit "
    "(AddDTGP_0001); here the first comes after the second, which the message names. Only the value written last "
    "counts; the first is forgotten. Keep one of the two.",
    MessageExampleShape::Entries,
    "<key>ACPI</key>\n"
    "<dict>\n"
    "  <key>DSDT</key>\n"
    "  <dict>\n"
    "    <key>Fixes</key>\n"
    "    <dict>\n"
    "      <key>AddDTGP_0001</key>\n"
    "      <true/>\n"
    "      <key>AddDTGP</key>\n"
    "      <false/>\n"
    "    </dict>\n"
    "  </dict>\n"
    "</dict>",
    "<key>ACPI</key>\n"
    "<dict>\n"
    "  <key>DSDT</key>\n"
    "  <dict>\n"
    "    <key>Fixes</key>\n"
    "    <dict>\n"
    "      <key>AddDTGP_0001</key>\n"
    "      <true/>\n"
    "    </dict>\n"
    "  </dict>\n"
    "</dict>",
    MessageFix::Never, NULL },
  { "defined-under-old-name", "DSDT fix under both names",
    "A DSDT fix (under ACPI, DSDT and Fixes) can be written under its name (AddDTGP) or under its name with its bit "
    "(AddDTGP_0001); here the second comes after the first, which the message names. Only the value written last "
    "counts; the first is forgotten. Keep one of the two.",
    MessageExampleShape::Entries,
    "<key>ACPI</key>\n"
    "<dict>\n"
    "  <key>DSDT</key>\n"
    "  <dict>\n"
    "    <key>Fixes</key>\n"
    "    <dict>\n"
    "      <key>AddDTGP</key>\n"
    "      <true/>\n"
    "      <key>AddDTGP_0001</key>\n"
    "      <false/>\n"
    "    </dict>\n"
    "  </dict>\n"
    "</dict>",
    "<key>ACPI</key>\n"
    "<dict>\n"
    "  <key>DSDT</key>\n"
    "  <dict>\n"
    "    <key>Fixes</key>\n"
    "    <dict>\n"
    "      <key>AddDTGP_0001</key>\n"
    "      <false/>\n"
    "    </dict>\n"
    "  </dict>\n"
    "</dict>",
    MessageFix::Never, NULL },
  { "was-already-defined", "DSDT fix written twice",
    "The same DSDT fix (under ACPI, DSDT and Fixes) appears twice under the same name, letter case aside. Only the "
    "value written last counts; the first is forgotten. Keep one of them.",
    MessageExampleShape::Entries,
    "<key>ACPI</key>\n"
    "<dict>\n"
    "  <key>DSDT</key>\n"
    "  <dict>\n"
    "    <key>Fixes</key>\n"
    "    <dict>\n"
    "      <key>FixShutdown</key>\n"
    "      <true/>\n"
    "      <key>FixShutdown</key>\n"
    "      <false/>\n"
    "    </dict>\n"
    "  </dict>\n"
    "</dict>",
    "<key>ACPI</key>\n"
    "<dict>\n"
    "  <key>DSDT</key>\n"
    "  <dict>\n"
    "    <key>Fixes</key>\n"
    "    <dict>\n"
    "      <key>FixShutdown</key>\n"
    "      <false/>\n"
    "    </dict>\n"
    "  </dict>\n"
    "</dict>",
    MessageFix::Never, NULL },
  // Rules that tie the keys of one dictionary together.
  { "ati-data-without-controller", "ATIConnectorsData without a controller",
    "ATIConnectorsData, under KernelAndKextPatches, is used only together with ATIConnectorsController, which is "
    "missing here (or empty). The value stays as read and nothing is dropped, but the loader ignores it. Add "
    "ATIConnectorsController, or remove ATIConnectorsData.",
    MessageExampleShape::Entries,
    "<key>KernelAndKextPatches</key>\n"
    "<dict>\n"
    "  <key>ATIConnectorsData</key>\n"
    "  <data>AAEC</data>\n"
    "</dict>",
    "<key>KernelAndKextPatches</key>\n"
    "<dict>\n"
    "  <key>ATIConnectorsController</key>\n"
    "  <string>Controller</string>\n"
    "  <key>ATIConnectorsData</key>\n"
    "  <data>AAEC</data>\n"
    "</dict>",
    MessageFix::Never, NULL },
  { "ati-patch-without-controller", "ATIConnectorsPatch without a controller",
    "ATIConnectorsPatch, under KernelAndKextPatches, is used only together with ATIConnectorsController, which is "
    "missing here (or empty). The value stays as read and nothing is dropped, but the loader ignores it. Add "
    "ATIConnectorsController, or remove ATIConnectorsPatch.",
    MessageExampleShape::Entries,
    "<key>KernelAndKextPatches</key>\n"
    "<dict>\n"
    "  <key>ATIConnectorsPatch</key>\n"
    "  <data>AAEC</data>\n"
    "</dict>",
    "<key>KernelAndKextPatches</key>\n"
    "<dict>\n"
    "  <key>ATIConnectorsController</key>\n"
    "  <string>Controller</string>\n"
    "  <key>ATIConnectorsPatch</key>\n"
    "  <data>AAEC</data>\n"
    "</dict>",
    MessageFix::Never, NULL },
  { "ati-patch-empty", "Empty ATIConnectorsPatch",
    "ATIConnectorsPatch, under KernelAndKextPatches, holds no bytes, and ATIConnectorsController is missing; this "
    "comes after ati-patch-without-controller (with a controller an empty patch is not reported). The value stays "
    "as read and nothing is dropped, but the loader ignores it. Remove the empty ATIConnectorsPatch, or give it "
    "its bytes and a controller.",
    MessageExampleShape::Entries,
    "<key>KernelAndKextPatches</key>\n"
    "<dict>\n"
    "  <key>ATIConnectorsPatch</key>\n"
    "  <data></data>\n"
    "</dict>",
    "<key>KernelAndKextPatches</key>\n"
    "<dict>\n"
    "  <key>FakeCPUID</key>\n"
    "  <integer>0</integer>\n"
    "</dict>",
    MessageFix::Never, NULL },
  { "custom-without-inject", "EDID Inject without Custom",
    "Under Graphics and EDID, Inject is true but Custom, the EDID bytes to inject, is missing (the message says "
    "'defined': it means true). The whole EDID dictionary is dropped, its other keys included, and counts as "
    "absent, so the loader uses its defaults. Add Custom, or set Inject to false.",
    MessageExampleShape::Entries,
    "<key>Graphics</key>\n"
    "<dict>\n"
    "  <key>EDID</key>\n"
    "  <dict>\n"
    "    <key>Inject</key>\n"
    "    <true/>\n"
    "  </dict>\n"
    "</dict>",
    "<key>Graphics</key>\n"
    "<dict>\n"
    "  <key>EDID</key>\n"
    "  <dict>\n"
    "    <key>Inject</key>\n"
    "    <false/>\n"
    "  </dict>\n"
    "</dict>",
    MessageFix::Never, NULL },
  { "custom-inject-false", "EDID Custom with Inject false",
    "Under Graphics and EDID, Custom gives EDID bytes but Inject is false, so they would not be injected. The "
    "whole EDID dictionary is dropped, its other keys included, and counts as absent, so the loader uses its "
    "defaults. Set Inject to true, or remove Custom.",
    MessageExampleShape::Entries,
    "<key>Graphics</key>\n"
    "<dict>\n"
    "  <key>EDID</key>\n"
    "  <dict>\n"
    "    <key>Inject</key>\n"
    "    <false/>\n"
    "    <key>Custom</key>\n"
    "    <data>AAAA</data>\n"
    "  </dict>\n"
    "</dict>",
    "<key>Graphics</key>\n"
    "<dict>\n"
    "  <key>EDID</key>\n"
    "  <dict>\n"
    "    <key>Inject</key>\n"
    "    <false/>\n"
    "  </dict>\n"
    "</dict>",
    MessageFix::Never, NULL },
  { "custom-inject-undefined", "EDID Custom without Inject",
    "Under Graphics and EDID, Custom gives EDID bytes but Inject is missing, so they would not be injected. The "
    "whole EDID dictionary is dropped, its other keys included, and counts as absent, so the loader uses its "
    "defaults. Add Inject set to true, or remove Custom.",
    MessageExampleShape::Entries,
    "<key>Graphics</key>\n"
    "<dict>\n"
    "  <key>EDID</key>\n"
    "  <dict>\n"
    "    <key>Custom</key>\n"
    "    <data>AAAA</data>\n"
    "  </dict>\n"
    "</dict>",
    "<key>Graphics</key>\n"
    "<dict>\n"
    "  <key>EDID</key>\n"
    "  <dict>\n"
    "    <key>VendorID</key>\n"
    "    <integer>1552</integer>\n"
    "  </dict>\n"
    "</dict>",
    MessageFix::Never, NULL },
  { "custom-length", "EDID Custom not whole blocks",
    "Under Graphics and EDID, Inject is true and Custom holds a number of bytes that is not a multiple of 128: an "
    "EDID is made of 128-byte blocks (an empty Custom passes). The whole EDID dictionary is dropped, its other "
    "keys included, and counts as absent, so the loader uses its defaults. Give the complete EDID, 128 or 256 "
    "bytes for instance.",
    MessageExampleShape::Entries,
    "<key>Graphics</key>\n"
    "<dict>\n"
    "  <key>EDID</key>\n"
    "  <dict>\n"
    "    <key>Inject</key>\n"
    "    <true/>\n"
    "    <key>Custom</key>\n"
    "    <data>AAAA</data>\n"
    "  </dict>\n"
    "</dict>",
    "<key>Graphics</key>\n"
    "<dict>\n"
    "  <key>EDID</key>\n"
    "  <dict>\n"
    "    <key>Inject</key>\n"
    "    <true/>\n"
    "    <key>Custom</key>\n"
    "    <data>AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"
    "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=</data>\n"
    "  </dict>\n"
    "</dict>",
    MessageFix::Never, NULL },
  { "enabled-without-address", "MMIO range enabled without an address",
    "An entry of MmioWhitelist, under Quirks, has Enabled true but no Address, or Address 0. The message names the "
    "list, not the entry, and only the first such entry is reported: the whole MmioWhitelist is dropped, its good "
    "entries included, and counts as absent. Give the entry its address, or set Enabled to false.",
    MessageExampleShape::Entries,
    "<key>Quirks</key>\n"
    "<dict>\n"
    "  <key>MmioWhitelist</key>\n"
    "  <array>\n"
    "    <dict>\n"
    "      <key>Enabled</key>\n"
    "      <true/>\n"
    "    </dict>\n"
    "  </array>\n"
    "</dict>",
    "<key>Quirks</key>\n"
    "<dict>\n"
    "  <key>MmioWhitelist</key>\n"
    "  <array>\n"
    "    <dict>\n"
    "      <key>Address</key>\n"
    "      <integer>4275159040</integer>\n"
    "      <key>Enabled</key>\n"
    "      <true/>\n"
    "    </dict>\n"
    "  </array>\n"
    "</dict>",
    MessageFix::Never, NULL },
  { "find-or-replace", "Patch without Find or Replace",
    "An entry of KextsToPatch, KernelToPatch or BootPatches, under KernelAndKextPatches, has neither Find nor "
    "Replace holding at least one byte, so it patches nothing. The message names the list, not the entry, and only "
    "the first such entry is reported: the whole list is dropped, its good patches included, and counts as absent. "
    "Give the entry its bytes to find or to write, or remove it.",
    MessageExampleShape::Entries,
    "<key>KernelAndKextPatches</key>\n"
    "<dict>\n"
    "  <key>KextsToPatch</key>\n"
    "  <array>\n"
    "    <dict>\n"
    "      <key>Name</key>\n"
    "      <string>SomeKext</string>\n"
    "      <key>Find</key>\n"
    "      <data></data>\n"
    "    </dict>\n"
    "  </array>\n"
    "</dict>",
    "<key>KernelAndKextPatches</key>\n"
    "<dict>\n"
    "  <key>KextsToPatch</key>\n"
    "  <array>\n"
    "    <dict>\n"
    "      <key>Name</key>\n"
    "      <string>SomeKext</string>\n"
    "      <key>Find</key>\n"
    "      <data>AAEC</data>\n"
    "      <key>Replace</key>\n"
    "      <data>AAED</data>\n"
    "    </dict>\n"
    "  </array>\n"
    "</dict>",
    MessageFix::Never, NULL },
};

#undef MESSAGE_HELP_LEVEL
#undef MESSAGE_HELP_LEVEL_END
#undef MESSAGE_HELP_TIMES4
#undef MESSAGE_HELP_TIMES32
#undef MESSAGE_HELP_STOPS

// The entry of a rule id; NULL for one that has none ("other").
inline const MessageHelp* messageHelpFor(const char* id)
{
  for (const MessageHelp& help : messageHelp)
    if (strcmp(help.id, id) == 0) return &help;
  return NULL;
}
