// Every message the validator can record, as one table: a row names its rule
// id, kind, severity, printf format and the role of each conversion. A call
// names its row and hands over the values the format takes; the text is
// rendered from the row, and the roles say which bytes of it are the path,
// the key, the line... so nothing downstream reads a text back.
#pragma once

#include <stddef.h>
#include <stdint.h>

// What a conversion of a format stands for.
enum class MessageRole : uint8_t
{
  Path,      // a tag path ("/Boot/Timeout")
  Line,      // a line of the file
  Column,    // a column of the file
  Key,       // a key's text as written in the file
  Value,     // a value's text as written (or as read, for a value checked later)
  Word,      // a word of the program's own
  Number,    // a bound or count
  TypeNames, // the types a value may have ("<integer> or <string>")
  Tag,       // a tag's name
  Char,      // one byte of the file
};

// Markup errors are the reader's: the read does not go on past them (what
// follows in an enclosing dictionary may still be read). Everything else is
// the schema's.
enum class MessageKind : uint8_t { Markup, Schema };

// Same values as XmlParserMessage::type.
enum class MessageSeverity : uint8_t { Warning = 0, Error = 1 };

// What a finding's range covers when the call gives none.
enum class MessagePlace : uint8_t
{
  Stop,  // the point where the reader stopped
  Entry, // the key of the entry being read and its value's element
  Value, // the value's text when the call gives it, else as Entry
};

struct MessageForm
{
  const char* id; // the stable rule id of the reports
  MessageKind kind;
  MessageSeverity severity;
  MessagePlace place;
  const char* format;
  uint8_t roleCount; // one role per conversion, in order
  MessageRole roles[5];
};

enum class MessageId : uint16_t
{
  // The reader's markup errors.
  ExpectedOpeningTag,
  ExpectedClosingTag,
  ExpectingElement,
  ExpectingClosingTag,
  ExpectingOpeningTag,
  ExpectingTag,
  TextAndTag,
  TextAfterTag,
  ExpectingTagStart,
  ExpectingTagEnd,
  UnexpectedClosingTag,
  EndOfFileInTag,
  EndOfFile,
  UnexpectedTag,
  SlashAfterSelfClosing,
  ExpectingBoolean,
  ExpectingKey,
  ExpectingString,
  // Values of the wrong type or out of range.
  ExpectingType,
  ExpectingBool,
  ExpectingData,
  ExpectingIntegerElement,
  IntegerRange,
  IntegerStart,
  IntegerNoDigit,
  IntegerDecimalDigits,
  IntegerHexDigits,
  TrueWithText,
  FalseWithText,
  EmbeddedThemeType,
  UnknownLanguage,
  SubentriesTooDeep,
  IntegerMinusZero,
  CustomLogoValue,
  BooleanOrAlways,
  IntegerDetectOrNo,
  IntegerMinOrMax,
  InjectKextsValue,
  MemoryType,
  SlotDeviceType,
  // Keys.
  UnknownKey,
  AlreadyDefined,
  KeyPreviouslyDefined,
  DefinedUnderNewName,
  DefinedUnderOldName,
  WasAlreadyDefined,
  // Rules that tie the keys of one dictionary together.
  AtiDataWithoutController,
  AtiPatchWithoutController,
  AtiPatchEmpty,
  CustomWithoutInject,
  CustomInjectFalse,
  CustomInjectUndefined,
  CustomLength,
  EnabledWithoutAddress,
  FindOrReplace,
  // Not a form of this program: a text made elsewhere (tests, tools).
  Other,
};

namespace messageTable {
constexpr MessageRole P = MessageRole::Path, L = MessageRole::Line, C = MessageRole::Column, K = MessageRole::Key,
                      V = MessageRole::Value, N = MessageRole::Number, T = MessageRole::TypeNames,
                      G = MessageRole::Tag, B = MessageRole::Char;
constexpr MessageKind markup = MessageKind::Markup, schema = MessageKind::Schema;
constexpr MessageSeverity error = MessageSeverity::Error, warning = MessageSeverity::Warning;
constexpr MessagePlace stop = MessagePlace::Stop, entry = MessagePlace::Entry, value = MessagePlace::Value;
} // namespace messageTable

template <typename... Roles> constexpr uint8_t messageRoleCount(Roles...) { return (uint8_t)sizeof...(Roles); }

#define MESSAGE_ROW(id, kind, severity, place, format, ...) \
  { id, kind, severity, place, format, messageRoleCount(__VA_ARGS__), { __VA_ARGS__ } }

