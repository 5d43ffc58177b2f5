// The reader of one property-list text: the cursor, the tag-level reading
// operations, and the list of messages that the whole validator adds to.
// The reading operations live in a file each (XmlNextTag, XmlSimpleTag,
// XmlSkip, XmlKeyTag), the messages in XmlMessages.
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include "NameComparison.h"
#include "XmlCursor.h"
#include "XmlMessageList.h"
#include "XmlMessages.h"
#include "XmlNameBytes.h"
#include "XmlTagWords.h"
#include "XString.h"
#include "XObjArray.h"

class XmlReadRecord;

class XmlLiteParser : public XmlCursor
{
public:
  XmlParserMessageList m_messages;
  bool m_xmlParsingError;

  XmlLiteParser() : m_xmlParsingError(false) {}
  XmlLiteParser(const XmlLiteParser&) = delete;
  XmlLiteParser& operator=(const XmlLiteParser&) = delete;
  ~XmlLiteParser();

  void init(const char* buf, size_t size);
  // init for the front end: when the private copy cannot be allocated, false
  // and nothing changed, instead of a halt, so that the failure is reported
  // like that of any other buffer of the file.
  bool tryInit(const char* buf, size_t size);

  // init without the copy: takes buffer (from malloc, size + 1 + textPadding
  // bytes, buffer[size] NUL and the rest zero, as readFile gives a file) and
  // frees it when done, so a file is held once.
  void adopt(char* buffer, size_t size);

  const XmlParserMessageList& getMessages() const { return m_messages; }
  // The messages, handed over with the text they point into: the parser is
  // left with neither (and its cursor at no text).
  XmlParserMessageList takeMessages();
  // For a check made ahead of time whose messages are not wanted yet: the
  // count before it, and back to that count after.
  size_t messageCount() const { return m_messages.size(); }
  void dropMessagesFrom(size_t count)
  {
    m_messages.truncate(count);
    if (m_pendingCount > 0) dropPendingFrom(count);
  }

  void skipHeader();

  // Each records the message of row id (an error of the schema, a warning,
  // a markup error), formatted from args, when generateErrors; false either
  // way. The row must be of that kind and args of its format's types, or the
  // call does not compile. A markup error also sets m_xmlParsingError.
  template <MessageId id, typename... Args> bool addError(bool generateErrors, Args... args)
  {
    static_assert(isRow<id>(MessageKind::Schema, MessageSeverity::Error), "addError takes a schema error's row");
    return addMessage<id>(generateErrors, XmlMessageText(), args...);
  }
  template <MessageId id, typename... Args> bool addWarning(bool generateErrors, Args... args)
  {
    static_assert(isRow<id>(MessageKind::Schema, MessageSeverity::Warning), "addWarning takes a warning's row");
    return addMessage<id>(generateErrors, XmlMessageText(), args...);
  }
  template <MessageId id, typename... Args> bool addXmlError(bool generateErrors, Args... args)
  {
    static_assert(isRow<id>(MessageKind::Markup, MessageSeverity::Error), "addXmlError takes a markup error's row");
    return addMessage<id>(generateErrors, XmlMessageText(), args...);
  }
  // The same about a value's text, bytes of the file the call has at hand.
  template <MessageId id, typename... Args> bool addErrorAbout(bool generateErrors, XmlMessageText about, Args... args)
  {
    static_assert(isRow<id>(MessageKind::Schema, MessageSeverity::Error), "addErrorAbout takes a schema error's row");
    return addMessage<id>(generateErrors, about, args...);
  }
  template <MessageId id, typename... Args> bool addWarningAbout(bool generateErrors, XmlMessageText about, Args... args)
  {
    static_assert(isRow<id>(MessageKind::Schema, MessageSeverity::Warning), "addWarningAbout takes a warning's row");
    return addMessage<id>(generateErrors, about, args...);
  }

  // Records the message of row id, about those bytes of the text (NULL: none
  // given), from the arguments its format takes: the unchecked form of the
  // calls above. Tests use it to go through every row.
  void recordMessage(MessageId id, const char* about, size_t aboutLength, ...);
  // What the calls above come to: the arguments in the order the format
  // takes them (a %.*s two of them), each in a value.
  void recordValues(MessageId id, const char* about, size_t aboutLength, const XmlMessageValue* values);

