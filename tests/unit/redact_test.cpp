// Redaction: every identifying key names a key of the schema; then one table
// of texts and what redaction leaves of them, walked by hand.
#include <gtest/gtest.h>

#include <string>

#include "IdentifyingKeys.h"
#include "Redact.h"
#include "SchemaDescription.h"

namespace {

// Checks what redaction leaves of a configuration, by the whole text and by the count of values
// replaced. One test looks up each path of the list of identifying keys in the schema, so that a
// path the schema does not have cannot go unnoticed. The other wraps each body of a table and its
// expected form in the same header and footer and redacts the first, so markup, white space and
// key names must come through unchanged, along with the values that are to be kept.
std::string plist(const std::string& body)
{
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n" + body + "</dict>\n</plist>\n";
}

TEST(Redact, EveryIdentifyingKeyIsAKeyOfTheSchema)
{
  for (size_t i = 0; i < identifyingKeyCount; ++i) {
    std::string path = identifyingKeys[i];
    // The list writes an element of an array as [], while the lookup is given a definite index:
    // a[]/b[] becomes a[0]/b[0]. The loop ends because the inserted [0] holds no [] to be found
    // again from the same place.
    for (size_t at = path.find("[]"); at != std::string::npos; at = path.find("[]", at)) path.replace(at, 2, "[0]");
    EXPECT_NE(schemaNodeAt(path), nullptr) << identifyingKeys[i];
  }
}

// Length decides whether a value is looked for elsewhere: G0271, five characters, is also replaced
// in a comment, while A1 and Q1 are replaced under their own keys only, so Arguments keeps its A1.
TEST(Redact, ValuesOfIdentifyingKeysAndTheirKin)
{
  struct Case
  {
    const char* name;
    std::string body;
    std::string redacted;
    // Counts values, not occurrences: the comment that quotes one serial twice adds 1, which with
    // the two keys' own values makes 3.
    size_t count;
  };
  // Leaves its dictionary open; each body that starts with it has to close it.
  const std::string smbios = "<key>SMBIOS</key>\n<dict>\n";
  // The placeholders here keep length and punctuation. A value of hexadecimal digits and hyphens
  // alone turns wholly to zeros, AB-12 to 00-00, while a letter beyond F brings X for letters and
  // 0 for digits, G0271 to X0000. Place counts as well as name: Serial is replaced in a memory
  // module but kept directly under SMBIOS.
  const Case cases[] = {
    { "a serial number: letters X, digits 0",
      smbios + "<key>SerialNumber</key><string>C02XK1ZTJG5J</string>\n</dict>\n",
      smbios + "<key>SerialNumber</key><string>X00XX0XXXX0X</string>\n</dict>\n", 1 },
    { "a UUID stays a UUID",
      smbios + "<key>SmUUID</key><string>6F2C9A4E-1B3D-4E5F-8A7B-0C1D2E3F4A5B</string>\n</dict>\n",
      smbios + "<key>SmUUID</key><string>00000000-0000-0000-0000-000000000000</string>\n</dict>\n", 1 },
    { "ROM's bytes become as many zero bytes, its padding kept",
      "<key>RtVariables</key>\n<dict>\n<key>ROM</key><data>AAEC/w==</data>\n<key>MLB</key><string>G0271-2345</string>\n</dict>\n",
      "<key>RtVariables</key>\n<dict>\n<key>ROM</key><data>AAAAAA==</data>\n<key>MLB</key><string>X0000-0000</string>\n</dict>\n", 2 },
    { "a misspelt key and one in other letters' case, near the names",
      smbios + "<key>SerailNumber</key><string>AB-12</string>\n<key>smuuid</key><string>ab</string>\n</dict>\n",
      smbios + "<key>SerailNumber</key><string>00-00</string>\n<key>smuuid</key><string>00</string>\n</dict>\n", 2 },
    { "far from every name, or at another place: kept",
      smbios + "<key>Serial</key><string>QX1</string>\n<key>ProductName</key><string>Mac1,1</string>\n</dict>\n"
               "<key>Boot</key>\n<dict>\n<key>SerialNumber</key><string>QX2</string>\n</dict>\n",
      smbios + "<key>Serial</key><string>QX1</string>\n<key>ProductName</key><string>Mac1,1</string>\n</dict>\n"
               "<key>Boot</key>\n<dict>\n<key>SerialNumber</key><string>QX2</string>\n</dict>\n", 0 },
    { "a memory module's serial, in any element",
      smbios + "<key>Memory</key>\n<dict>\n<key>Modules</key>\n<array>\n<dict><key>Serial</key><string>1</string></dict>\n"
               "<dict><key>Serial</key><string>ZZ9</string></dict>\n</array>\n</dict>\n</dict>\n",
      smbios + "<key>Memory</key>\n<dict>\n<key>Modules</key>\n<array>\n<dict><key>Serial</key><string>0</string></dict>\n"
               "<dict><key>Serial</key><string>XX0</string></dict>\n</array>\n</dict>\n</dict>\n", 2 },
    { "a value equal to a redacted one, anywhere, takes its placeholder; a short one is kept",
      smbios + "<key>BoardSerialNumber</key><string>G0271</string>\n<key>ChassisAssetTag</key><string>A1</string>\n</dict>\n"
               "<key>Boot</key>\n<dict>\n<key>#Comment</key><string>G0271</string>\n<key>Arguments</key><string>A1</string>\n</dict>\n",
      smbios + "<key>BoardSerialNumber</key><string>X0000</string>\n<key>ChassisAssetTag</key><string>00</string>\n</dict>\n"
               "<key>Boot</key>\n<dict>\n<key>#Comment</key><string>X0000</string>\n<key>Arguments</key><string>A1</string>\n</dict>\n", 3 },
    { "a longer value quoting a redacted one has it replaced; a short redacted one is not looked for",
      smbios + "<key>SerialNumber</key><string>C02XK1ZTJG5J</string>\n<key>SmUUID</key><string>Q1</string>\n</dict>\n"
               "<key>Boot</key>\n<dict>\n<key>#Comment</key><string>asked: C02XK1ZTJG5J, C02XK1ZTJG5J (Q1)</string>\n</dict>\n",
      smbios + "<key>SerialNumber</key><string>X00XX0XXXX0X</string>\n<key>SmUUID</key><string>X0</string>\n</dict>\n"
               "<key>Boot</key>\n<dict>\n<key>#Comment</key><string>asked: X00XX0XXXX0X, X00XX0XXXX0X (Q1)</string>\n</dict>\n", 3 },
    { "an empty value and a value of another type are no one's",
      "<key>SystemParameters</key>\n<dict>\n<key>CustomUUID</key><string></string>\n</dict>\n" + smbios +
        "<key>SerialNumber</key><integer>12345</integer>\n</dict>\n",
      "<key>SystemParameters</key>\n<dict>\n<key>CustomUUID</key><string></string>\n</dict>\n" + smbios +
        "<key>SerialNumber</key><integer>12345</integer>\n</dict>\n", 0 },
  };
  for (const Case& c : cases) {
    Redaction redaction = redactText(plist(c.body));
    EXPECT_EQ(redaction.text, plist(c.redacted)) << c.name;
    // The text alone cannot tell a value left as it was from one replaced by the same characters;
    // the count can.
    EXPECT_EQ(redaction.count, c.count) << c.name;
  }
}

} // namespace
