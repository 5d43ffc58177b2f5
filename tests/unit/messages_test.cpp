// The table of message forms: every row recorded with sample arguments gives
// the bytes printf-style formatting of its format gives, with places recorded
// or not, and its arguments read back as data, with their roles.
#include <gtest/gtest.h>
#include <string.h>

#include <set>
#include <string>
#include <vector>

#include "XmlLiteParser.h"

namespace {

// The types a row's format takes, one letter each: I int, S text, L long long,
// U unsigned long long.
std::string signatureOf(const char* format)
{
  std::string signature;
  for (size_t i = 0; i < messageArguments::count(format); ++i) {
    switch (messageArguments::typeAt(format, i)) {
      case messageArguments::Type::Int: signature += 'I'; break;
      case messageArguments::Type::CString: signature += 'S'; break;
      case messageArguments::Type::LongLong: signature += 'L'; break;
      case messageArguments::Type::UnsignedLongLong: signature += 'U'; break;
      // No branch of render() has a '?', so a format with such an argument fails the test and its
      // signature is shown.
      case messageArguments::Type::None: signature += '?'; break;
    }
  }
  return signature;
}

// Samples that look like the forms' own words, so that a span read from the
// text rather than recorded would come out wrong.
const char* const path = "/Devices/Properties/a for tag 'b";
// Holds a quote, a newline, words of the messages and a byte that is not UTF-8, to try both the
// copying of bytes and the ends of spans.
const char* const key = "k:12'\n at line 3 Error: x\xFF";
// Cuts the 26 bytes of key just after "Error:", so a length that is ignored shows in the rendered
// text.
const int keyLength = 23;
const char* const word = "Error: y";
const char c = 'q';
const int line = 1234;
const int column = 56;
const long long minimum = INT64_MIN;
const unsigned long long maximum = UINT64_MAX;

// Read off the temporary: copying a string re-reads it as UTF-8.
std::string text(const XString8& s) { return std::string(s.c_str(), s.sizeInNativeChars()); }

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
// Records row id on p and renders its format the old way, with the samples
// its signature takes. False for a signature without samples.
bool render(XmlLiteParser& p, MessageId id, std::string* old)
{
  const char* f = messageForm(id).format;
  const std::string s = signatureOf(f);
  std::string o;
  // The signature picks the branch because variadic arguments must have the types the format
  // names. Both calls of a branch take the same samples, so a difference between the texts comes
  // from the rendering.
  if (s == "II") {
    p.recordMessage(id, NULL, 0, line, column);
    o = text(S8Printf(f, line, column));
  } else if (s == "I") {
    p.recordMessage(id, NULL, 0, line);
    o = text(S8Printf(f, line));
  } else if (s == "S") {
    p.recordMessage(id, NULL, 0, word);
    o = text(S8Printf(f, word));
  } else if (s == "SI") {
    p.recordMessage(id, NULL, 0, path, line);
    o = text(S8Printf(f, path, line));
  } else if (s == "SII") {
    p.recordMessage(id, NULL, 0, "dict", line, column);
    o = text(S8Printf(f, "dict", line, column));
  } else if (s == "ISII") {
    // The 4 cuts "dictionary" to "dict". The longer word makes a length that is ignored visible.
    p.recordMessage(id, NULL, 0, 4, "dictionary", line, column);
    o = text(S8Printf(f, 4, "dictionary", line, column));
  } else if (s == "III") {
    p.recordMessage(id, NULL, 0, (int)c, line, column);
    o = text(S8Printf(f, (int)c, line, column));
  } else if (s == "IIIIS") {
    p.recordMessage(id, NULL, 0, (int)c, line, column, 3, "keyboard");
    o = text(S8Printf(f, (int)c, line, column, 3, "keyboard"));
  } else if (s == "ISIIS") {
    p.recordMessage(id, NULL, 0, 6, "string!", line, column, "key");
    o = text(S8Printf(f, 6, "string!", line, column, "key"));
  } else if (s == "SISI") {
    p.recordMessage(id, NULL, 0, path, keyLength, key, line);
    o = text(S8Printf(f, path, keyLength, key, line));
  } else if (s == "SIS") {
    p.recordMessage(id, NULL, 0, path, line, key);
    o = text(S8Printf(f, path, line, key));
  } else if (s == "SSI") {
    // Rows of this signature differ in what their first text is. The span check wants path
    // wherever the role is Path, so the sample follows the role.
    const char* first = messageForm(id).roles[0] == MessageRole::Path ? path : word;
    p.recordMessage(id, NULL, 0, first, path, line);
    o = text(S8Printf(f, first, path, line));
  } else if (s == "LUSI") {
    p.recordMessage(id, NULL, 0, minimum, maximum, path, line);
    o = text(S8Printf(f, minimum, maximum, path, line));
  } else {
    // A row with a new signature ends up here and fails the test until a branch above gives it
    // samples.
    return false;
  }
  *old = o;
  return true;
}
#pragma GCC diagnostic pop

TEST(MessageTable, EveryRowRendersAsItsFormatDoesFromItsTypedArguments)
{
  for (size_t i = 0; i < messageFormCount; ++i) {
    MessageId id = (MessageId)i;
    const MessageForm& form = messageForm(id);
    SCOPED_TRACE(form.id);
    for (bool places : { false, true }) {
      XmlLiteParser p;
      p.init("<dict/>", 7);
      p.recordPlaces(places);
      std::string old;
      ASSERT_TRUE(render(p, id, &old)) << "no samples for the signature " << signatureOf(form.format);
      ASSERT_EQ(p.messageCount(), 1u);
      const XmlParserMessageList& messages = p.getMessages();
      EXPECT_EQ(messages.text(0), old);
      EXPECT_EQ(messages.severity(0), form.severity);
      EXPECT_EQ(messages.id(0), id);
      EXPECT_EQ(p.m_xmlParsingError, form.kind == MessageKind::Markup);
      EXPECT_EQ(messages.places(0) != nullptr, places);
      XmlMessageArgument arguments[5];
      size_t count = messages.arguments(0, arguments);
      ASSERT_EQ(count, (size_t)form.roleCount);
      for (size_t k = 0; k < count; ++k) {
        const XmlMessageArgument& a = arguments[k];
        EXPECT_EQ(a.role, form.roles[k]);
        std::string bytes = a.bytes != NULL ? std::string(a.bytes, a.length) : std::string();
        if (a.role == MessageRole::Path) {
          EXPECT_EQ(bytes, path);
        } else if (a.role == MessageRole::Key) {
          EXPECT_TRUE(bytes == std::string(key, (size_t)keyLength) || bytes == key) << bytes;
        } else if (a.role == MessageRole::Line) {
          EXPECT_EQ(a.number, line);
        } else if (a.role == MessageRole::Column) {
          EXPECT_EQ(a.number, column);
        } else if (a.role == MessageRole::Char) {
          EXPECT_EQ(a.number, 'q');
        } else if (a.role == MessageRole::Number) {
          EXPECT_EQ(a.number, k == 0 ? minimum : (long long)maximum);
        }
      }
      // The text is the format's literals with each argument in the place
      // of its conversion: a string's bytes, a character, a number's digits.
      std::string rebuilt;
      size_t k = 0;
      for (const char* f = form.format; *f != 0; ++f) {
        if (*f != '%') {
          rebuilt += *f;
          continue;
        }
        if (f[1] == '%') {
          rebuilt += '%';
          ++f;
          continue;
        }
        while (*f != 's' && *f != 'd' && *f != 'c' && *f != 'u') ++f;
        const XmlMessageArgument& a = arguments[k++];
        if (*f == 's') rebuilt += a.bytes != NULL ? std::string(a.bytes, a.length) : std::string();
        else if (*f == 'c') rebuilt += (char)a.number;
        else if (*f == 'u') rebuilt += std::to_string((unsigned long long)a.number);
        else rebuilt += std::to_string(a.number);
      }
      EXPECT_EQ(rebuilt, old);
    }
  }
}

// The engine ends a text at a NUL byte: a %c of NUL cuts the text where
// printf-style formatting cuts it, and leaves no arguments to tell.
TEST(MessageTable, ATextCutByANulByteHasNoArguments)
{
  XmlLiteParser p;
  p.init("<dict/>", 7);
  p.recordPlaces(true);
  p.recordMessage(MessageId::ExpectingTagStart, NULL, 0, 0, line, column);
  p.recordMessage(MessageId::ExpectingTagStart, NULL, 0, 'x', line, column);
  const XmlParserMessageList& messages = p.getMessages();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages.text(0), "Unexpected char '");
  XmlMessageArgument arguments[5];
  EXPECT_EQ(messages.arguments(0, arguments), 0u);
  EXPECT_EQ(messages.text(1), "Unexpected char 'x' at line 1234 col 56 while looking for a tag that must start with '<'\n");
  EXPECT_EQ(messages.arguments(1, arguments), 3u);
}