// In the order of MessageId.
inline constexpr MessageForm messageForms[] = {
#define M(id, format, ...) MESSAGE_ROW(id, messageTable::markup, messageTable::error, messageTable::stop, format, __VA_ARGS__)
#define E(id, place, format, ...) MESSAGE_ROW(id, messageTable::schema, messageTable::error, messageTable::place, format, __VA_ARGS__)
#define W(id, place, format, ...) MESSAGE_ROW(id, messageTable::schema, messageTable::warning, messageTable::place, format, __VA_ARGS__)
  // clang-format off
  M("expected-opening-tag", "Expected an opening tag at line %d col %d\n", messageTable::L, messageTable::C),
  M("expected-closing-tag", "Expected closing tag '%.*s' at line %d col %d\n", messageTable::G, messageTable::L, messageTable::C),
  M("expecting-element", "Expecting a <%s> at line %d col %d\n", messageTable::G, messageTable::L, messageTable::C),
  M("expecting-closing-tag", "Expecting closing tag '%s' at line %d.", messageTable::G, messageTable::L),
  M("expecting-opening-tag", "Expecting opening tag '%s' at line %d.", messageTable::G, messageTable::L),
  M("expecting-tag", "Expecting tag '%s' at line %d.", messageTable::G, messageTable::L),
  M("text-and-tag", "Tag '%.*s' cannot contains text AND tag at line %d col %d\n", messageTable::G, messageTable::L, messageTable::C),
  M("text-after-tag", "Unexpected char '%c' at line %d col %d after the end of tag '%.*s'. The containing tag cannot have text abd tab\n", messageTable::B, messageTable::L, messageTable::C, messageTable::G),
  M("expecting-tag-start", "Unexpected char '%c' at line %d col %d while looking for a tag that must start with '<'\n", messageTable::B, messageTable::L, messageTable::C),
  M("expecting-tag-end", "Unexpected char '%c' at line %d col %d while looking for closing char '>'\n", messageTable::B, messageTable::L, messageTable::C),
  M("unexpected-closing-tag", "Unexpected closing tag '%.*s' at line %d col %d. Was expecting <key>.\n", messageTable::G, messageTable::L, messageTable::C),
  M("end-of-file-in-tag", "Unexpected end of file at line %d col %d while looking for closing char '>'\n", messageTable::L, messageTable::C),
  M("end-of-file", "Unexpected end of file at line %d col %d\n", messageTable::L, messageTable::C),
  M("unexpected-tag", "Unexpected tag '%.*s' at line %d col %d. Was expecting <%s>.\n", messageTable::G, messageTable::L, messageTable::C, messageTable::G),
  M("slash-after-self-closing", "unexpected '/' at line %d col %d. Tag like </true/> are illegal.\n", messageTable::L, messageTable::C),
  M("expecting-boolean", "Expecting boolean value at line %d.", messageTable::L),
  M("expecting-key", "Expecting a <key> tag in '%s' at line %d.", messageTable::P, messageTable::L),
  M("expecting-string", "Expecting a <string> tag following key '%s' at line %d.", messageTable::P, messageTable::L),
  E("expecting-type", entry, "Expecting %s for tag '%s:%d'", messageTable::T, messageTable::P, messageTable::L),
  E("expecting-bool", value, "Expecting <true/> <false/> or <string> tag containing true, false, yes or no tag '%s:%d'", messageTable::P, messageTable::L),
  E("expecting-data", entry, "Expecting a <data> tag following key '%s' at line %d.", messageTable::P, messageTable::L),
  E("expecting-integer-element", entry, "Expecting a <integer> tag following key '%s' for tag '%s:%d'.", messageTable::P, messageTable::P, messageTable::L),
  E("integer-range", value, "Expecting an integer between %lld and %llu for tag '%s:%d'.", messageTable::N, messageTable::N, messageTable::P, messageTable::L),
  E("integer-start", value, "Expecting an integer starting with a decimal digit, a minus sign or '0x' for tag '%s:%d'.", messageTable::P, messageTable::L),
  E("integer-no-digit", value, "Expecting at least one digit for integer for tag '%s:%d'.", messageTable::P, messageTable::L),
  E("integer-decimal-digits", value, "Expecting decimal digits for tag '%s:%d'.", messageTable::P, messageTable::L),
  E("integer-hex-digits", value, "Expecting hex digits for tag '%s:%d'.", messageTable::P, messageTable::L),
  E("true-with-text", value, "Tag 'true' cannot contains text at line %d.", messageTable::L),
  E("false-with-text", value, "Tag 'false' cannot contains text at line %d.", messageTable::L),
  E("embedded-theme-type", value, "EmbeddedThemeType must \"Dark\" \"Light\" or \"Daytime\" at line %d.", messageTable::L),
  E("unknown-language", value, "Language '%s' is unknown at line %d. Ignored.", messageTable::V, messageTable::L),
  E("subentries-too-deep", entry, "SubEntries nested deeper than 32 levels in '%s:%d'. Skipped.", messageTable::P, messageTable::L),
  W("integer-minus-zero", value, "Integer is -0. It's mathematically correct but looks like a mistake for tag '%s:%d'. Corrected to 0.", messageTable::P, messageTable::L),
  W("custom-logo-value", value, "Expect a boolean or \"Apple\", \"Alternate\", \"Theme\" or an image pathname for tag '%s:%d'.", messageTable::P, messageTable::L),
  W("boolean-or-always", value, "Expecting a boolean or \"Always\" for tag '%s:%d'.", messageTable::P, messageTable::L),
  W("integer-detect-or-no", value, "Expecting an integer or \"Detect\" or \"No\" for tag '%s:%d'", messageTable::P, messageTable::L),
  W("integer-min-or-max", value, "Expecting an integer or \"Min\" or \"Max\" for tag '%s:%d'.", messageTable::P, messageTable::L),
  W("inject-kexts-value", value, "InjectKexts must be a boolean or \"Detect\" in dict '%s:%d'", messageTable::P, messageTable::L),
  W("memory-type", value, "Type must be \"DDR\", \"DDR2\", \"DDR3\" or \"DDR4\" in dict '%s:%d'", messageTable::P, messageTable::L),
  W("slot-device-type", value, "Type must be \"ATI\", \"NVidia\", \"IntelGFX\", \"LAN\", \"WIFI\", \"Firewire\", \"HDMI\", \"USB\" or \"NVME\" in dict '%s:%d'", messageTable::P, messageTable::L),
  W("unknown-key", entry, "Unknown key '%s/%.*s:%d'. Skipped.", messageTable::P, messageTable::K, messageTable::L),
  W("already-defined", entry, "Tag '%s:%d' is already defined. Previous value ignored.", messageTable::P, messageTable::L),
  W("key-previously-defined", entry, "Tag '%s:%d' is previously defined. Previous value ignored.", messageTable::P, messageTable::L),
  W("defined-under-new-name", entry, "Tag '%s:%d' was already defined with the new name '%s'. Previous value ignored.", messageTable::P, messageTable::L, messageTable::K),
  W("defined-under-old-name", entry, "Tag '%s:%d' was already defined with the old name '%s'. Previous value ignored.", messageTable::P, messageTable::L, messageTable::K),
  W("was-already-defined", entry, "Tag '%s:%d' was already defined. Previous value ignored.", messageTable::P, messageTable::L),
  W("ati-data-without-controller", entry, "ATIConnectorsData is ignored because ATIConnectorsController is not defined in dict '%s:%d'.", messageTable::P, messageTable::L),
  W("ati-patch-without-controller", entry, "ATIConnectorsPatch is ignored because ATIConnectorsController is not defined in dict '%s:%d'.", messageTable::P, messageTable::L),
  W("ati-patch-empty", entry, "ATIConnectorsPatch length is ignored length==0 in dict '%s:%d'.", messageTable::P, messageTable::L),
  W("custom-without-inject", entry, "Custom has to be defined if Inject is defined in dict '%s:%d'.", messageTable::P, messageTable::L),
  W("custom-inject-false", entry, "Custom is defined and will be ignored because Inject is false in dict '%s:%d'.", messageTable::P, messageTable::L),
  W("custom-inject-undefined", entry, "Custom is defined and will be ignored because Inject isn't defined '%s:%d'.", messageTable::P, messageTable::L),
  W("custom-length", entry, "Custom length must be modulo 128 in dict '%s:%d'.", messageTable::P, messageTable::L),
  W("enabled-without-address", entry, "Enabled is ignored because Address is not defined or 0 in dict '%s:%d'", messageTable::P, messageTable::L),
  W("find-or-replace", entry, "One of Find or Replace has to be defined in dict '%s:%d'.", messageTable::P, messageTable::L),
  E("other", entry, "%s", messageTable::V),
// clang-format on
#undef M
#undef E
#undef W
};
#undef MESSAGE_ROW

