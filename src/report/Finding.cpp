// Findings as data: a finding's row, arguments and places (a record of the
// check's), its text made from them, its hint and fix.
#include "Finding.h"

#include <stdlib.h>
#include <string.h>

#include <utility>

#include "OutOfMemory.h"

// Turns one message of a shared FindingSource into a small handle: an index into that source, the
// row's number, and a path kept as offset and length in the source's strings. The constructor
// reads the message's arguments once for line, column and path; text and arguments are made again
// from the source at each call. A finding built from a source counts as one holder: copying adds a
// hold, moving hands it over, destruction releases it. Changing one finding's text or places first
// gives it a source of its own, so others sharing the old one see no change. Hint and fix sit in a
// separately owned block.
Finding::Finding(FindingSource* source, size_t index) : m_index((uint32_t)index), m_source(source)
{
  XmlParserMessageList& messages = source->messages;
  MessageId id = messages.id(index);
  const MessageForm& form = messageForm(id);
  m_rule = (uint16_t)id;
  kind = form.kind == MessageKind::Markup ? FindingKind::Markup : FindingKind::Schema;
  severity = form.severity == MessageSeverity::Error ? Severity::Error : Severity::Warning;
  // The line and column it names, and its tag path: the last path of the
  // text, with the key that follows it after a '/' ("'%s/%.*s:%d'").
  XmlMessageArgument arguments[5];
  size_t count = messages.arguments(index, arguments);
  bool lineSeen = false, columnSeen = false;
  // count stands for "no path seen", since no argument has that index.
  size_t path = count;
  for (size_t i = 0; i < count; ++i) {
    const XmlMessageArgument& a = arguments[i];
    // The first line and the first column win, while each later path replaces the one before it.
    if (a.role == MessageRole::Line && !lineSeen) {
      line = (int32_t)a.number;
      lineSeen = true;
    } else if (a.role == MessageRole::Column && !columnSeen) {
      column = (int32_t)a.number;
      columnSeen = true;
    } else if (a.role == MessageRole::Path) {
      path = i;
    }
  }
  if (path == count) return;
  const XmlMessageArgument& a = arguments[path];
  // With a path "a/b" and a key "c/d" the string becomes "a/b/c/d", 7 bytes long. pathKey() later
  // cuts it at the first argument's length, 3, and not at the last '/'.
  if (path == messageJoinedPath(id) && path + 1 < count) {
    // Made into one string now, so that the path is there to look at like
    // any other; the bytes are copied first, since adding may move them.
    const XmlMessageArgument& key = arguments[path + 1];
    std::string joined(a.bytes, a.length);
    joined += '/';
    if (key.bytes != NULL) joined.append(key.bytes, key.length);
    m_path = messages.strings().add(joined.data(), joined.size());
    m_pathLength = (uint32_t)joined.size();
  } else if (a.length > 0) {
    // A path already among the source's strings is reused by its offset; only other bytes are
    // added.
    m_path = a.string != XmlMessageRecord::nullString ? a.string : messages.strings().add(a.bytes, a.length);
    m_pathLength = a.length;
  }
}

// The copy shares the source, so index and path offset stay valid as they are. The suggestion is
// owned by one finding and is copied in full.
Finding::Finding(const Finding& other)
  : severity(other.severity), kind(other.kind), m_rule(other.m_rule), line(other.line), column(other.column),
    m_index(other.m_index), m_path(other.m_path), m_pathLength(other.m_pathLength), m_source(other.m_source)
{
  if (m_source != NULL) m_source->hold();
  if (other.m_suggestion != NULL) suggestion() = *other.m_suggestion;
}

// The hold moves along with the pointer, so the holder count is not touched. The finding moved
// from has no source, text or path, but keeps its rule, line and column.
Finding::Finding(Finding&& other) noexcept
  : severity(other.severity), kind(other.kind), m_rule(other.m_rule), line(other.line), column(other.column),
    m_index(other.m_index), m_path(other.m_path), m_pathLength(other.m_pathLength), m_source(other.m_source),
    m_suggestion(other.m_suggestion)
{
  other.m_source = NULL;
  other.m_suggestion = NULL;
  other.m_path = XmlMessageRecord::nullString;
  other.m_pathLength = 0;
}

Finding& Finding::operator=(const Finding& other)
{
  if (this == &other) return *this;
  // Copying first takes the new hold before the old one is released, and leaves this finding as it
  // was if an allocation throws.
  Finding copy(other);
  return *this = std::move(copy);
}

Finding& Finding::operator=(Finding&& other) noexcept
{
  // Without this test a self-move would release the source and delete the suggestion it is about
  // to take.
  if (this == &other) return *this;
  if (m_source != NULL) m_source->release();
  delete m_suggestion;
  severity = other.severity;
  kind = other.kind;
  line = other.line;
  column = other.column;
  m_rule = other.m_rule;
  m_index = other.m_index;
  m_path = other.m_path;
  m_pathLength = other.m_pathLength;
  m_source = other.m_source;
  m_suggestion = other.m_suggestion;
  other.m_source = NULL;
  other.m_suggestion = NULL;
  other.m_path = XmlMessageRecord::nullString;
  other.m_pathLength = 0;
  return *this;
}

Finding::~Finding()
{
  if (m_source != NULL) m_source->release();
  delete m_suggestion;
}

std::string Finding::text() const
{
  std::string out;
  appendText(out);
  return out;
}

void Finding::appendText(std::string& out) const
{
  if (m_source != NULL) m_source->messages.appendText(m_index, out);
}