  // What the read keeps beside its messages (XmlReadRecord.h), when a
  // caller gives a record to fill; NULL, the default, keeps nothing more.
  // The record outlives the read.
  void keepRecord(XmlReadRecord* record) { m_record = record; }
  XmlReadRecord* record() const { return m_record; }

  // Places: when asked, each message also records the bytes it is about
  // (XmlMessagePlaces): the entry being read gives the key and its value's
  // element, the cursor gives where the read stopped.
  void recordPlaces(bool record)
  {
    m_recordPlaces = record;
    m_messages.recordPlaces(record);
  }
  bool recordsPlaces() const { return m_recordPlaces; }
  struct EntryPlace
  {
    const char* keyBegin;
    const char* keyEnd;
    const char* valueBegin; // the value's element starts here...
    const char* valueEnd;   // ...and ends here, once it is read (NULL until then)
    size_t pendingFrom;     // m_pending's size when the entry began
  };
  const EntryPlace& entryPlace() const { return m_entry; }
  // A dictionary's walk: the key (bytes of the text) was just read and its
  // value's element comes next. Returns the place to give back to endEntry.
  EntryPlace beginEntry(const char* key, size_t keyLength)
  {
    EntryPlace outer = m_entry;
    if (m_recordPlaces) {
      m_entry.keyBegin = key;
      m_entry.keyEnd = key + keyLength;
      m_entry.valueBegin = m_current;
      m_entry.valueEnd = NULL;
      m_entry.pendingFrom = m_pendingCount;
    }
    return outer;
  }
  // The value was read (or skipped): the messages made while it was read
  // learn where its element ends.
  void endEntryValue()
  {
    if (m_recordPlaces && m_entry.valueBegin != NULL && m_entry.valueEnd == NULL) settleEntryValue();
  }
  void endEntry(const EntryPlace& outer)
  {
    if (m_recordPlaces) m_entry = outer;
  }

  // Tag level.
  bool getNextTag(const char** tag, size_t* tagLength, bool* isOpeningTag, bool* isClosingTag);
  char getString(const char** string, size_t* length);
  bool getSimpleTag(const char** tag, size_t* tagLength, const char** value, size_t* valueLength,
                    const char* expectedTag, bool generateErrors);
  bool skipUntilClosingTag(const char* tag, size_t tagLength);
  bool skipNextTag();
  bool getSimpleTagValue(const char* tag, size_t tagLength, const char** value, size_t* valueLength,
                         XmlParserPosition* keyPos, bool generateErrors);
  bool getKeyTagValue(const char** value, size_t* valueLength, XmlParserPosition* keyPos, bool generateErrors);
  // A key written the usual way, read as getSimpleTag would read it; false,
  // with nothing moved, for any other shape. Inline, in XmlElementAtOnce.h.
  inline bool getKeyTagAtOnce(const char** value, size_t* valueLength);
  // An element named name in the shapes values nearly always have,
  // <name>text</name> (its text on its line, starting with a significant
  // byte) and <name></name>, read in one scan as getSimpleTag reads them: the
  // text as getSimpleTag gives it. getEmptyElementAtOnce reads <name/> the
  // same way. False, with nothing moved, for any other shape, which the
  // caller reads as before. Inline, in XmlElementAtOnce.h, for the value
  // types.
  template <size_t N> bool getElementAtOnce(const char (&name)[N], const char** text, size_t* textLength);
  template <size_t N> bool getEmptyElementAtOnce(const char (&name)[N]);
  // getNextTag, then back where it started when the tag read (a failure
  // leaves the cursor where the reader stopped, as getNextTag does).
  bool peekNextTag(const char** tag, size_t* tagLength, bool* isOpeningTag, bool* isClosingTag)
  {
    const char* name;
    const char* end;
    TagScan scan = scanNextTag(&name, &end);
    if (scan == ScannedOther) return readAndRewind(tag, tagLength, isOpeningTag, isClosingTag);
    *tag = name;
    *tagLength = (size_t)(end - name);
    *isOpeningTag = scan == ScannedOpening;
    *isClosingTag = scan == ScannedClosing;
    return true;
  }

