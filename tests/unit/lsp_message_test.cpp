// A message's body read with its long strings decoded apart must be the
// library's own parse of it, for valid and broken bodies alike: escapes of
// every kind, surrogate pairs and lone halves, control characters, bytes
// that are not UTF-8, long keys, and each special byte at each place of an
// eight-byte word. Then random bodies made of such pieces.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "ParseMessage.h"

namespace {

using Json = nlohmann::json;

// Gives an empty string when both parsers agree, two refusals included, and otherwise the kind of
// disagreement, so that a failed comparison with "" prints the reason. The library's parse is the
// reference.
std::string same(const std::string& body)
{
  // The false turns exceptions off: a broken body comes back as a discarded value, which can be
  // compared with the other parser's verdict.
  Json want = Json::parse(body, nullptr, false);
  Json got = parseMessage(body);
  if (want.is_discarded() != got.is_discarded()) return want.is_discarded() ? "parsed, the library refuses" : "refused";
  if (!want.is_discarded() && want != got) return "a different value";
  return "";
}

// As long as longJsonString itself, so a string that holds it whole is never shorter than that.
const std::string filler(longJsonString, 'x');

// A message whose text is filler around a piece.
std::string didOpen(const std::string& piece, size_t at = 0)
{
  // The piece goes in unescaped, as JSON source. The whole filler follows it whatever the offset,
  // so moving the piece never shortens the text below longJsonString.
  return R"({"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":{"uri":"file:///c","text":")" +
         filler.substr(0, at) + piece + filler + R"(","version":1}}})";
}

struct Piece
{
  const char* what;
  // The source between the quotes, not the decoded value.
  std::string text;
  bool valid;
};

const Piece pieces[] = {
  { "plain", "abc", true },
  { "short escapes", R"(\"\\\/\b\f\n\r\t)", true },
  { "escaped backslash before the quote", R"(\\)", true },
  { "\\u of one, two, three bytes, either case", R"(\u0041\u00e9\u20AC\u20ac)", true },
  { "\\u0000", R"(\u0000)", true },
  { "a surrogate pair", R"(\uD83D\uDE00)", true },
  { "a lone high surrogate", R"(\uD83Dx)", false },
  { "a high surrogate then a letter", R"(\uD83D\u0041)", false },
  { "a high surrogate then a unit past the low ones", R"(\uDBFF\uE000)", false },
  { "the last pair", R"(\uDBFF\uDFFF)", true },
  { "a lone low surrogate", R"(\uDE00)", false },
  { "a bad hex digit", R"(\u12G4)", false },
  { "an unknown escape", R"(\x)", false },
  { "UTF-8 of two, three, four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", true },
  { "an overlong form", "\xC0\x80", false },
  { "a surrogate in UTF-8", "\xED\xA0\x80", false },
  { "above U+10FFFF", "\xF4\x90\x80\x80", false },
  { "a lone continuation byte", "\x80", false },
  { "a cut sequence", "\xE2\x82", false },
  { "0xFF", "\xFF", false },
  { "a raw tab", "\t", false },
  { "a raw control character", "\x01", false },
  { "DEL", "\x7F", true },
};

TEST(LspMessage, PiecesAtEachPlaceOfAWord)
{
  for (const Piece& p : pieces) {
    // Offsets 0 to 7 put the piece at each place of a word, wherever the text itself begins; 8
    // repeats the first place with a full word of filler before it.
    for (size_t at = 0; at < 9; ++at) {
      std::string body = didOpen(p.text, at);
      EXPECT_EQ(same(body), "") << p.what << " at " << at;
      // Agreement alone would also pass if both parsers gave the same wrong verdict; the table's
      // own verdict rules that out.
      EXPECT_EQ(parseMessage(body).is_discarded(), !p.valid) << p.what << " at " << at;
    }
  }
}

TEST(LspMessage, Bodies)
{
  const std::string s = filler;
  const struct
  {
    const char* what;
    // No verdict is listed, since the library's parse decides. Backslashes count in pairs: four
    // before a quote are two escaped ones, and the quote closes the string.
    std::string body;
  } cases[] = {
    { "a long string as a key", R"({"params":{")" + s + R"(":1,"text":")" + s + R"("}})" },
    { "a long key, spaces before its colon", R"({")" + s + "\"  \r\n\t:\"" + s + R"("})" },
    { "a long string alone", '"' + s + '"' },
    { "two long strings and short ones between", R"({"a":[")" + s + R"(","b",")" + s + R"(y"],"c":"d"})" },
    { "contentChanges", R"({"params":{"contentChanges":[{"range":{"start":{"line":0,"character":1}},"text":")" + s +
                          R"("},{"text":")" + s + R"(\n"}]}})" },
    { "a string that ends with escaped backslashes", R"({"text":")" + s + R"(\\\\"})" },
    { "an escaped quote, then more", R"({"text":")" + s + R"(\"\\\"x"})" },
    { "a duplicate key: the last wins", R"({"text":")" + s + R"(","text":")" + s + R"(z"})" },
    { "unterminated", R"({"text":")" + s },
    { "ends in a backslash", R"({"text":")" + s + "\\" },
    { "no closing brace", R"({"text":")" + s + "\"" },
    { "garbage after", R"({"text":")" + s + R"("} x)" },
    { "a bare word before", R"({"a":x"text":")" + s + R"("})" },
    { "a value where a key goes", R"({")" + s + R"("})" },
    { "the long string a broken one", R"({"text":")" + s + "\x01" + R"("})" },
    { "a short broken one after a long one", R"({"text":")" + s + R"(","b":"\q"})" },
    { "a long string followed by a colon in an array", R"([")" + s + R"(":1])" },
  };
  for (const auto& c : cases) EXPECT_EQ(same(c.body), "") << c.what;
}

TEST(LspMessage, RandomBodies)
{
  // The fixed seed brings a failing case back when the same build is run again.
  std::mt19937 random(20261225);
  // Neighbours combine: the two lone halves in a row make a valid pair, a single backslash escapes
  // whatever follows, and a bare quote ends the string early.
  const std::vector<std::string> parts = { "a", "<key>", "\\n", "\\t", "\\\"", "\\\\", "\\/", "\\u00e9", "\\uD83D\\uDE00",
                                           "\\uD83D", "\\uDE00", "\xC3\xA9", "\xF0\x9F\x98\x80", "\xE2\x82", "\xFF",
                                           "\t", "\\", "\"", ":", "\"x\":", " ", "\x7F", "\\u0000" };
  for (int i = 0; i < 3000; ++i) {
    std::string text;
    // From 64 below longJsonString to 191 above it, so lengths fall on both sides. The constant
    // must be at least 64, or a small draw would wrap to a huge length.
    size_t length = longJsonString - 64 + random() % 256;
    while (text.size() < length) {
      // Mostly plain runs, as in a document.
      if (random() % 4) text.append(1 + random() % 24, (char)('a' + random() % 26));
      else text += parts[random() % parts.size()];
    }
    // didOpen adds a whole filler after the text; the other form leaves it bare, so there the
    // drawn length counts.
    std::string body = random() % 2 ? didOpen(text) : R"({"params":{"contentChanges":[{"text":")" + text + R"("}]}})";
    ASSERT_EQ(same(body), "") << "case " << i << ": " << body;
  }
}

} // namespace
