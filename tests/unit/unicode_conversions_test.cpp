/*
 * Checks conversions between UTF-8, UTF-16, UTF-32 and wchar_t text: reading and writing one
 * character, measuring text, and copying it with or without a terminator. Tables pair inputs with
 * exact results. Writing cases go through expectWritten, which runs the conversion into a
 * sentinel-filled buffer, then compares the return value and the units. checkPair sends one common
 * text through the functions for a target and a source encoding, whose names the PAIR macros
 * build. Later tests pin down what the copies do when room runs out or the input is invalid.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "unicode_conversions.h"

namespace {

// Exactly-sized copies (terminator included), so that AddressSanitizer flags a
// reader that looks past the terminator.
std::vector<char> bytes(const std::string& s)
{
  // The extra zero element is the terminator; string::copy does not write one.
  std::vector<char> v(s.size() + 1, 0);
  s.copy(v.data(), s.size());
  return v;
}

// Counts units before the first zero, not characters: U+1F600 counts 4 in UTF-8 and 2 in UTF-16.
template<class T>
size_t unitLength(const T* s)
{
  size_t n = 0;
  while (s[n]) ++n;
  return n;
}

// Not zero, so that an unwanted terminator shows up, and not a unit that any expected output here
// contains.
const char SENTINEL = 0x7E;

// Runs a conversion into a sentinel-filled buffer and checks the units written
// (expected includes the terminator, if any) and that nothing lies beyond them.
template<class D, class F>
void expectWritten(F convert, const std::vector<D>& expected, size_t expectedResult)
{
  // The unit after the expected ones is read as well, so a case may expect at most 15 units. The
  // longest here is the common text in UTF-8, 10 bytes and a terminator.
  D buf[16];
  for (D& u : buf) u = (D)SENTINEL;
  EXPECT_EQ(convert(buf), expectedResult);
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ((uint32_t)buf[i], (uint32_t)expected[i]) << "unit " << i;
  // With nothing expected this looks at buf[0], so a call given no room must leave even the first
  // unit alone.
  EXPECT_EQ((uint32_t)buf[expected.size()], (uint32_t)SENTINEL) << "written beyond unit " << expected.size();
}

// Goes by the size of the string, so zeros inside it count as expected units. Terminators in the
// tables are therefore written out and passed with an explicit length.
std::vector<char> units8(const std::string& s) { return std::vector<char>(s.begin(), s.end()); }

TEST(UnicodeConversions, ReadsUtf8CharactersAndStopsAtInvalidOnes)
{
  // consumed is how far the returned pointer moved; 0 means that it stayed on the lead byte.
  struct Case { std::string text; char32_t cp; size_t consumed; };
  // Literals such as "\xC3" "A" are split because a hex escape would otherwise take the A as
  // another digit. The two-byte form joins the low 5 bits of the lead with the low 6 of the next
  // byte: C3 A9 gives 3 * 64 + 0x29 = 0xE9, and 80 81 gives 0 * 64 + 1.
  const Case cases[] = {
    { "", 0, 0 },
    { "A", 0x41, 1 },
    { "\xC3\xA9", 0xE9, 2 },
    { "\xE2\x82\xAC", 0x20AC, 3 },
    { "\xF0\x9F\x98\x80", 0x1F600, 4 },
    { "\xC1\x81", 0x41, 2 },          // over-long forms are accepted
    { "\x80\x81", 0x01, 2 },          // any 0x80-0xDF lead takes the two-byte form
    { "\xC0\x80", 0, 0 },             // an over-long zero still ends the text
    { "\xC3", 0, 0 },                 // lead byte, then the terminator
    { "\xE2\x82", 0, 0 },
    { "\xF0\x9F\x98", 0, 0 },
    { "\xC3" "A", 0, 0 },
    { "\xE2\x82" "A", 0, 0 },
    { "\xF0\x9F\x98" "A", 0, 0 },
    { "\xF8\x88\x80\x80", 0, 0 },
    { "\xFF\x80\x80\x80", 0, 0 },
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.text));
    std::vector<char> s = bytes(c.text);
    // A value that no row expects, so a reader that leaves cp untouched fails even where 0 is the
    // answer.
    char32_t cp = 0xBAD;
    const char* next = get_char32_from_utf8_string(s.data(), &cp);
    EXPECT_EQ(cp, c.cp);
    EXPECT_EQ((size_t)(next - s.data()), c.consumed);
  }
  char32_t cp = 0xBAD;
  EXPECT_EQ(get_char32_from_utf8_string(nullptr, &cp), nullptr);
  EXPECT_EQ(cp, 0u);
}

TEST(UnicodeConversions, ReadsUtf16CharactersAndStopsAtUnpairedSurrogates)
{
  struct Case { std::vector<char16_t> units; char32_t cp; size_t consumed; };
  // A pair adds 0x10000 to ten bits from each half: D83D DE00 gives 0x10000 + 0x3D * 0x400 + 0x200
  // = 0x1F600. An unpaired high surrogate yields 0 like the terminator but moves the pointer on,
  // so a caller cannot tell the two apart by the character alone.
  const Case cases[] = {
    { { 0 }, 0, 0 },
    { { 0x41, 0 }, 0x41, 1 },
    { { 0xFFFF, 0 }, 0xFFFF, 1 },
    { { 0xD83D, 0xDE00, 0 }, 0x1F600, 2 },
    { { 0xDBFF, 0xDFFF, 0 }, 0x10FFFF, 2 },
    { { 0xD83D, 0 }, 0, 1 },          // unpaired high: skipped
    { { 0xD83D, 0x41, 0 }, 0, 1 },
    { { 0xDE00, 0x41, 0 }, 0, 0 },    // unpaired low: stays
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.units[0]);
    char32_t cp = 0xBAD;
    const char16_t* next = get_char32_from_utf16_string(c.units.data(), &cp);
    EXPECT_EQ(cp, c.cp);
    EXPECT_EQ((size_t)(next - c.units.data()), c.consumed);
  }
}

// A character that does not fit writes nothing but still sets the room to 0: U+00E9 with one byte
// left ends with none. A shorter character that follows therefore cannot slip in after the one
// left out.
TEST(UnicodeConversions, WritesOneCharacterOnlyWhenItFitsWhole)
{
  struct Case8 { char32_t cp; size_t room; std::string out; size_t roomAfter; };
  const Case8 cases8[] = {
    { 0x41, 5, "A", 4 },
    { 0, 1, std::string(1, '\0'), 0 },
    { 0x7FF, 2, "\xDF\xBF", 0 },
    { 0x800, 3, "\xE0\xA0\x80", 0 },
    { 0xFFFF, 4, "\xEF\xBF\xBF", 1 },
    { 0x1F600, 4, "\xF0\x9F\x98\x80", 0 },
    { 0x41, 0, "", 0 },
    { 0xE9, 1, "", 0 },
    { 0x1F600, 3, "", 0 },
  };
  for (const Case8& c : cases8) {
    SCOPED_TRACE(c.cp);
    // The writer lowers room through the pointer, so it gets a copy of the constant table value.
    size_t room = c.room;
    char* end = nullptr;
    // The writer returns the position after the last unit; the distance from the start serves as
    // the result to compare.
    expectWritten<char>([&](char* d) { end = get_utf8_from_char32(d, &room, c.cp); return (size_t)(end - d); },
                        units8(c.out), c.out.size());
    EXPECT_EQ(room, c.roomAfter);
  }

  struct Case16 { char32_t cp; size_t room; std::vector<char16_t> out; size_t roomAfter; };
  const Case16 cases16[] = {
    { 0xE9, 1, { 0xE9 }, 0 },
    { 0x1F600, 2, { 0xD83D, 0xDE00 }, 0 },
    { 0x1F600, 1, {}, 0 },
    { 0x41, 0, {}, 0 },
  };
  for (const Case16& c : cases16) {
    SCOPED_TRACE(c.cp);
    size_t room = c.room;
    expectWritten<char16_t>([&](char16_t* d) { return (size_t)(get_utf16_from_char32(d, &room, c.cp) - d); },
                            c.out, c.out.size());
    EXPECT_EQ(room, c.roomAfter);
  }

  size_t room = 0;
  expectWritten<char32_t>([&](char32_t* d) { return (size_t)(get_utf32_from_char32(d, &room, 0x1F600) - d); }, {}, 0);
  room = 2;
  expectWritten<char32_t>([&](char32_t* d) { return (size_t)(get_utf32_from_char32(d, &room, 0x1F600) - d); },
                          { 0x1F600 }, 1);
  EXPECT_EQ(room, 1u);
}

// Zero has size 0 in UTF-8 but 1 in UTF-16, so the two functions cannot be swapped for one another
// where a terminator may be passed.
TEST(UnicodeConversions, SizesOfOneCharacter)
{
  const std::pair<char32_t, size_t> utf8[] = {
    { 0, 0 }, { 0x7F, 1 }, { 0x80, 2 }, { 0x7FF, 2 }, { 0x800, 3 }, { 0xFFFF, 3 }, { 0x10000, 4 }, { 0x10FFFF, 4 },
  };
  for (const auto& c : utf8) EXPECT_EQ(utf8_size_of_utf32_char(c.first), c.second) << c.first;
  const std::pair<char32_t, size_t> utf16[] = { { 0, 1 }, { 0xFFFF, 1 }, { 0x10000, 2 }, { 0x10FFFF, 2 } };
  for (const auto& c : utf16) EXPECT_EQ(utf16_size_of_utf32_char(c.first), c.second) << c.first;
}

TEST(UnicodeConversions, SurrogatePairHelpers)
{
  // Both start at 1 so that the check for a low half of 0 shows it was really written.
  char16_t high = 1, low = 1;
  // 0x1F600 less 0x10000 is 0xF600; its upper bits 0x3D go into the high half and its lower ten
  // bits 0x200 into the low half.
  get_char16_from_char32(0x1F600, &high, &low);
  EXPECT_EQ(high, 0xD83D);
  EXPECT_EQ(low, 0xDE00);
  get_char16_from_char32(0xFFFF, &high, &low);
  EXPECT_EQ(high, 0xFFFF);
  EXPECT_EQ(low, 0);

  struct Case { char16_t first, second; char32_t cp; };
  // A first unit outside the surrogates is the character itself and the second is ignored.
  // Otherwise the order must be high then low, or the result is 0.
  const Case cases[] = {
    { 0x41, 0xDE00, 0x41 },
    { 0xD83D, 0xDE00, 0x1F600 },
    { 0xD83D, 0x41, 0 },
    { 0xD83D, 0xD83D, 0 },
    { 0xDE00, 0xD83D, 0 },
  };
  for (const Case& c : cases) EXPECT_EQ(get_char32_from_char16(c.first, c.second), c.cp) << c.first << " " << c.second;
}

TEST(UnicodeConversions, SizesOfUtf8Text)
{
  struct Case { std::string text; size_t utf8, utf16, utf32, wchar; };
  // The sizes leave out the terminator. For the over-long A the UTF-8 size is 2, the bytes read,
  // and not the 1 byte that writing the character anew would take.
  const Case cases[] = {
    { "", 0, 0, 0, 0 },
    { "a\xC3\xA9" "b", 4, 3, 3, 3 },
    { "\xF0\x9F\x98\x80", 4, 2, 1, 1 },
    { "ab\xFF" "cd", 2, 2, 2, 2 },    // the invalid byte ends the text
    { "ab\xC3", 2, 2, 2, 2 },         // so does a lead byte before the terminator
    { "a\xC0\x80" "b", 1, 1, 1, 1 },
    { "\xC1\x81", 2, 1, 1, 1 },       // an over-long 'A': its two bytes were read
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.text));
    std::vector<char> s = bytes(c.text);
    EXPECT_EQ(utf8_size_of_utf8_string(s.data()), c.utf8);
    EXPECT_EQ(utf16_size_of_utf8_string(s.data()), c.utf16);
    EXPECT_EQ(utf32_size_of_utf8_string(s.data()), c.utf32);
    EXPECT_EQ(wchar_size_of_utf8_string(s.data()), c.wchar);
  }
  EXPECT_EQ(utf8_size_of_utf8_string(nullptr), 0u);
  EXPECT_EQ(utf16_size_of_utf8_string(nullptr), 0u);

  // n limits characters, not bytes: two characters of the first text take 3 bytes. An n beyond the
  // end stops at the terminator or at the invalid byte.
  struct LenCase { std::string text; size_t n, utf8, utf16, utf32; };
  const LenCase lenCases[] = {
    { "a\xC3\xA9" "b", 0, 0, 0, 0 },
    { "a\xC3\xA9" "b", 2, 3, 2, 2 },
    { "a\xC3\xA9" "b", 9, 4, 3, 3 },
    { "\xF0\x9F\x98\x80" "a", 1, 4, 2, 1 },
    { "ab\xFF" "cd", 4, 2, 2, 2 },
  };
  for (const LenCase& c : lenCases) {
    SCOPED_TRACE(::testing::PrintToString(c.text) + " n=" + std::to_string(c.n));
    std::vector<char> s = bytes(c.text);
    EXPECT_EQ(utf8_size_of_utf8_string_len(s.data(), c.n), c.utf8);
    EXPECT_EQ(utf16_size_of_utf8_string_len(s.data(), c.n), c.utf16);
    EXPECT_EQ(utf32_size_of_utf8_string_len(s.data(), c.n), c.utf32);
  }
  EXPECT_EQ(utf8_size_of_utf8_string_len(nullptr, 3), 0u);
}

TEST(UnicodeConversions, SizesOfUtf16TextWithUnpairedSurrogates)
{
  // Reading stops at the surrogate in both texts, but the high one is stepped over first. Hence
  // high measures 2 units in UTF-16 and low only 1.
  const char16_t high[] = { 0x41, 0xD83D, 0x42, 0 };
  const char16_t low[] = { 0x41, 0xDE00, 0x42, 0 };
  // Within one encoding the units read count, the skipped high surrogate included.
  EXPECT_EQ(utf16_size_of_utf16_string(high), 2u);
  EXPECT_EQ(utf16_size_of_utf16_string_len(high, 5), 2u);
  EXPECT_EQ(utf16_size_of_utf16_string_len(high, 1), 1u);
  EXPECT_EQ(utf16_size_of_utf16_string(low), 1u);
  // Sizes for another encoding count what would be written, so the skipped surrogate adds nothing.
  EXPECT_EQ(utf8_size_of_utf16_string(high), 1u);
  EXPECT_EQ(utf32_size_of_utf16_string(low), 1u);
}

// The same text in every encoding: one character each of 1, 2, 3 and 4 UTF-8 bytes.
const char TEXT_utf8[] = "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";
const char16_t TEXT_utf16[] = { 0x41, 0xE9, 0x20AC, 0xD83D, 0xDE00, 0 };
const char32_t TEXT_utf32[] = { 0x41, 0xE9, 0x20AC, 0x1F600, 0 };
// Holds U+1F600 in a single unit, which needs a wchar_t wider than 16 bits; with a narrower one
// this initializer would not compile.
const wchar_t TEXT_wchar[] = { 0x41, 0xE9, 0x20AC, 0x1F600, 0 };

// A parameter written through the nested type takes no part in template deduction. That lets a
// plain nullptr be passed for fromLen, while D and S are deduced from the other arguments.
template<class T> struct NoDeduce { typedef T type; };

// Checks one target and source encoding with five functions: sizeOf and sizeOfLen measure, nn
// copies without a terminator, from copies with one, and fromLen also limits the number of
// characters.
template<class D, class S>
void checkPair(const D* expected, const S* src, size_t (*sizeOf)(const S*), size_t (*sizeOfLen)(const S*, size_t),
               size_t (*nn)(D*, size_t, const S*), size_t (*from)(D*, size_t, const S*),
               typename NoDeduce<size_t (*)(D*, size_t, const S*, size_t)>::type fromLen)
{
  const size_t len = unitLength(expected);
  // Two characters take 1 + 2 units in UTF-8 and one unit apiece in the other encodings.
  const size_t firstTwo = sizeof(D) == 1 ? 3 : 2; // "A" and U+00E9
  std::vector<D> whole(expected, expected + len + 1);
  std::vector<D> two(expected, expected + firstTwo);
  std::vector<D> twoTerminated = two;
  twoTerminated.push_back(0);

  EXPECT_EQ(sizeOf(src), len);
  EXPECT_EQ(sizeOf(nullptr), 0u);
  EXPECT_EQ(sizeOfLen(src, 2), firstTwo);
  EXPECT_EQ(sizeOfLen(src, 0), 0u);

  // Room for exactly the text is enough here, since no terminator is added.
  expectWritten<D>([&](D* d) { return nn(d, len, src); }, std::vector<D>(expected, expected + len), len);
  expectWritten<D>([&](D* d) { return nn(d, firstTwo, src); }, two, firstTwo);
  expectWritten<D>([&](D* d) { return nn(d, 0, src); }, {}, 0);
  expectWritten<D>([&](D* d) { return nn(d, 5, nullptr); }, {}, 0);

  // A terminated copy needs one unit more than the text, and its result leaves the terminator out.
  // With no room nothing is written, while a null source with room still gives an empty,
  // terminated text.
  expectWritten<D>([&](D* d) { return from(d, len + 1, src); }, whole, len);
  expectWritten<D>([&](D* d) { return from(d, 0, src); }, {}, 0);
  expectWritten<D>([&](D* d) { return from(d, 4, nullptr); }, { 0 }, 0);

  // The pairs between utf32 and wchar pass nullptr here, so their checks end before the
  // length-limited copies.
  if (fromLen == nullptr) return;
  // A limit of 9 exceeds the 4 characters of the text, so the whole of it is converted.
  expectWritten<D>([&](D* d) { return fromLen(d, 16, src, 9); }, whole, len);
  expectWritten<D>([&](D* d) { return fromLen(d, 16, src, 2); }, twoTerminated, firstTwo);
  expectWritten<D>([&](D* d) { return fromLen(d, 0, src, 9); }, {}, 0);
  expectWritten<D>([&](D* d) { return fromLen(d, 1, src, 9); }, { 0 }, 0);
  expectWritten<D>([&](D* d) { return fromLen(d, 4, src, 0); }, { 0 }, 0);
  expectWritten<D>([&](D* d) { return fromLen(d, 4, nullptr, 9); }, { 0 }, 0);
}

// Pastes the encoding names into the function and array names, so the target comes first:
// PAIR(utf8, utf16, ...) calls utf8_size_of_utf16_string. The block also ends the trace with its
// pair, so a failure names only the conversion being run.
#define PAIR(d, s, len)                                                                               \
  do {                                                                                                \
    SCOPED_TRACE(#d " from " #s);                                                                     \
    checkPair(TEXT_##d, TEXT_##s, d##_size_of_##s##_string, d##_size_of_##s##_string_len,             \
              d##_stringnn_from_##s##_string, d##_string_from_##s##_string, len);                     \
  } while (0)
#define PAIR_LEN(d, s) PAIR(d, s, d##_string_from_##s##_string_len)

TEST(UnicodeConversions, EveryPairConvertsTheSameText)
{
  PAIR_LEN(utf8, utf8);
  PAIR_LEN(utf8, utf16);
  PAIR_LEN(utf8, utf32);
  PAIR_LEN(utf8, wchar);
  PAIR_LEN(utf16, utf8);
  PAIR_LEN(utf16, utf16);
  PAIR_LEN(utf16, utf32);
  PAIR_LEN(utf16, wchar);
  PAIR_LEN(utf32, utf8);
  PAIR_LEN(utf32, utf16);
  PAIR_LEN(utf32, utf32);
  PAIR(utf32, wchar, nullptr);
  PAIR_LEN(wchar, utf8);
  PAIR_LEN(wchar, utf16);
  PAIR(wchar, utf32, nullptr);
  PAIR_LEN(wchar, wchar);
}

// Characters are written while they fit whole; if that fills the room, the terminator replaces the
// last unit, which can cut a character. With room 3, a and U+00E9 fill it, then A9 gives way and
// C3 stays. With room 2, U+00E9 finds one unit left and is dropped whole.
TEST(UnicodeConversions, TerminatedCopyGivesTheLastUnitOfAFilledRoomToTheTerminator)
{
  const char* src = "a\xC3\xA9" "b";
  struct Case { size_t room; std::string out; size_t result; };
  const Case cases[] = {
    { 0, "", 0 },
    { 1, std::string("\0", 1), 0 },
    { 2, std::string("a\0", 2), 1 },          // U+00E9 does not fit in the one unit left
    { 3, std::string("a\xC3\0", 3), 2 },      // filled: U+00E9 is cut
    { 4, std::string("a\xC3\xA9\0", 4), 3 },  // filled: b gives way
    { 5, std::string("a\xC3\xA9" "b\0", 5), 4 },
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.room);
    expectWritten<char>([&](char* d) { return utf8_string_from_utf8_string(d, c.room, src); }, units8(c.out), c.result);
  }

  const char* emoji = "\xF0\x9F\x98\x80";
  // Room 2 is filled by the surrogate pair, whose low half then gives way to the terminator,
  // leaving a lone high one. Room 1 cannot take the pair at all.
  const std::pair<size_t, std::vector<char16_t>> cases16[] = {
    { 1, { 0 } }, { 2, { 0xD83D, 0 } }, { 3, { 0xD83D, 0xDE00, 0 } },
  };
  for (const auto& c : cases16) {
    SCOPED_TRACE(c.first);
    expectWritten<char16_t>([&](char16_t* d) { return utf16_string_from_utf8_string(d, c.first, emoji); },
                            c.second, c.second.size() - 1);
  }

  const char32_t e9e9[] = { 0xE9, 0xE9, 0 };
  // Room 3 holds one character with a unit to spare, so nothing is cut. Room 4 is filled by both,
  // and the second loses its last byte.
  expectWritten<char>([&](char* d) { return utf8_string_from_utf32_string(d, 3, e9e9); }, units8(std::string("\xC3\xA9\0", 3)), 2);
  expectWritten<char>([&](char* d) { return utf8_string_from_utf32_string(d, 4, e9e9); }, units8(std::string("\xC3\xA9\xC3\0", 4)), 3);
  expectWritten<char32_t>([&](char32_t* d) { return utf32_string_from_wchar_string(d, 2, L"abc"); }, { 'a', 0 }, 1);
  expectWritten<wchar_t>([&](wchar_t* d) { return wchar_string_from_utf32_string(d, 3, U"abc"); }, { L'a', L'b', 0 }, 2);
}

// Unlike the copy above, this one keeps a unit for the terminator before it writes a character.
// Room 3 thus leaves two units, and after a only one, too few for U+00E9. n counts characters, so
// n = 2 yields 3 bytes.
TEST(UnicodeConversions, LenCopyNeverCutsACharacter)
{
  const char* src = "a\xC3\xA9" "b";
  struct Case { size_t room, n; std::string out; size_t result; };
  const Case cases[] = {
    { 0, 9, "", 0 },
    { 1, 9, std::string("\0", 1), 0 },
    { 3, 9, std::string("a\0", 2), 1 },
    { 4, 9, std::string("a\xC3\xA9\0", 4), 3 },
    { 9, 0, std::string("\0", 1), 0 },
    { 9, 2, std::string("a\xC3\xA9\0", 4), 3 },
    { 9, 9, std::string("a\xC3\xA9" "b\0", 5), 4 },
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.room) + "/" + std::to_string(c.n));
    expectWritten<char>([&](char* d) { return utf8_string_from_utf8_string_len(d, c.room, src, c.n); }, units8(c.out), c.result);
  }

  const char32_t e9e9[] = { 0xE9, 0xE9, 0 };
  expectWritten<char>([&](char* d) { return utf8_string_from_utf32_string_len(d, 3, e9e9, 9); }, units8(std::string("\xC3\xA9\0", 3)), 2);
  // The pair and the terminator need 3 units, so room 2 gives an empty text.
  expectWritten<char16_t>([&](char16_t* d) { return utf16_string_from_utf8_string_len(d, 2, "\xF0\x9F\x98\x80", 1); }, { 0 }, 0);
}

// What precedes the invalid sequence is kept and terminated as usual, and the result counts only
// that part. The text after it is not picked up again.
TEST(UnicodeConversions, InvalidSequencesEndConversions)
{
  std::vector<char> bad = bytes("ab\xFF" "cd");
  std::vector<char> cutLead = bytes("ab\xE2\x82");
  for (const std::vector<char>* s : { &bad, &cutLead }) {
    expectWritten<char>([&](char* d) { return utf8_string_from_utf8_string(d, 16, s->data()); }, units8(std::string("ab\0", 3)), 2);
    expectWritten<char16_t>([&](char16_t* d) { return utf16_string_from_utf8_string(d, 16, s->data()); }, { 'a', 'b', 0 }, 2);
    expectWritten<char32_t>([&](char32_t* d) { return utf32_stringnn_from_utf8_string(d, 16, s->data()); }, { 'a', 'b' }, 2);
  }
  const char16_t unpaired[] = { 0x41, 0xD83D, 0x42, 0 };
  expectWritten<char>([&](char* d) { return utf8_string_from_utf16_string(d, 16, unpaired); }, units8(std::string("A\0", 2)), 1);
  // The result is 1, although utf16_size_of_utf16_string measures 2 units for the same text, as it
  // counts the skipped surrogate.
  expectWritten<char16_t>([&](char16_t* d) { return utf16_string_from_utf16_string(d, 16, unpaired); }, { 0x41, 0 }, 1);
}

TEST(UnicodeConversions, CharacterAtPosition)
{
  std::vector<char> s8 = bytes("a\xC3\xA9" "b");
  // Positions count characters, so b is at 2 although it is byte 3. Position 3 is the terminator
  // and 4 lies past it; both give 0, and the exact-sized buffer exposes a read beyond the end.
  const char32_t expected8[] = { 'a', 0xE9, 'b', 0, 0 };
  for (size_t pos = 0; pos < 5; ++pos) EXPECT_EQ(get_char32_from_utf8_string_at_pos(s8.data(), pos), expected8[pos]) << pos;
  // The largest possible position must also stop at the terminator and give 0.
  EXPECT_EQ(get_char32_from_utf8_string_at_pos(s8.data(), ~(size_t)0), 0u);
  EXPECT_EQ(get_char32_from_utf8_string_at_pos(nullptr, 0), 0u);

  const char16_t s16[] = { 'a', 0xD83D, 0xDE00, 'b', 0xD83D, 0 };
  // The pair takes one position. The unpaired surrogate at position 3 reads as 0, and so does the
  // position after it.
  const char32_t expected16[] = { 'a', 0x1F600, 'b', 0, 0 };
  for (size_t pos = 0; pos < 5; ++pos) EXPECT_EQ(get_char32_from_utf16_string_at_pos(s16, pos), expected16[pos]) << pos;

  EXPECT_EQ(get_char32_from_utf32_string_at_pos(U"xyz", 2), U'z');
  EXPECT_EQ(get_char32_from_utf32_string_at_pos(U"xyz", 3), 0u);
  EXPECT_EQ(get_char32_from_wchar_string_at_pos(L"xyz", 1), U'y');
  EXPECT_EQ(get_char32_from_wchar_string_at_pos(nullptr, 0), 0u);
}

// The function adds the UTF-8 size to sum and returns the position of the next character, so calls
// can be chained along a text. U+00E9 adds 2 and the pair 4, which makes 6.
TEST(UnicodeConversions, Utf8SizeOfOneCharacterThroughAPointer)
{
  const char16_t s16[] = { 0xE9, 0xD83D, 0xDE00, 0xD83D, 0 };
  size_t sum = 0;
  const char16_t* p = utf8_size_of_utf16_char_ptr(s16, &sum);
  EXPECT_EQ(p, s16 + 1);
  p = utf8_size_of_utf16_char_ptr(p, &sum);
  EXPECT_EQ(p, s16 + 3);
  EXPECT_EQ(sum, 6u);
  p = utf8_size_of_utf16_char_ptr(p, &sum); // unpaired high: skipped, nothing added
  EXPECT_EQ(p, s16 + 4);
  // At the terminator the pointer stays put, so a loop over a text must stop there by itself.
  EXPECT_EQ(utf8_size_of_utf16_char_ptr(p, &sum), p);
  EXPECT_EQ(sum, 6u);

  const char32_t s32[] = { 0x20AC, 0 };
  // Starts at 1 to show that the size is added and not assigned: U+20AC takes 3 bytes, which gives
  // 4.
  sum = 1;
  EXPECT_EQ(utf8_size_of_utf32_char_ptr(s32, &sum), s32 + 1);
  EXPECT_EQ(utf8_size_of_utf32_char_ptr(s32 + 1, &sum), s32 + 1);
  EXPECT_EQ(sum, 4u);
}

// A null pointer counts as an empty text.
TEST(UnicodeConversions, LengthOfWideString)
{
  EXPECT_EQ(length_of_wchar_string(L"abc"), 3u);
  EXPECT_EQ(length_of_wchar_string(L""), 0u);
  EXPECT_EQ(length_of_wchar_string(nullptr), 0u);
}

} // namespace