constexpr size_t messageFormCount = sizeof messageForms / sizeof messageForms[0];
static_assert(messageFormCount == (size_t)MessageId::Other + 1, "one row per MessageId, in order");

inline const MessageForm& messageForm(MessageId id) { return messageForms[(size_t)id]; }

// The arguments a format takes, as the call hands them over, checked where
// the call is compiled: a value of the wrong type does not build.
namespace messageArguments {

enum class Type : uint8_t { Int, CString, LongLong, UnsignedLongLong, None };

// The type of the index-th argument the format takes ("%.*s" takes an int,
// then a text).
constexpr Type typeAt(const char* f, size_t index)
{
  size_t n = 0;
  for (; *f != 0; ++f) {
    if (*f != '%') continue;
    ++f;
    if (*f == '%') continue;
    if (f[0] == '.' && f[1] == '*') {
      if (n++ == index) return Type::Int;
      f += 2;
    }
    int longs = 0;
    while (*f == 'l') ++longs, ++f;
    Type t = Type::None;
    if (longs == 0 && *f == 's') t = Type::CString;
    else if (longs == 0 && (*f == 'c' || *f == 'd')) t = Type::Int;
    else if (longs == 2 && *f == 'd') t = Type::LongLong;
    else if (longs == 2 && *f == 'u') t = Type::UnsignedLongLong;
    if (n++ == index) return t;
  }
  return Type::None;
}

constexpr size_t count(const char* f)
{
  size_t n = 0;
  while (typeAt(f, n) != Type::None) ++n;
  return n;
}

template <typename T> struct TypeOf { static constexpr Type value = Type::None; };
template <> struct TypeOf<int> { static constexpr Type value = Type::Int; };
template <> struct TypeOf<char> { static constexpr Type value = Type::Int; };
template <> struct TypeOf<const char*> { static constexpr Type value = Type::CString; };
template <> struct TypeOf<char*> { static constexpr Type value = Type::CString; };
template <> struct TypeOf<long long> { static constexpr Type value = Type::LongLong; };
template <> struct TypeOf<unsigned long long> { static constexpr Type value = Type::UnsignedLongLong; };

template <typename... Args> constexpr bool fit(const char* format)
{
  constexpr Type given[] = { TypeOf<Args>::value..., Type::None };
  if (count(format) != sizeof...(Args)) return false;
  for (size_t i = 0; i < sizeof...(Args); ++i)
    if (typeAt(format, i) != given[i]) return false;
  return true;
}

} // namespace messageArguments

