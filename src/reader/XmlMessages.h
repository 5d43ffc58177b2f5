// Every message the validator can record, as one table built from the list
// in XmlMessages.inc: a row names its rule id, kind, severity, printf format,
// the role of each conversion and the hinter of its findings. A call names
// its row and hands over the values the format takes; the text is rendered
// from the row, and the roles say which bytes of it are the path, the key,
// the line... so nothing downstream reads a text back.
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

// Same values as XmlParserMessageView::type.
enum class MessageSeverity : uint8_t { Warning = 0, Error = 1 };

// What a finding's range covers when the call gives none.
enum class MessagePlace : uint8_t
{
  Stop,  // the point where the reader stopped
  Entry, // the key of the entry being read and its value's element
  Value, // the value's text when the call gives it, else as Entry
};

// Which hinter runs for a row's findings: the reader knows nothing of hints,
// only a name for the help that a layer above gives.
enum class MessageHinter : uint8_t
{
  None,
  Key,            // a key unknown where it stands: a near key, or the sections that have it
  Word,           // a value that is none of its list's words: the nearest word
  IntegerElement, // the element that would be read as the integer, else what to write
  StringElement,  // the same for a string
  BooleanElement, // the same for a boolean
  BooleanValue,   // a boolean's element that holds none of its words: the element, only where sure
  DataElement,    // the same as IntegerElement for bytes
  TypedElement,   // the element that one of the types the text names would read
};

struct MessageForm
{
  const char* id; // the stable rule id of the reports
  MessageKind kind;
  MessageSeverity severity;
  MessagePlace place;
  MessageHinter hinter;
  const char* format;
  uint8_t roleCount; // one role per conversion, in order
  MessageRole roles[5];
};

enum class MessageId : uint16_t
{
#define MARKUP_ROW(name, ...) name,
#define ERROR_ROW(name, ...) name,
#define WARNING_ROW(name, ...) name,
#include "XmlMessages.inc"
#undef MARKUP_ROW
#undef ERROR_ROW
#undef WARNING_ROW
};

template <typename... Roles> constexpr uint8_t messageRoleCount(Roles...) { return (uint8_t)sizeof...(Roles); }

// The rows, in the order of MessageId, in the names the list uses.
namespace messageTable {
constexpr MessageRole P = MessageRole::Path, L = MessageRole::Line, C = MessageRole::Column, K = MessageRole::Key,
                      V = MessageRole::Value, N = MessageRole::Number, T = MessageRole::TypeNames,
                      G = MessageRole::Tag, B = MessageRole::Char;
constexpr MessagePlace stop = MessagePlace::Stop, entry = MessagePlace::Entry, value = MessagePlace::Value;

#define MESSAGE_ROW(id, kind, severity, place, hinter, format, ...) \
  { id, MessageKind::kind, MessageSeverity::severity, place, MessageHinter::hinter, format, \
    messageRoleCount(__VA_ARGS__), { __VA_ARGS__ } },
#define MARKUP_ROW(name, id, hinter, format, ...) MESSAGE_ROW(id, Markup, Error, stop, hinter, format, __VA_ARGS__)
#define ERROR_ROW(name, id, place, hinter, format, ...) MESSAGE_ROW(id, Schema, Error, place, hinter, format, __VA_ARGS__)
#define WARNING_ROW(name, id, place, hinter, format, ...) MESSAGE_ROW(id, Schema, Warning, place, hinter, format, __VA_ARGS__)
inline constexpr MessageForm rows[] = {
#include "XmlMessages.inc"
};
#undef MARKUP_ROW
#undef ERROR_ROW
#undef WARNING_ROW
#undef MESSAGE_ROW
} // namespace messageTable

inline constexpr const auto& messageForms = messageTable::rows;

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

// The bytes of the checked text a message is about, as offsets of it:
// recorded when the check asks for places.
struct XmlMessagePlaces
{
  static constexpr uint32_t noOffset = UINT32_MAX;
  uint32_t rangeBegin;
  uint32_t rangeEnd;
  uint32_t keyBegin;
  uint32_t keyEnd;
};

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
