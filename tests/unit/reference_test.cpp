// The fast paths of the reader, the framework and the formatter against a
// plain version of the same work, on random inputs: the reader's bulk scans
// and its tag reading against single steps of the cursor, a look-ahead
// against a fresh read, the dictionary's inline walk against the walk's
// steps one after another, the union's read-once path against probing each
// alternative, the value types' one-scan reads against the general element
// read, the formatter's copied runs against its byte-by-byte output, the
// table Base64 decoder against libb64's.
#include <gtest/gtest.h>
#include <stdarg.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "XmlArray.h"
#include "XmlDict.h"
#include "XmlElementAtOnce.h"
#include "XmlInteger.h"
#include "XmlLiteParser.h"
#include "XmlScalars.h"
#include "XmlUnion.h"
#include "b64cdecode.h"
#include "printf_lite.h"
#include "test_support.h"

extern "C" {
#include <b64/cdecode.h>
}

namespace {

// Texts made mostly of the bytes the scans treat specially.
std::string randomText(std::mt19937& rng)
{
  // About 85 in 100 bytes come from this alphabet, 12 are 0x80 or above and 3 are NUL. The modulo
  // uses sizeof less one so that the literal's own terminator is not drawn as well.
  static const char alphabet[] = " \t\r\n<>/?!ak";
  std::string text;
  size_t length = rng() % 120;
  for (size_t i = 0; i < length; ++i) {
    unsigned r = rng() % 100;
    if (r < 85) text += alphabet[rng() % (sizeof alphabet - 1)];
    else if (r < 97) text += (char)(0x80 + rng() % 0x80);
    else text += '\0';
  }
  return text;
}

// Equality compares the raw pointer, so both cursors must point into the same buffer.
// Twins::plainCursor translates one of them for that reason.
struct Cursor
{
  const char* p;
  int32_t line, col;
  bool operator==(const Cursor& o) const { return p == o.p && line == o.line && col == o.col; }
};

Cursor cursorOf(const XmlLiteParser& parser)
{
  return { parser.current(), parser.line(), parser.column() };
}

// Leaves the pointer out, since its value would say nothing in a failure message.
std::ostream& operator<<(std::ostream& out, const Cursor& c)
{
  return out << "line " << c.line << " col " << c.col;
}

// Two parsers over one text, both brought to the same offset by single steps.
struct Twins
{
  XmlLiteParser fast, plain;
  Twins(const std::string& text, size_t offset)
  {
    fast.init(text.data(), text.size());
    plain.init(text.data(), text.size());
    // Single steps, and not a jump, so that line and column arrive along with the pointer. The
    // offset must lie within the text; the tests draw it below the size or use 0.
    for (size_t i = 0; i < offset; ++i) {
      fast.moveForward();
      plain.moveForward();
    }
  }
  // The plain parser's cursor, as an offset into the fast parser's buffer.
  Cursor plainCursor() const { return { fast.buffer() + (plain.current() - plain.buffer()), plain.line(), plain.column() }; }
};

bool isSpace(char c)
{
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Ends at a NUL as well, because NUL is not white space, so the loop cannot run past the end of
// the text.
void stepWhileSpace(XmlLiteParser& p)
{
  while (isSpace(p.getchar())) p.moveForward();
}

// A NUL inside the text stops this scan just as the real end does, and the random texts do hold
// such bytes. The fast scan has to stop at the same place.
void stepUntil(XmlLiteParser& p, char c)
{
  while (p.getchar() != c && p.getchar() != 0) p.moveForward();
}

TEST(ReaderReference, BulkScansAgreeWithSingleSteps)
{
  // The fixed seed gives the same texts on every run, and the trace names the round and offset of
  // a failure.
  std::mt19937 rng(20261222);
  for (int round = 0; round < 3000; ++round) {
    std::string text = randomText(rng);
    size_t offset = text.empty() ? 0 : rng() % text.size();
    SCOPED_TRACE("round " + std::to_string(round) + ", offset " + std::to_string(offset));

    {
      // Each operation gets a new pair of parsers at the same offset, as the scan before has moved
      // its own pair.
      Twins t(text, offset);
      char got = t.fast.moveForwardUntilSignificant();
      stepWhileSpace(t.plain);
      EXPECT_EQ(cursorOf(t.fast), t.plainCursor()) << "moveForwardUntilSignificant";
      EXPECT_EQ(got, t.plain.getchar());
    }
    // Two bytes that the markup uses and one ordinary letter, all three found in the random
    // alphabet.
    for (char c : { '<', '>', 'a' }) {
      Twins t(text, offset);
      char got = t.fast.moveForwardUntil(c);
      stepUntil(t.plain, c);
      EXPECT_EQ(cursorOf(t.fast), t.plainCursor()) << "moveForwardUntil " << c;
      EXPECT_EQ(got, t.plain.getchar());
    }
    {
      // getString: white space skipped, the text up to '<' (trailing white
      // space trimmed) or to the end.
      Twins t(text, offset);
      // Both are left unset here, so the comparisons below need getString to fill them in even
      // when there is no text: NULL and 0 then.
      const char* string;
      size_t length;
      char got = t.fast.getString(&string, &length);
      const char* plainString = NULL;
      size_t plainLength = 0;
      const char* at = t.plain.current();
      // On the "/>" of an empty element there is no text and the cursor stays, so that the slash
      // can still be read as the closing tag.
      if (!(at[0] == '/' && at[1] == '>')) {
        stepWhileSpace(t.plain);
        if (t.plain.getchar() != '<' && t.plain.getchar() != 0) {
          const char* start = t.plain.current();
          stepUntil(t.plain, '<');
          const char* end = t.plain.current();
          // Trailing white space is trimmed only when a '<' ended the text: "a \t<" has length 1,
          // but at a NUL the space would be kept. The loop ends in time because the first byte of
          // the text is not white space.
          if (t.plain.getchar() == '<') {
            while (isSpace(end[-1])) --end;
          }
          // Rebased onto the fast parser's buffer so that the two pointers can be compared.
          plainString = t.fast.buffer() + (start - t.plain.buffer());
          plainLength = (size_t)(end - start);
        }
      }
      EXPECT_EQ(cursorOf(t.fast), t.plainCursor()) << "getString";
      EXPECT_EQ(got, t.plain.getchar());
      EXPECT_EQ(string, plainString);
      EXPECT_EQ(length, plainLength);
    }
  }
}

struct TagRead
{
  // The reading without a look-ahead also leaves this false, so the test does not compare it.
  bool peeked; // the look-ahead read a tag
  bool ok;
  std::string tag;
  bool opening, closing;
  ptrdiff_t endOffset;
  int32_t endLine, endCol;
  std::string messages;
};

// With peekFirst the look-ahead runs first and getNextTag then reads the same tag again, which
// lets the reader reuse what it found. Without it getNextTag reads afresh. Both must end with the
// same tag, cursor and messages.
TagRead readTag(XmlLiteParser& p, bool peekFirst)
{
  const char* tag = NULL;
  size_t tagLength = 0;
  bool opening = false, closing = false;
  TagRead r;
  r.peeked = peekFirst && p.peekNextTag(&tag, &tagLength, &opening, &closing);
  r.ok = p.getNextTag(&tag, &tagLength, &opening, &closing);
  // After a failed read the tag is recorded as empty, so whatever is left in the pointer is not
  // looked at.
  r.tag = r.ok ? std::string(tag, tagLength) : "";
  r.opening = opening;
  r.closing = closing;
  r.endOffset = p.current() - p.buffer();
  r.endLine = p.line();
  r.endCol = p.column();
  r.messages = messagesOf(p);
  return r;
}

TEST(ReaderReference, ReplayedLookAheadAgreesWithAFreshRead)
{
  std::mt19937 rng(1507);
  // Whole tags, broken ones and loose brackets. Joined at random they give valid markup as well as
  // many places where the reading must fail.
  static const char* const pieces[] = { "<key>", "</key>", "<dict>", "</dict>", "<true/>", "<a b>", "< x>",
                                        "<", ">", "/>", " ", "\n", "text", "\xC3\xA9", "<!-- -->", "<?x?>" };
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    for (size_t n = rng() % 8; n > 0; --n) text += pieces[rng() % (sizeof pieces / sizeof *pieces)];
    // The start may fall inside a tag, for example on the slash of "<true/>", where the name has
    // to be found backwards.
    size_t offset = text.empty() ? 0 : rng() % text.size();
    SCOPED_TRACE("round " + std::to_string(round) + ": '" + text + "' from " + std::to_string(offset));
    Twins t(text, offset);
    TagRead replayed = readTag(t.fast, true);
    TagRead fresh = readTag(t.plain, false);
    // A look-ahead that fails leaves the cursor where the reader stopped:
    // there is nothing to replay.
    if (!replayed.peeked) continue;
    EXPECT_EQ(replayed.ok, fresh.ok);
    EXPECT_EQ(replayed.tag, fresh.tag);
    EXPECT_EQ(replayed.opening, fresh.opening);
    EXPECT_EQ(replayed.closing, fresh.closing);
    EXPECT_EQ(replayed.endOffset, fresh.endOffset);
    EXPECT_EQ(replayed.endLine, fresh.endLine);
    EXPECT_EQ(replayed.endCol, fresh.endCol);
    EXPECT_EQ(replayed.messages, fresh.messages);
  }
}

// The tag reading done with single steps of the cursor only: what the
// reader's pointer scans, literal names and fused reads must agree with.
bool isNameByte(char c)
{
  // ASCII letters and digits only. Any other byte ends a name, so the name in "<a b>" stops at the
  // space.
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

struct PlainTag
{
  // The name points into the parser's text and has no terminator, so it has to be used together
  // with the length.
  const char* name = NULL;
  size_t length = 0;
  bool opening = false, closing = false;
};

// An empty element is read in two calls. For "<true/>" the first call reports an opening "true"
// and leaves the cursor on the slash. The second starts on that slash, reports the same name as
// closing and moves past "/>" and the white space after it. Callers can thus treat "<true/>" and
// "<true></true>" alike.
bool plainNextTag(XmlLiteParser& p, PlainTag* t)
{
  char c = p.getchar();
  if (c == '<') {
    c = p.moveForward();
    t->closing = c == '/';
    t->opening = !t->closing;
    if (t->closing) p.moveForward();
    t->name = p.current();
    // The first byte of a name is taken whatever it is, unless it is NUL; from the second on only
    // letters and digits count. "<>" therefore takes the '>' as its name and fails further on.
    if (p.getchar() != 0) {
      p.moveForward();
      while (isNameByte(p.getchar())) p.moveForward();
    }
    c = p.getchar();
    t->length = (size_t)(p.current() - t->name);
    if (c == '>') {
      // White space after the tag belongs to the read, so the next call starts on a significant
      // byte.
      p.moveForward();
      stepWhileSpace(p);
      return true;
    }
    if (c == '/') {
      // Success with the cursor still on the slash: the next read turns it into the closing tag. A
      // slash after a name that was already closing is the error below.
      if (!t->closing) return true;
      return p.addXmlError<MessageId::SlashAfterSelfClosing>(true, p.line(), p.column());
    }
  } else if (c == '/') {
    // The position is saved because the way back to the '<' moves the cursor. It is restored
    // before going on, so line and column are those of the slash again.
    XmlParserPosition slash = p.getPosition();
    p.moveBackwardUntil('<');
    // If the scan back ends on the slash itself the name is empty. Otherwise it starts one byte
    // after the place where the scan stopped.
    t->name = p.current() == slash.p ? slash.p : p.current() + 1;
    t->length = (size_t)(slash.p - t->name);
    p.restorePosition(slash);
    t->opening = false;
    t->closing = true;
    c = p.moveForward();
    if (c == '>') {
      p.moveForward();
      stepWhileSpace(p);
      return true;
    }
  } else if (c == 0) {
    return p.addXmlError<MessageId::EndOfFile>(true, p.line(), p.column());
  } else {
    return p.addXmlError<MessageId::ExpectingTagStart>(true, c, p.line(), p.column());
  }
  // Reached when a byte other than '>' follows the name, or when a slash is not followed by '>'.
  // In both cases c is the byte under the cursor, and a NUL gets its own message.
  if (c == 0) return p.addXmlError<MessageId::EndOfFileInTag>(true, p.line(), p.column());
  return p.addXmlError<MessageId::ExpectingTagEnd>(true, c, p.line(), p.column());
}

bool plainPeek(XmlLiteParser& p, PlainTag* t)
{
  // Goes back only after a successful read. After a failure the cursor stays where the reading
  // stopped and the message has been given, which the fast look-ahead must match.
  XmlParserPosition at = p.getPosition();
  if (!plainNextTag(p, t)) return false;
  p.restorePosition(at);
  return true;
}

bool named(const PlainTag& t, const char* name)
{
  // Compares the whole name, with case, so "dictionary" is not "dict".
  return std::string(t.name, t.length) == name;
}

void plainString(XmlLiteParser& p, const char** string, size_t* length)
{
  *string = NULL;
  *length = 0;
  // The same rules as in the bulk scan test: no text on "/>", leading white space skipped,
  // trailing white space trimmed only before a '<'. Without text the result is NULL and 0.
  const char* at = p.current();
  if (at[0] == '/' && at[1] == '>') return;
  stepWhileSpace(p);
  if (p.getchar() == '<' || p.getchar() == 0) return;
  const char* start = p.current();
  stepUntil(p, '<');
  const char* end = p.current();
  if (p.getchar() == '<') {
    while (isSpace(end[-1])) --end;
  }
  *string = start;
  *length = (size_t)(end - start);
}

// Reads an opening tag, the text and the matching closing tag. "<key> a </key>" gives the value
// "a" of length 1, and "<true/>" gives no value because its slash serves as the closing tag. With
// expected NULL any name will do.
bool plainSimpleTag(XmlLiteParser& p, PlainTag* t, const char** value, size_t* valueLength, const char* expected, bool generateErrors)
{
  // Taken before the read, because the messages about this tag name the place where it starts and
  // not where the cursor ends up.
  int32_t line = p.line(), col = p.column();
  // No further message here: plainNextTag has reported its own failure, and does so even when
  // generateErrors is false.
  if (!plainNextTag(p, t)) return false;
  if (t->closing) return p.addXmlError<MessageId::UnexpectedClosingTag>(generateErrors, (int)t->length, t->name, line, col);
  if (expected != NULL && !named(*t, expected)) {
    return p.addXmlError<MessageId::UnexpectedTag>(generateErrors, (int)t->length, t->name, line, col, expected);
  }
  plainString(p, value, valueLength);
  // Taken again after the text, so that a message about the closing tag points to that tag.
  line = p.line();
  col = p.column();
  PlainTag closing;
  if (!plainNextTag(p, &closing)) return false;
  // The names must match byte for byte, which is what rejects "<string>a</strin>". The message
  // names the tag that was opened.
  if (closing.opening || std::string(closing.name, closing.length) != std::string(t->name, t->length)) {
    return p.addXmlError<MessageId::ExpectedClosingTag>(generateErrors, (int)t->length, t->name, line, col);
  }
  return true;
}

// The name is checked before the direction, so a closing tag of another name is reported as a
// wrong tag. The tag has been read by then, and the cursor stays behind it even when the check
// fails.
bool plainConsume(XmlLiteParser& p, const char* name, bool opening, bool generateErrors)
{
  PlainTag t;
  if (!plainNextTag(p, &t)) return false;
  if (!named(t, name)) return p.addXmlError<MessageId::ExpectingTag>(generateErrors, name, p.line());
  if (opening && t.closing) return p.addXmlError<MessageId::ExpectingOpeningTag>(generateErrors, name, p.line());
  if (!opening && t.opening) return p.addXmlError<MessageId::ExpectingClosingTag>(generateErrors, name, p.line());
  return true;
}

// What one reading operation gave: its result, the tag or text as offsets,
// and the cursor after it.
struct Outcome
{
  bool ok = false;
  // Offsets from the start of the buffer, with -1 for none, because the two parsers may hold their
  // text at different addresses.
  ptrdiff_t tag = -1, text = -1;
  size_t tagLength = 0, textLength = 0;
  bool opening = false, closing = false;
  ptrdiff_t at = 0;
  int32_t line = 0, col = 0;
  bool operator==(const Outcome& o) const
  {
    return ok == o.ok && tag == o.tag && text == o.text && tagLength == o.tagLength && textLength == o.textLength &&
           opening == o.opening && closing == o.closing && at == o.at && line == o.line && col == o.col;
  }
};

std::ostream& operator<<(std::ostream& out, const Outcome& o)
{
  return out << "ok " << o.ok << " tag " << o.tag << "+" << o.tagLength << " text " << o.text << "+" << o.textLength
             << " opening " << o.opening << " closing " << o.closing << " at " << o.at << " line " << o.line << " col " << o.col;
}

// The test draws an operation as a random number below OperationCount, so that entry has to stay
// last, and a new operation needs a case in both runFast and runPlain.
enum Operation { NextTag, Peek, IsClosingDict, IsOpeningKey, IsOpeningString, KeyValue, SimpleTag, SimpleTagSilent,
                 String, ConsumeOpeningDict, ConsumeClosingDict, IsDictEnd, OperationCount };

// The text (when a caller may use it) and where the cursor ended.
Outcome finished(Outcome o, XmlLiteParser& p, Operation op, const char* text)
{
  // getString may deliver text and yet count as not ok, namely when the text runs to the end of
  // the input. For the other operations a failed read leaves a text that no caller may use, so its
  // length is cleared and not compared.
  if ((op == String || o.ok) && text != NULL) o.text = text - p.buffer();
  else o.textLength = 0;
  o.at = p.current() - p.buffer();
  o.line = p.line();
  o.col = p.column();
  return o;
}

// Each case calls one operation of the reader and keeps what it hands back. The operations that
// only answer yes or no leave tag at NULL, so no tag is recorded for them.
Outcome runFast(XmlLiteParser& p, Operation op)
{
  Outcome o;
  const char* tag = NULL;
  const char* text = NULL;
  // getKeyTagValue has to be given this, but the position is not part of the comparison.
  XmlParserPosition keyPos;
  switch (op) {
  case NextTag: o.ok = p.getNextTag(&tag, &o.tagLength, &o.opening, &o.closing); break;
  case Peek: o.ok = p.peekNextTag(&tag, &o.tagLength, &o.opening, &o.closing); break;
  case IsClosingDict: o.ok = p.nextTagIsClosingTag("dict"); break;
  case IsOpeningKey: o.ok = p.nextTagIsOpeningTag("key"); break;
  case IsOpeningString: o.ok = p.nextTagIsOpeningTag("string"); break;
  case KeyValue: o.ok = p.getKeyTagValue(&text, &o.textLength, &keyPos, true); break;
  case SimpleTag: o.ok = p.getSimpleTag(&tag, &o.tagLength, &text, &o.textLength, NULL, true); break;
  case SimpleTagSilent: o.ok = p.getSimpleTag(&tag, &o.tagLength, &text, &o.textLength, NULL, false); break;
  // getString returns the byte it stopped on, so ok here means that the end was not reached.
  case String: o.ok = p.getString(&text, &o.textLength) != 0; break;
  case ConsumeOpeningDict: o.ok = p.consumeOpeningTag("dict", true); break;
  case ConsumeClosingDict: o.ok = p.consumeClosingTag("dict"); break;
  case IsDictEnd: o.ok = p.nextTagIsDictEnd(); break;
  default: break;
  }
  // What a caller may use: the tag when the read succeeded, the text when
  // the whole element read (or always, for getString).
  if (!o.ok || tag == NULL) o.tagLength = 0, o.opening = o.closing = false;
  else o.tag = tag - p.buffer();
  return finished(o, p, op, text);
}

Outcome runPlain(XmlLiteParser& p, Operation op)
{
  Outcome o;
  PlainTag t;
  const char* text = NULL;
  // Set for the operations that hand the tag itself to the caller. For the others t is filled too,
  // but runFast has nothing to compare it with.
  bool hasTag = false;
  switch (op) {
  case NextTag: o.ok = hasTag = plainNextTag(p, &t); break;
  case Peek: o.ok = hasTag = plainPeek(p, &t); break;
  // The look-ahead puts the cursor back whenever a tag could be read, whether or not the name or
  // the direction then fits.
  case IsClosingDict: o.ok = plainPeek(p, &t) && named(t, "dict") && !t.opening; break;
  case IsOpeningKey: o.ok = plainPeek(p, &t) && named(t, "key") && !t.closing; break;
  case IsOpeningString: o.ok = plainPeek(p, &t) && named(t, "string") && !t.closing; break;
  case KeyValue: o.ok = plainSimpleTag(p, &t, &text, &o.textLength, "key", true); break;
  case SimpleTag: o.ok = hasTag = plainSimpleTag(p, &t, &text, &o.textLength, NULL, true); break;
  case SimpleTagSilent: o.ok = hasTag = plainSimpleTag(p, &t, &text, &o.textLength, NULL, false); break;
  case String: plainString(p, &text, &o.textLength); o.ok = p.getchar() != 0; break;
  case ConsumeOpeningDict: o.ok = plainConsume(p, "dict", true, true); break;
  case ConsumeClosingDict: o.ok = plainConsume(p, "dict", false, true); break;
  // The same expectation as for IsClosingDict, since nextTagIsDictEnd must answer just as the
  // general question does.
  case IsDictEnd: o.ok = plainPeek(p, &t) && named(t, "dict") && !t.opening; break;
  default: break;
  }
  if (hasTag && o.ok) {
    o.tag = t.name - p.buffer();
    o.tagLength = t.length;
    // getSimpleTag tells the name only.
    o.opening = (op == NextTag || op == Peek) && t.opening;
    o.closing = (op == NextTag || op == Peek) && t.closing;
  }
  return finished(o, p, op, text);
}

TEST(ReaderReference, TagReadingAgreesWithSingleSteps)
{
  std::mt19937 rng(1222);
  static const char* const pieces[] = { "<key>", "</key>", "<dict>", "</dict>", "<dict/>", "<true/>", "<string>", "</string>",
                                        "<key>Name</key>", "<key> a </key>", "<key>a \t</key>", "<key>/></key>", "<key>a\nb</key>", "<k\n>",
                                        "<", ">", "/", "/>", "</", "</true/>", "</keys>", "<dictionary>", "</dictionary>", "<integers>1</integert>", "<a b>", "\n\t\t", "\t", " ", "\r", "\n", "text",
                                        "dict", "key", "\xC3\xA9", "<\xC3\xA9>", "<<b/>", "<1>", "<>",
                                        // Whole values in the shapes read in one scan, and near misses of them.
                                        "<string>abc</string>", "<string>a \t</string>", "<string></string>", "<string>/x</string>",
                                        "<string>a</strin>", "<data>AAAA</data>", "<data>x\n</data>", "<integer>12</integer>",
                                        "<integer>1</integers>", "<false/>", "<false/", "<true/>", "<name>x</name>", "<i>\x01</i>",
                                        // Closing tags compared as a word and the bytes past it: names
                                        // of every length around eight bytes, differing in their last byte.
                                        "<ab></ab>", "<ab></ac>", "<abcde>x</abcde>", "<abcde>x</abcdf>", "<abcdef>x</abcdef>",
                                        "<abcdef>x</abcdeg>", "<integer>1</integex>", "<abcdefghij>x</abcdefghij>",
                                        "<abcdefghij>x</abcdefghiJ>", "<data>A</data >", "<string>x</strinG>" };
  for (int round = 0; round < 4000; ++round) {
    std::string text;
    for (size_t n = rng() % 12; n > 0; --n) {
      // One piece in 40 is a NUL, which ends the input in the middle of the markup.
      if (rng() % 40 == 0) text += '\0';
      else text += pieces[rng() % (sizeof pieces / sizeof *pieces)];
    }
    size_t offset = text.empty() ? 0 : rng() % text.size();
    // Two rounds in three start at the beginning of the text, the others at a random offset that
    // may lie inside a tag.
    Twins t(text, rng() % 3 == 0 ? offset : 0);
    std::string trace;
    // Up to twelve operations run on the same pair of parsers, so anything the fast reader
    // remembers from one operation, such as a look-ahead, is put to the test by the next.
    for (int step = 0; step < 12; ++step) {
      Operation op = (Operation)(rng() % OperationCount);
      // The trace lists the operations as numbers in the order of the enum, so a failure can be
      // replayed by hand.
      trace += " " + std::to_string((int)op);
      Outcome fast = runFast(t.fast, op);
      Outcome plain = runPlain(t.plain, op);
      // Must end the test, because after one difference the two cursors stand apart and later
      // comparisons would mean nothing.
      ASSERT_EQ(fast, plain) << "text '" << text << "', operations" << trace;
      ASSERT_EQ(messagesOf(t.fast), messagesOf(t.plain)) << "text '" << text << "', operations" << trace;
      // No further operations follow at the end of the text or after an error that stopped the
      // reading.
      if (t.plain.getchar() == 0 || t.plain.m_xmlParsingError) break;
    }
  }
}

// What a one-scan read takes, the general read takes the same way: the same
// name and text, the cursor in the same place, no message; what it leaves,
// it leaves untouched. Texts of the shapes it reads, their near misses, and
// ends anywhere.
TEST(ReaderReference, OneScanElementsReadAsGetSimpleTag)
{
  std::mt19937 rng(808);
  struct Read
  {
    const char* name;
    const char* opening; // what a text of this read starts with, most of the time
    const char* closing; // and what follows its text, most of the time
  };
  static const Read reads[] = { { "string", "<string>", "</string>" }, { "data", "<data>", "</data>" },
                                { "integer", "<integer>", "</integer>" }, { "true", "<true/", ">" },
                                { "false", "<false/", ">" } };
  static const char* const texts[] = { "", "abc", "a b \t", " x", "/x", "/>", "/>x", "x\ny", "12", "AAAA", "\xC3\xA9", "<", "\t",
                                       "x ", "\r" };
  static const char* const others[] = { "</strin>", "</string >", "</strings>", "</dat>", "</integer", "</", "/>", " >",
                                        "</data>", "</string>" };
  static const char* const after[] = { "", "\n", "\n\t\t<key>", " ", "\r\n", "x", "<", "<string>a</string>", "\n\n\t" };
  int taken = 0;
  for (int round = 0; round < 8000; ++round) {
    const Read& read = reads[rng() % 5];
    std::string text;
    if (rng() % 8 != 0) text += read.opening;
    if (rng() % 2 == 0) text += texts[rng() % (sizeof texts / sizeof *texts)];
    text += rng() % 4 != 0 ? read.closing : others[rng() % (sizeof others / sizeof *others)];
    text += after[rng() % (sizeof after / sizeof *after)];
    if (rng() % 30 == 0) text.insert(rng() % (text.size() + 1), 1, '\0');
    // Cut anywhere, the file's end among the bytes a scan looks at.
    if (rng() % 4 == 0) text.resize(rng() % (text.size() + 1));
    SCOPED_TRACE("round " + std::to_string(round) + ", " + read.name + ": '" + text + "'");
    Twins t(text, 0);
    const char* text1 = NULL;
    size_t length1 = 0;
    bool readIt;
    if (strcmp(read.name, "true") == 0) readIt = t.fast.getEmptyElementAtOnce("true");
    else if (strcmp(read.name, "false") == 0) readIt = t.fast.getEmptyElementAtOnce("false");
    else if (strcmp(read.name, "string") == 0) readIt = t.fast.getElementAtOnce("string", &text1, &length1);
    else if (strcmp(read.name, "data") == 0) readIt = t.fast.getElementAtOnce("data", &text1, &length1);
    else readIt = t.fast.getElementAtOnce("integer", &text1, &length1);
    if (!readIt) {
      ASSERT_EQ(cursorOf(t.fast), (Cursor{ t.fast.buffer(), 1, 1 }));
      ASSERT_EQ(messagesOf(t.fast), "");
      continue;
    }
    ++taken;
    const char* tag = NULL;
    size_t tagLength = 0;
    const char* text2 = NULL;
    size_t length2 = 0;
    ASSERT_TRUE(t.plain.getSimpleTag(&tag, &tagLength, &text2, &length2, NULL, true));
    ASSERT_EQ(std::string(tag, tagLength), read.name);
    ASSERT_EQ(text1 == NULL, text2 == NULL);
    if (text1 != NULL) {
      ASSERT_EQ(text1 - t.fast.buffer(), text2 - t.plain.buffer());
    }
    ASSERT_EQ(length1, length2);
    ASSERT_EQ(cursorOf(t.fast), t.plainCursor());
    ASSERT_EQ(messagesOf(t.plain), "");
  }
  // Enough of the rounds are read in one scan for the comparison to count.
  EXPECT_GT(taken, 2000);
}

// A string whose check reports with the entry's path and line: the walk's
// validation of an entry shows in the messages.
class CheckedString : public XmlString8
{
public:
  bool validate(XmlLiteParser* parser, const XmlPath& tagPath, const XmlParserPosition& keyPos, bool generateErrors) override
  {
    // Any string but "bad" passes without a message. For "bad" the warning carries tagPath and the
    // line of keyPos, so a wrong path or position handed over by the walk changes the text that
    // the tests compare.
    if (strcmp(value().c_str(), "bad") != 0) return true;
    return parser->addWarning<MessageId::WasAlreadyDefined>(generateErrors, tagPath.c_str(), keyPos.line);
  }
};

class Leaf : public XmlDict
{
public:
  XmlBool m_A;
  CheckedString m_Name;
  // The number in the parentheses is the number of entries in the table.
  XML_FIELDS(2) = { { "A", m_A }, { "Name", m_Name } };
};

class Inner : public XmlDict
{
public:
  XmlBool m_B;
  CheckedString m_S;
  XmlUInt8 m_Int;
  // A dictionary within a dictionary. Together with Outer this makes three levels, so paths of
  // several parts are built and compared.
  Leaf m_Leaf;
  XML_FIELDS(4) = { { "B", m_B }, { "S", m_S }, { "Int", m_Int }, { "Leaf", m_Leaf } };
};

// Names that differ only in case, a name that is a prefix of another, and
// names of one length with the same first and last bytes share buckets.
class Outer : public XmlDict
{
public:
  // The table lists "B" before "b". As a name matches without regard to case and the first match
  // wins, a key "b" also lands in m_B.
  XmlBool m_B;
  XmlBool m_b2;
  CheckedString m_S;
  CheckedString m_Sx;
  XmlUInt8 m_Int;
  XmlData m_D;
  XmlInt64OrBool m_U;
  XmlArray<XmlString8> m_L;
  Inner m_Inner;
  // "Ixxr" agrees with "Inner" in its first letter only and is one byte shorter, while both hold
  // the same kind of dictionary, so a key sent to the wrong one shows in the defined values.
  Inner m_Ixxr;
  XML_FIELDS(10) = {
    { "B", m_B }, { "b", m_b2 }, { "S", m_S }, { "Sx", m_Sx }, { "Int", m_Int },
    { "D", m_D }, { "U", m_U }, { "L", m_L }, { "Inner", m_Inner }, { "Ixxr", m_Ixxr },
  };
};

// The dictionaries of a tree, so that the plain walk reads them itself.
using DictsOf = std::map<const XmlAbstractType*, XmlDict*>;

bool keyIsName(const char* key, size_t keyLength, const char* name)
{
  // Equal lengths are required, so "Bx" does not match "B". Only the letters A to Z are folded:
  // "INT" matches "Int", and bytes outside ASCII have to be equal as they are.
  if (keyLength != strlen(name)) return false;
  for (size_t i = 0; i < keyLength; ++i) {
    char k = key[i], c = name[i];
    if (k >= 'A' && k <= 'Z') k = (char)(k + 32);
    if (c >= 'A' && c <= 'Z') c = (char)(c + 32);
    if (k != c) return false;
  }
  return true;
}

// A reset as it reads: the value's own flag and every entry, a dictionary's
// entries reset the same way.
void plainReset(XmlAbstractType& value, const DictsOf& dicts)
{
  auto inner = dicts.find(&value);
  if (inner == dicts.end()) {
    value.reset();
    return;
  }
  XmlDict& dict = *inner->second;
  dict.XmlAbstractType::reset();
  XmlDict::Table table;
  dict.tableAndIndex(&table);
  for (XmlDictField& field : table) plainReset(field.m_value, dicts);
}

// The walk as its steps read: the key, a fresh path, the first name of the
// table equal but for case, the value read (a dictionary by this same walk),
// the unknown key reported and skipped, the entry validated with its path.
bool plainWalk(XmlDict& dict, const DictsOf& dicts, XmlLiteParser* parser, const XmlPath& tagPath, bool generateErrors)
{
  if (dict.isDefined()) {
    parser->addWarning<MessageId::AlreadyDefined>(true, tagPath.c_str(), parser->line());
    plainReset(dict, dicts);
  }
  if (!parser->consumeOpeningTag("dict", generateErrors)) return false;
  dict.setDefined();
  XmlDict::Table table;
  dict.tableAndIndex(&table);
  while (!parser->nextTagIsClosingTag("dict")) {
    XmlParserPosition pos = parser->getPosition();
    const char* key = NULL;
    size_t keyLength = 0;
    XmlAbstractType* value = NULL;
    XmlParserPosition keyPos;
    if (parser->getKeyTagValue(&key, &keyLength, &keyPos, true)) {
      XmlPath valuePath(tagPath, XmlPath::DictValue, key, keyLength);
      for (XmlDictField& field : table) {
        if (keyIsName(key, keyLength, field.m_name)) {
          value = &field.m_value;
          break;
        }
      }
      if (value != NULL) {
        if (value->isDefined()) {
          parser->addWarning<MessageId::KeyPreviouslyDefined>(generateErrors, valuePath.c_str(), keyPos.line);
          plainReset(*value, dicts);
        }
        auto inner = dicts.find(value);
        if (inner != dicts.end()) plainWalk(*inner->second, dicts, parser, valuePath, generateErrors);
        else value->parseFromXmlLite(parser, valuePath, generateErrors);
      } else {
        if (keyLength > 0 && key[0] != '#') {
          parser->addWarning<MessageId::UnknownKey>(generateErrors, tagPath.c_str(), (int)keyLength, key, keyPos.line);
        }
        parser->skipNextTag();
      }
    }
    if (parser->m_xmlParsingError) return false;
    if (parser->current() == pos.p) return false;
    if (value == NULL || !value->isDefined()) continue;
    XmlPath entryPath(tagPath, XmlPath::DictEntry, key, keyLength);
    if (!value->validate(parser, entryPath, pos, generateErrors)) plainReset(*value, dicts);
  }
  return parser->consumeClosingTag("dict");
}

// Which values of a tree are defined, depth first in table order.
std::string definedOf(XmlDict& dict, const DictsOf& dicts)
{
  // For a defined Leaf with only its first field read the result is "D(du)". Nested dictionaries
  // appear as groups of their own, so two trees can be compared as strings.
  std::string defined = dict.isDefined() ? "D(" : "U(";
  XmlDict::Table table;
  dict.tableAndIndex(&table);
  for (XmlDictField& field : table) {
    auto inner = dicts.find(&field.m_value);
    defined += inner != dicts.end() ? definedOf(*inner->second, dicts) : field.m_value.isDefined() ? "d" : "u";
  }
  return defined + ")";
}

DictsOf dictsOf(Outer& outer)
{
  // Maps each value's address to the same object seen as a dictionary: the root, the two inner
  // ones and the leaf of each. The map holds plain pointers and is valid only as long as that
  // Outer stays in place.
  return { { &outer, &outer }, { &outer.m_Inner, &outer.m_Inner }, { &outer.m_Ixxr, &outer.m_Ixxr },
           { &outer.m_Inner.m_Leaf, &outer.m_Inner.m_Leaf }, { &outer.m_Ixxr.m_Leaf, &outer.m_Ixxr.m_Leaf } };
}

// Declared ahead because randomValue and randomEntries call each other.
std::string randomEntries(std::mt19937& rng, int depth);

std::string randomValue(std::mt19937& rng, int depth)
{
  // Good values of several types stand beside wrong types, out-of-range numbers, broken tags, a
  // stray </dict> and nothing at all, so entries also fail in the middle of a walk.
  static const char* const values[] = {
    "<true/>", "<false/>", "<string>x</string>", "<string>bad</string>", "<string>yes</string>", "<string></string>",
    "<integer>7</integer>", "<integer>300</integer>", "<integer>-0</integer>", "<data>AAAA</data>", "<data>x</data>",
    "<array><string>a</string><string></string></array>", "<array/>", "<dict/>", "<x/>", "<TRUE/>", "<true>t</true>",
    "<string>a</strin>", "<", "</dict>", "text", "<key>K</key>", "<integer>1</integer >", "" };
  // The depth limit keeps the recursion finite: entries at depth 3 get no further dictionaries. A
  // generated dictionary may sit under any key, also one whose field has another type.
  if (depth < 3 && rng() % 4 == 0) return "<dict>" + randomEntries(rng, depth + 1) + "</dict>";
  return values[rng() % (sizeof values / sizeof *values)];
}

std::string randomEntries(std::mt19937& rng, int depth)
{
  // Known names in several spellings, names of another level, an unknown one, a comment key, the
  // empty key, and near misses such as "Bx" and "In".
  static const char* const keys[] = { "B", "b", "S", "s", "Sx", "Int", "INT", "D", "U", "L", "Inner", "inner", "Ixxr",
                                      "Leaf", "A", "Name", "Unknown", "#comment", "", "Bx", "In" };
  static const char* const gaps[] = { "", "\n", "\n\t", " " };
  std::string text;
  for (size_t n = rng() % 6; n > 0; --n) {
    text += gaps[rng() % 4];
    // One key in 25 is left open without a name, so the walk meets a broken key element.
    if (rng() % 25 == 0) text += "<key>";
    else text += std::string("<key>") + keys[rng() % (sizeof keys / sizeof *keys)] + "</key>";
    text += gaps[rng() % 4] + randomValue(rng, depth);
  }
  return text + gaps[rng() % 4];
}

TEST(FrameworkReference, InlineDictionaryWalkAgreesWithItsSteps)
{
  std::mt19937 rng(2412);
  for (int round = 0; round < 4000; ++round) {
    // About one text in ten lacks its closing tag and so runs into the end of the input.
    std::string text = "<dict>" + randomEntries(rng, 0) + (rng() % 10 == 0 ? "" : "</dict>");
    bool generateErrors = rng() % 4 != 0;
    // Read twice in a row half the time: the second read finds the values defined.
    int reads = rng() % 2 + 1;
    SCOPED_TRACE("round " + std::to_string(round) + ", generateErrors " + std::to_string(generateErrors) + ", reads " +
                 std::to_string(reads) + ": '" + text + "'");
    Outer fast, plain;
    DictsOf fastDicts = dictsOf(fast), plainDicts = dictsOf(plain);
    Twins t(text, 0);
    XString8 root = S8Printf("/R");
    for (int read = 0; read < reads; ++read) {
      t.fast.restorePosition({ t.fast.buffer(), 1, 1 });
      t.plain.restorePosition({ t.plain.buffer(), 1, 1 });
      t.fast.m_xmlParsingError = t.plain.m_xmlParsingError = false;
      bool fastResult = fast.parseFromXmlLite(&t.fast, root, generateErrors);
      bool plainResult = plainWalk(plain, plainDicts, &t.plain, root, generateErrors);
      ASSERT_EQ(fastResult, plainResult);
      ASSERT_EQ(messagesOf(t.fast), messagesOf(t.plain));
      ASSERT_EQ(cursorOf(t.fast), t.plainCursor());
      // Compares which fields are defined, at every level. Together with the messages this shows
      // whether an entry was read, replaced or thrown away.
      ASSERT_EQ(definedOf(fast, fastDicts), definedOf(plain, plainDicts));
    }
  }
}

// The union's reading as it reads without its read-once path: each
// alternative's probe in turn, and the first that recognises the element
// reads it.
bool plainUnionRead(XmlUnion& u, XmlLiteParser* parser, const XmlPath& tagPath, bool generateErrors)
{
  // Taken before any probe, so the message names the line where the union started reading.
  int32_t line = parser->line();
  XmlUnion::Table table;
  u.tableAndIndex(&table);
  for (XmlUnionField& field : table) {
    // Probes in table order, and the order decides: once an alternative recognises the element,
    // the later ones are not asked.
    if (!field.m_value.isTheNextTag(parser)) continue;
    // A chosen alternative that fails ends the reading. The union then stays undefined and no
    // other alternative is tried.
    if (!field.m_value.parseFromXmlLite(parser, tagPath, generateErrors)) return false;
    u.setDefined();
    return true;
  }
  return parser->addError<MessageId::ExpectingType>(generateErrors, u.getDescription(), tagPath.c_str(), line);
}

std::string unionElement(std::mt19937& rng)
{
  // Numbers around the limits, such as one below the smallest 64-bit integer and 3000000000, which
  // exceeds a signed 32-bit integer. Strings that look like numbers or booleans are there too,
  // because some unions take both kinds of element.
  static const char* const elements[] = {
    "<integer>12</integer>", "<integer>-0</integer>", "<integer>0x1F</integer>", "<integer>0x</integer>",
    "<integer>99999999999999999999</integer>", "<integer>-9223372036854775809</integer>", "<integer>abc</integer>",
    "<integer></integer>", "<integer>3000000000</integer>", "<string>12</string>", "<string>-3</string>",
    "<string>0x10</string>", "<string>true</string>", "<string>No</string>", "<string>hello</string>",
    "<string></string>", "<true/>", "<false/>", "<TRUE/>", "<true>x</true>", "<false></false>", "<data>AAAA</data>",
    "<data></data>", "<data>x</data>", "<dict/>", "<key>a</key>", "<array/>", "<string>a</strin>", "<integer>1",
    "<", "</string>", "<string>a", "", "text", "<string>a</string>x", "<integer>1</integer>\n<true/>",
    // Elements over several lines: messages name the line the element starts on.
    "<integer>\n1x\n</integer>", "<string>\nmaybe\n</string>", "<true>\nx</true>", "<data>\nAA==\n</data>" };
  static const char* const gaps[] = { "", "\n", "  ", "\n\n\t" };
  return gaps[rng() % 4] + std::string(elements[rng() % (sizeof elements / sizeof *elements)]);
}

template<class U>
void unionsAgree(std::mt19937& rng, const char* name)
{
  // Reads each text once with the union's own method and once with plainUnionRead, on two new
  // objects of the type U. Result, messages, cursor, error flag and the defined alternatives must
  // agree after each read.
  for (int round = 0; round < 1500; ++round) {
    std::string text = unionElement(rng);
    // A second element in a third of the texts gives a second read something to find, and shows
    // whether the first read stopped in the right place.
    if (rng() % 3 == 0) text += unionElement(rng);
    bool generateErrors = rng() % 3 != 0;
    int reads = rng() % 3 == 0 ? 2 : 1;
    SCOPED_TRACE(std::string(name) + " round " + std::to_string(round) + ", generateErrors " +
                 std::to_string(generateErrors) + ", reads " + std::to_string(reads) + ": '" + text + "'");
    U fast, plain;
    Twins t(text, 0);
    XString8 path = S8Printf("/U");
    for (int read = 0; read < reads; ++read) {
      // A second read starts where the first stopped, after the reset a
      // dictionary gives a value it reads again.
      if (read > 0) {
        fast.reset();
        plain.reset();
      }
      bool fastResult = fast.parseFromXmlLite(&t.fast, path, generateErrors);
      bool plainResult = plainUnionRead(plain, &t.plain, path, generateErrors);
      ASSERT_EQ(fastResult, plainResult);
      ASSERT_EQ(messagesOf(t.fast), messagesOf(t.plain));
      ASSERT_EQ(cursorOf(t.fast), t.plainCursor());
      ASSERT_EQ(t.fast.m_xmlParsingError, t.plain.m_xmlParsingError);
      XmlUnion::Table fastTable, plainTable;
      fast.tableAndIndex(&fastTable);
      plain.tableAndIndex(&plainTable);
      ASSERT_EQ(fast.isDefined(), plain.isDefined());
      // Both tables come from the same type U, so one count serves for both. The loop shows that
      // the same alternative was chosen, which isDefined() on the union alone would not tell.
      for (size_t i = 0; i < fastTable.m_count; ++i) {
        ASSERT_EQ(fastTable.m_first[i].m_value.isDefined(), plainTable.m_first[i].m_value.isDefined()) << "alternative " << i;
      }
    }
  }
}

TEST(FrameworkReference, UnionReadOnceAgreesWithProbingEachAlternative)
{
  // One generator runs through all the calls, so each union gets other texts, and changing the
  // order of the calls changes them.
  std::mt19937 rng(2512);
  unionsAgree<XmlInt64OrBool>(rng, "XmlInt64OrBool");
  unionsAgree<XmlInt64OrString>(rng, "XmlInt64OrString");
  unionsAgree<XmlInt32OrData>(rng, "XmlInt32OrData");
  unionsAgree<XmlInt32OrBoolOrData>(rng, "XmlInt32OrBoolOrData");
  unionsAgree<XmlBoolOrString>(rng, "XmlBoolOrString");
  unionsAgree<XmlBoolOrStringOrData>(rng, "XmlBoolOrStringOrData");
}

// Keeps the size of each callback call beside the joined text, because the two drivers must agree
// on where the output is split as well as on the bytes.
struct Chunks
{
  std::string text;
  std::vector<unsigned int> sizes;
};

void collect(const char* buf, unsigned int nbchar, void* context)
{
  Chunks* chunks = static_cast<Chunks*>(context);
  chunks->text.append(buf, nbchar);
  chunks->sizes.push_back(nbchar);
}

// The same format through the copying driver and, with line tracking on but
// no time stamps (which makes the formatter put out one byte at a time), the
// byte-by-byte one.
void formatBothWays(Chunks* fast, Chunks* plain, const char* format, ...)
{
  va_list va;
  va_start(va, format);
  va_list again;
  // The first driver uses up va, and a used list must not be read again, so the second gets a copy
  // made beforehand. Both lists have to be ended.
  va_copy(again, va);
  vprintf_with_callback(format, va, collect, fast);
  int newline = 0;
  vprintf_with_callback_timestamp(format, again, collect, plain, &newline, 0);
  va_end(again);
  va_end(va);
}

// The length lies below maxLength, which must not be zero because of the modulo. The run holds
// lower-case letters, line feeds and bytes from 0x80 up but no percent sign, so it can stand in a
// format without adding a directive.
std::string randomRun(std::mt19937& rng, size_t maxLength)
{
  std::string run;
  for (size_t n = rng() % maxLength; n > 0; --n) {
    unsigned r = rng() % 10;
    char c = r < 6 ? (char)('a' + rng() % 26) : r < 8 ? '\n' : (char)(0x80 + rng() % 0x80);
    run += c;
  }
  return run;
}

TEST(FormatterReference, CopiedRunsAgreeWithByteByByteOutput)
{
  std::mt19937 rng(42);
  // One directive for each argument, of its type, with the flags the
  // formatter knows; the argument types are fixed, the directives are not.
  static const char* const intDirectives[] = { "%d", "%u", "%x", "%X", "%5d", "%05d", "%c", "%lc", "%*d" };
  static const char* const stringDirectives[] = { "%s", "%.3s", "%.*s", "%12s", "%.0s" };
  // The last argument belongs to these. "%q" and "%%" do not read it, which does no harm as no
  // directive comes after them.
  static const char* const wideDirectives[] = { "%lld", "%llu", "%llx", "%zu", "%20lld", "%q", "%%" };
  for (int round = 0; round < 3000; ++round) {
    // One text in five may reach 599 bytes and so fills more than one chunk of output.
    std::string text = randomRun(rng, rng() % 5 == 0 ? 600 : 40);
    // Two draws of 32 bits make the 64-bit value, so its upper half is random too.
    long long wide = (long long)(((uint64_t)rng() << 32) | rng());
    // Half of the numbers lie between -1000 and 999, where a width of 5 still pads; the others use
    // the full 32 bits.
    int small = rng() % 2 ? (int)(rng() % 2000) - 1000 : (int)(int32_t)(uint32_t)rng();
    std::string format = randomRun(rng, 250);
    const char* intDirective = intDirectives[rng() % (sizeof intDirectives / sizeof *intDirectives)];
    const char* stringDirective = stringDirectives[rng() % (sizeof stringDirectives / sizeof *stringDirectives)];
    const char* wideDirective = wideDirectives[rng() % (sizeof wideDirectives / sizeof *wideDirectives)];
    // A '*' precision reads an int first (a '*' width takes none).
    bool stringStar = strchr(stringDirective, '*') != NULL;
    // The order int, string, wide must be that of the arguments in the calls below, since the
    // formatter takes each argument by the type its directive names.
    format += intDirective + randomRun(rng, 30) + stringDirective + randomRun(rng, 300) + wideDirective + randomRun(rng, 30);
    SCOPED_TRACE("round " + std::to_string(round) + ": " + intDirective + " " + stringDirective + " " + wideDirective);
    Chunks fast, plain;
    int precision = (int)(rng() % 10);
    // The extra int is passed only for "%.*s". Given to another directive it would shift the
    // arguments, and a number would be read as the string pointer.
    if (stringStar) formatBothWays(&fast, &plain, format.c_str(), small, precision, text.c_str(), wide);
    else formatBothWays(&fast, &plain, format.c_str(), small, text.c_str(), wide);
    EXPECT_EQ(fast.text, plain.text);
    // A copied run that crosses the end of a chunk has to be split at the same byte where the
    // single-byte output splits.
    EXPECT_EQ(fast.sizes, plain.sizes);
  }
}

// Texts mostly of the alphabet, with what the decoders must skip or stop at:
// padding, white space, other ASCII, bytes above 0x7F, NUL; some long.
std::string randomBase64(std::mt19937& rng)
{
  static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  static const char skipped[] = "= \t\r\n!-_.{}~";
  std::string text;
  size_t length = rng() % 8 == 0 ? rng() % 2000 : rng() % 40;
  unsigned foreign = rng() % 4 == 0 ? 0 : rng() % 30; // per cent, none in a quarter of the texts
  for (size_t i = 0; i < length; ++i) {
    unsigned r = rng() % 100;
    if (r >= foreign) text += alphabet[rng() % 64];
    else if (r % 3 == 0) text += skipped[rng() % (sizeof skipped - 1)];
    else if (r % 3 == 1) text += (char)(0x80 + rng() % 0x80);
    else text += (char)(rng() % 0x80);
  }
  return text;
}

TEST(Base64Reference, TableDecoderAgreesWithLibb64)
{
  std::mt19937 rng(64);
  for (int round = 0; round < 20000; ++round) {
    std::string text = randomBase64(rng);
    SCOPED_TRACE("round " + std::to_string(round) + ", " + std::to_string(text.size()) + " bytes");
    // libb64 writes the byte it is building one past those it counts.
    std::vector<unsigned char> expected(text.size() + 1), got(text.size() + 1);
    base64_decodestate state;
    base64_init_decodestate(&state);
    int expectedSize = base64_decode_block(text.data(), (int)text.size(), (char*)expected.data(), &state);
    size_t gotSize = base64DecodeInto(text.data(), text.size(), got.data());
    ASSERT_EQ(gotSize, (size_t)expectedSize);
    EXPECT_TRUE(std::equal(got.begin(), got.begin() + gotSize, expected.begin()));
  }
}

}