  // The tag names below are literals: their length is known here.
  template <size_t N> bool consumeOpeningTag(const char (&tag)[N], bool generateErrors)
  {
    return consumeTag(tag, true, generateErrors);
  }
  template <size_t N> bool consumeClosingTag(const char (&tag)[N]) { return consumeTag(tag, false, true); }
  // Looks ahead without moving; a tag that does not read is read in full
  // (its message recorded, the cursor left where the reader stopped).
  template <size_t N> bool nextTagIsOpeningTag(const char (&tag)[N]) { return nextTagIs(tag, true); }
  template <size_t N> bool nextTagIsClosingTag(const char (&tag)[N]) { return nextTagIs(tag, false); }
  // nextTagIsClosingTag("dict") for a dictionary's walk, which asks before
  // every key: a key, the usual answer, is told by its first five bytes.
  bool nextTagIsDictEnd()
  {
    if (startsWithTag(loadWord(m_current), "<key>")) return false;
    return nextTagIs("dict", false);
  }

private:
  template <size_t N> bool consumeTag(const char (&tag)[N], bool opening, bool generateErrors)
  {
    // <tag> or </tag> as written nearly always, told by its bytes (the name
    // is a literal) and read as getNextTag reads it.
    const char* p = m_current;
    const char* n = opening ? p + 1 : p + 2;
    if (p[0] == '<' && (opening || p[1] == '/') && memcmp(n, tag, N - 1) == 0 && n[N - 1] == '>') {
      advancePastSpace(n + N);
      return true;
    }
    const char* name;
    size_t length;
    bool isOpening, isClosing;
    if (!getNextTag(&name, &length, &isOpening, &isClosing)) return false;
    if (!isNamed(name, length, tag)) return unexpectedTag(tag, generateErrors);
    if (opening ? isClosing : isOpening) return wrongTagKind(tag, opening, generateErrors);
    return true;
  }
  template <size_t N> bool nextTagIs(const char (&tag)[N], bool opening)
  {
    const char* name;
    const char* end;
    switch (scanNextTag(&name, &end)) {
    case ScannedOpening: return opening && isNamed(name, (size_t)(end - name), tag);
    case ScannedClosing: return !opening && isNamed(name, (size_t)(end - name), tag);
    default: return peekedTagIs(tag, N - 1, opening);
    }
  }

  template <size_t N> static bool isNamed(const char* name, size_t length, const char (&tag)[N])
  {
    return length == N - 1 && memcmp(name, tag, N - 1) == 0;
  }

  // What the pointer scan makes of the tag at p without moving: a tag that
  // reads without a message and without a line feed inside, its name from
  // *name to *end ('>' or, for an opening tag, the '/' of a self-closing
  // one), or ScannedOther, left to the reading byte by byte.
  enum TagScan { ScannedOther, ScannedOpening, ScannedClosing };
  static TagScan scanTag(const char* p, const char** name, const char** end);
  // scanTag at the cursor, which also tells the closing half ('/>') of the
  // self-closing tag read last, named as that tag: an empty <dict/> or
  // <array/> is asked whether it ends before it is read to its end.
  TagScan scanNextTag(const char** name, const char** end) const
  {
    const char* p = m_current;
    TagScan scan = scanTag(p, name, end);
    if (scan == ScannedOther && p == m_selfClosingSlash && p[1] == '>') {
      *name = m_selfClosingName;
      *end = p;
      return ScannedClosing;
    }
    return scan;
  }

  // The '/' of the last self-closing tag read and the start of its name: the
  // '/>' that follows is read without looking back for the name. The text
  // never changes, so the pair holds whatever is read in between.
  const char* m_selfClosingSlash = NULL;
  const char* m_selfClosingName = NULL;