// Bytes of the checked text that a message is about; none by default.
struct XmlMessageText
{
  const char* begin = NULL;
  size_t length = 0;
  XmlMessageText() = default;
  XmlMessageText(const char* b, size_t n) : begin(b), length(n) {}
};

// What a message records after its text's NUL when the check asks for
// places: the byte ranges it is about, as offsets of the checked text, and
// the length of each conversion's output, so that each argument is a span of
// the text, with the value of each number.
//   XmlMessagePlaces, uint8 count (0xFF: the lengths could not be told),
//   count uint32 lengths, an int64 for each number (%d, %lld, %llu) in order.
// Read and written with memcpy: nothing in it is aligned.
struct XmlMessagePlaces
{
  static constexpr uint32_t noOffset = UINT32_MAX;
  uint32_t rangeBegin;
  uint32_t rangeEnd;
  uint32_t keyBegin;
  uint32_t keyEnd;
};

struct XmlMessageArgument
{
  MessageRole role;
  uint32_t begin;  // in the text
  uint32_t length;
  int64_t number;  // for a number (a %llu's bits as they are)
};

// The places recorded at places (just after a text's NUL).
XmlMessagePlaces readMessagePlaces(const char* places);
void writeMessagePlaces(char* places, const XmlMessagePlaces& value);
// The arguments of a text of row id, from its places; 0 when the lengths
// could not be told. out holds at least 5.
size_t readMessageArguments(MessageId id, const char* places, XmlMessageArgument* out);
// The bytes the record at places takes, to copy it.
size_t messagePlacesSize(const char* places);

constexpr size_t messageConversions(const char* f)
{
  size_t n = 0;
  for (; *f != 0; ++f) {
    if (*f != '%') continue;
    if (f[1] == '%') ++f;
    else ++n;
  }
  return n;
}

constexpr bool messageRowsAgree()
{
  for (const MessageForm& form : messageForms)
    if (messageConversions(form.format) != form.roleCount) return false;
  return true;
}
static_assert(messageRowsAgree(), "every conversion of a row's format has its role");