void Finding::appendText(TextSink& sink) const
{
  if (m_source != NULL) m_source->messages.appendText(m_index, sink);
}

// Severity, kind, line, column and suggestion stay as they were; only the message, its rule and
// its path are replaced.
void Finding::setText(std::string_view text)
{
  FindingSource* own = new FindingSource;
  own->messages.addOther(text.data(), text.size());
  // Released only now, because text may be a view into the old source. The new source starts with
  // one holder, which is this finding.
  if (m_source != NULL) m_source->release();
  m_source = own;
  m_index = 0;
  m_rule = noRule;
  m_path = XmlMessageRecord::nullString;
  m_pathLength = 0;
}

// Needs a source. The row, line and column stay the same, but index and path offset are renumbered
// for the new source.
void Finding::detach()
{
  FindingSource* own = new FindingSource;
  own->messages.copyMessage(m_source->messages, m_index);
  // m_path is an offset into the old source's strings, so the bytes must be carried over before
  // that source is released.
  std::string_view p = path();
  if (!p.empty()) m_path = own->messages.strings().add(p.data(), p.size());
  m_source->release();
  m_source = own;
  m_index = 0;
}

size_t Finding::argumentCount() const
{
  if (m_source == NULL) return 0;
  XmlMessageArgument arguments[5];
  return m_source->messages.arguments(m_index, arguments);
}

// Past the last argument, or without a source, the result has role Value, no text and the number
// 0.
Finding::Argument Finding::argument(size_t i) const
{
  Argument argument = { MessageRole::Value, std::string_view(), 0 };
  if (m_source == NULL) return argument;
  XmlMessageArgument arguments[5];
  size_t count = m_source->messages.arguments(m_index, arguments);
  if (i >= count) return argument;
  argument.role = arguments[i].role;
  if (arguments[i].bytes != NULL) argument.text = std::string_view(arguments[i].bytes, arguments[i].length);
  argument.number = arguments[i].number;
  return argument;
}

std::string_view Finding::argumentText(MessageRole role) const
{
  for (size_t i = 0, n = argumentCount(); i < n; ++i) {
    Argument a = argument(i);
    if (a.role == role) return a.text;
  }
  return std::string_view();
}

// The view points into the source's strings, so it must not outlive this finding's hold on them.
std::string_view Finding::path() const
{
  if (m_source == NULL || m_path == XmlMessageRecord::nullString) return std::string_view();
  return std::string_view(m_source->messages.strings().at(m_path), m_pathLength);
}

std::string_view Finding::pathKey(std::string_view* dictionary) const
{
  if (m_source == NULL || m_rule == noRule) return std::string_view();
  size_t joined = messageJoinedPath((MessageId)m_rule);
  XmlMessageArgument arguments[5];
  size_t count = m_source->messages.arguments(m_index, arguments);
  if (joined + 1 >= count) return std::string_view();
  // The path the finding names must be that one, the last of the text.
  for (size_t i = joined + 1; i < count; ++i)
    if (arguments[i].role == MessageRole::Path) return std::string_view();
  std::string_view whole = path();
  size_t length = arguments[joined].length;
  // The whole path must be longer than the dictionary's, or there is no separator and key to cut
  // off.
  if (whole.size() <= length) return std::string_view();
  // For "a/b/c/d" with a first argument of length 3, the dictionary is "a/b" and the key starts at
  // 4, after the '/': "c/d".
  if (dictionary != NULL) *dictionary = whole.substr(0, length);
  return whole.substr(length + 1);
}

bool Finding::places(XmlMessagePlaces* out) const
{
  const XmlMessagePlaces* places = m_source != NULL ? m_source->messages.places(m_index) : NULL;
  if (places == NULL) return false;
  *out = *places;
  return true;
}

bool Finding::setPlaces(const XmlMessagePlaces& places)
{
  if (m_source == NULL || !m_source->messages.hasPlaces()) return false;
  // The source may be shared, so the places are written to a private copy, where the message has
  // index 0.
  detach();
  *m_source->messages.places(m_index) = places;
  return true;
}

std::string_view Finding::rule() const
{
  if (m_rule == noRule) return "";
  return messageForm((MessageId)m_rule).id;
}

size_t Finding::ruleIndex() const { return m_rule == noRule ? (size_t)MessageId::Other : m_rule; }

// hint() returns a reference, so a finding without a suggestion needs an empty string that
// outlives the call.
static const std::string noText;

const std::string& Finding::hint() const { return m_suggestion != NULL ? m_suggestion->hint : noText; }

// Makes the block at first use, so a caller that only reads should test m_suggestion instead.
Finding::Suggestion& Finding::suggestion()
{
  if (m_suggestion == NULL) m_suggestion = new Suggestion;
  return *m_suggestion;
}

void Finding::setHint(std::string hint) { suggestion().hint = std::move(hint); }

void Finding::setFix(Fix fix) { suggestion().fix = std::move(fix); }

// Does nothing without a suggestion, so marking a finding never allocates a block.
void Finding::setApplicability(Applicability applicability)
{
  if (m_suggestion != NULL) m_suggestion->fix.applicability = applicability;
}

// Passes the block by pointer, without copying. This finding's own suggestion is lost even when
// other has none to give.
void Finding::takeSuggestion(Finding& other)
{
  delete m_suggestion;
  m_suggestion = other.m_suggestion;
  other.m_suggestion = NULL;
}

void Finding::dropSuggestion()
{
  delete m_suggestion;
  m_suggestion = NULL;
}