// A key is told by where it is in the text, which the messages take with
// them: the texts are the same once the parser is gone.
TEST(MessageTable, MessagesKeepTheirTextWhenHandedOver)
{
  const char text[] = "<dict><key>Timeoutt</key><true/></dict>";
  XmlParserMessageList messages;
  {
    XmlLiteParser p;
    p.init(text, sizeof text - 1);
    const char* key = strstr(p.buffer(), "Timeoutt");
    std::string path = "/Boot";
    p.addWarning<MessageId::UnknownKey>(true, path.c_str(), 8, key, 1);
    path = "/Other";
    messages = p.takeMessages();
    EXPECT_EQ(p.buffer(), nullptr);
  }
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_TRUE(messages.refersToText());
  EXPECT_EQ(messages.text(0), "Unknown key '/Boot/Timeoutt:1'. Skipped.");
}

// Paths short and long (a long one takes a piece of the strings of its own),
// and messages dropped over them: what is kept reads as it was recorded,
// and what comes after reads as recorded too.
TEST(MessageTable, StringsOverPiecesAndDrops)
{
  XmlLiteParser p;
  p.init("<dict/>", 7);
  const XmlParserMessageList& messages = p.getMessages();
  std::vector<std::string> want;
  // The strings' size before each message: a drop gives back what the
  // dropped ones added.
  std::vector<uint32_t> marks;
  const size_t sizes[] = { 10, 70000, 20, 65530, 200000, 5, 65536, 3 };
  for (int round = 0; round < 3; ++round) {
    for (size_t i = 0; i < sizeof sizes / sizeof *sizes; ++i) {
      std::string path(sizes[i], (char)('a' + (round * 8 + i) % 26));
      marks.push_back(messages.strings().mark());
      p.addWarning<MessageId::AlreadyDefined>(true, path.c_str(), (int)i);
      want.push_back("Tag '" + path + ":" + std::to_string(i) + "' is already defined. Previous value ignored.");
      // The same path again is the same string.
      if (i % 2 == 0) {
        marks.push_back(messages.strings().mark());
        p.addWarning<MessageId::AlreadyDefined>(true, path.c_str(), (int)i + 1);
        want.push_back("Tag '" + path + ":" + std::to_string(i + 1) + "' is already defined. Previous value ignored.");
      }
    }
    // Back into the round.
    size_t keep = want.size() - 5 + (size_t)round;
    p.dropMessagesFrom(keep);
    EXPECT_EQ(messages.strings().mark(), marks[keep]);
    want.resize(keep);
    marks.resize(keep);
  }
  ASSERT_EQ(messages.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(messages.text(i), want[i]) << i;
}

TEST(MessageTable, RowsAreUniqueAndSayWhatTheyAre)
{
  std::set<std::string> ids;
  std::set<std::string> formats;
  // insert() returns false in second for a value already in the set, so a repeated id or format is
  // named at its second row.
  for (const MessageForm& form : messageForms) {
    EXPECT_TRUE(ids.insert(form.id).second) << form.id;
    EXPECT_TRUE(formats.insert(form.format).second) << form.format;
    // The reader's stops name where they stopped; a markup error is an error.
    if (form.kind == MessageKind::Markup) {
      EXPECT_EQ(form.severity, MessageSeverity::Error) << form.id;
      EXPECT_EQ(form.place, MessagePlace::Stop) << form.id;
    } else {
      EXPECT_NE(form.place, MessagePlace::Stop) << form.id;
    }
  }
}

TEST(MessageTable, PlacesCoverTheEntryAndWaitForItsValuesEnd)
{
  // <key>A</key> <integer>x</integer>: a message made while the value is read
  // learns where its element ends once it is read.
  const char text[] = "<dict><key>A</key>\n\t<integer>x</integer>\n</dict>";
  XmlLiteParser p;
  p.init(text, sizeof text - 1);
  p.recordPlaces(true);
  const char* keyText = strstr(p.buffer(), "A<");
  p.moveForward((int)(strstr(p.buffer(), "<integer>") - p.buffer()));
  XmlLiteParser::EntryPlace outer = p.beginEntry(keyText, 1);
  p.addWarning<MessageId::UnknownKey>(true, "", 1, "A", 1);
  const char* valueText = strstr(p.buffer(), "x<");
  p.addErrorAbout<MessageId::IntegerStart>(true, XmlMessageText(valueText, 1), "/A", 2);
  p.moveForward((int)(strstr(p.buffer(), "</dict>") - p.current()));
  p.endEntryValue();
  p.addWarning<MessageId::AlreadyDefined>(true, "/A", 1);
  p.endEntry(outer);
  p.moveForward(2);
  p.addXmlError<MessageId::ExpectingBoolean>(true, 3);

  struct Want
  {
    const char* range;
    const char* key;
  } want[] = {
    { "<integer>x</integer>", "A" },
    { "x", "A" },
    { "<integer>x</integer>", "A" },
    { "", NULL },
  };
  ASSERT_EQ(p.messageCount(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    XmlMessagePlaces places = *p.getMessages().places(i);
    ASSERT_NE(places.rangeBegin, XmlMessagePlaces::noOffset);
    EXPECT_EQ(std::string(p.buffer() + places.rangeBegin, places.rangeEnd - places.rangeBegin), want[i].range);
    if (want[i].key == NULL) {
      EXPECT_EQ(places.keyBegin, XmlMessagePlaces::noOffset);
      EXPECT_EQ(places.rangeBegin, (uint32_t)(strstr(p.buffer(), "</dict>") + 2 - p.buffer()));
    } else {
      EXPECT_EQ(std::string(p.buffer() + places.keyBegin, places.keyEnd - places.keyBegin), want[i].key);
    }
  }
}

} // namespace