  // getSimpleTag for the shapes its one scan leaves, and the messages.
  bool getSimpleTagInFull(const char** tag, size_t* tagLength, const char** value, size_t* valueLength,
                          const char* expectedTag, bool generateErrors);
  bool readTag(const char** tag, size_t* tagLength, bool* isOpeningTag, bool* isClosingTag);
  char readString(const char** string, size_t* length);
  bool isClosingTagOf(const char* q, const char* name, size_t length) const;
  const char* closingAtOnce(const char* tag, size_t tagLength) const;
  // getNextTag for everything scanTag leaves: the rare tags, and the messages.
  bool getNextTagByteByByte(const char** tag, size_t* tagLength, bool* isOpeningTag, bool* isClosingTag);
  bool peekedTagIs(const char* tag, size_t tagLength, bool opening);
  bool readAndRewind(const char** tag, size_t* tagLength, bool* isOpeningTag, bool* isClosingTag);
  bool unexpectedTag(const char* tag, bool generateErrors);
  // The tag read is named tag, but is not an opening one (or a closing one).
  bool wrongTagKind(const char* tag, bool opening, bool generateErrors);

  template <MessageId id> static constexpr bool isRow(MessageKind kind, MessageSeverity severity)
  {
    return messageForms[(size_t)id].kind == kind && messageForms[(size_t)id].severity == severity;
  }
  template <MessageId id, typename... Args> bool addMessage(bool generateErrors, XmlMessageText about, Args... args)
  {
    static_assert(messageArguments::fit<Args...>(messageForms[(size_t)id].format),
                  "the arguments are not of the types the row's format takes");
    if (generateErrors) {
      const XmlMessageValue values[] = { XmlMessageValue(args)..., XmlMessageValue(0) };
      recordValues(id, about.begin, about.length, values);
    }
    return false;
  }
  void settleEntryValue();
  void dropPendingFrom(size_t count);

  bool m_recordPlaces = false;
  XmlReadRecord* m_record = NULL;
  EntryPlace m_entry = { NULL, NULL, NULL, NULL, 0 };
  // The messages whose value's element is not read to its end yet, by index;
  // the innermost entry's last.
  uint32_t* m_pending = NULL;
  size_t m_pendingCount = 0;
  size_t m_pendingCapacity = 0;
  // White space after a skipped element's closing tag must lead to a tag.
  bool checkAfterClosingTag(const char* tag, size_t tagLength)
  {
    char c = moveForwardUntilSignificant();
    return c == '<' || c == 0 || textAfterClosingTag(c, tag, tagLength);
  }
  bool textAfterClosingTag(char c, const char* tag, size_t tagLength);
};

inline XmlLiteParser::TagScan XmlLiteParser::scanTag(const char* p, const char** name, const char** end)
{
  if (p[0] != '<') return ScannedOther;
  bool closing = p[1] == '/';
  const char* n = closing ? p + 2 : p + 1;
  // The first byte of a name is taken whatever it is.
  if (*n == 0 || *n == '\n') return ScannedOther;
  const char* e = n + 1;
  while (xmlNameBytes.is[(unsigned char)*e]) ++e;
  *name = n;
  *end = e;
  if (*e == '>') return closing ? ScannedClosing : ScannedOpening;
  if (*e == '/' && !closing) return ScannedOpening;
  return ScannedOther;
}

// The entry being read while the scope lasts, given back to the one before
// at its end, whichever way the walk leaves.
class XmlEntryScope
{
public:
  explicit XmlEntryScope(XmlLiteParser* parser) : m_parser(parser)
  {
    if (parser->recordsPlaces()) m_outer = parser->entryPlace();
  }
  XmlEntryScope(const XmlEntryScope&) = delete;
  XmlEntryScope& operator=(const XmlEntryScope&) = delete;
  ~XmlEntryScope() { m_parser->endEntry(m_outer); }
  // The entry's value was read (or skipped), when an entry began at all.
  void valueRead()
  {
    if (m_parser->recordsPlaces() && m_parser->entryPlace().keyBegin != m_outer.keyBegin) m_parser->endEntryValue();
  }

private:
  XmlLiteParser* m_parser;
  XmlLiteParser::EntryPlace m_outer; // set, and read, only when places are recorded
};
