#include "XmlDrops.h"

#include <string.h>

#include "XmlReadRecord.h"

namespace {

std::string textOf(const XmlPath& path)
{
  const XString8& text = path.text();
  return std::string(text.c_str(), text.sizeInNativeChars());
}

// The end of a value read up to the cursor: the white space after it is
// not its own.
const char* valueEnd(const XmlLiteParser* parser, const char* begin)
{
  const char* end = parser->current();
  while (end > begin && (end[-1] == ' ' || end[-1] == '\t' || end[-1] == '\n' || end[-1] == '\r')) --end;
  return end;
}

// The last message, when it is about the entry that starts at begin: with
// places, one whose bytes lie there or after; without, the last one made.
size_t lastMessageSince(const XmlLiteParser* parser, const char* begin)
{
  size_t count = parser->messageCount();
  if (count == 0) return XmlDrop::noMessage;
  const XmlMessagePlaces* places = parser->getMessages().places(count - 1);
  if (places == NULL) return count - 1;
  XmlMessagePlaces at = *places;
  uint32_t from = offsetIn(parser, begin);
  bool about = (at.keyBegin != XmlMessagePlaces::noOffset && at.keyBegin >= from) ||
               (at.rangeBegin != XmlMessagePlaces::noOffset && at.rangeBegin >= from);
  return about ? count - 1 : XmlDrop::noMessage;
}

// Where the part at i of the failing parts, or the first part holding it
// whose entry was placed, starts; the dropped value's start when none was.
uint32_t startOf(const std::vector<XmlReadRecord::FailingPart>& parts, size_t i, uint32_t dropped)
{
  for (; i < parts.size(); ++i) {
    uint32_t at = static_cast<XmlAbstractType*>(parts[i].value)->readAt();
    if (at != 0) return at - 1;
  }
  return dropped;
}

// The drop of value noted since from, the latest; NULL when there is none.
const XmlDrop* earlierDrop(const std::vector<XmlDrop>& drops, const void* value, uint32_t from)
{
  for (size_t i = drops.size(); i-- > 0;) {
    const XmlDrop& drop = drops[i];
    if (drop.begin < from) break;
    if (drop.value == value) return &drop;
  }
  return NULL;
}

// The check fails again, with its messages and its failing parts seen,
// then the messages go: they were recorded once already, just before.
void explain(XmlLiteParser* parser, XmlReadRecord* record, XmlAbstractType* value, const XmlPath& path,
             const XmlParserPosition& entry, XmlDrop* drop)
{
  size_t before = parser->messageCount();
  record->failingParts.clear();
  record->explaining = true;
  value->validate(parser, path, entry, true);
  record->explaining = false;
  size_t made = parser->messageCount() - before;
  if (made > 0) {
    // The messages of a check that fails end with the one that failed it.
    drop->causeMessage = before - 1;
    drop->causeForm = (uint16_t)parser->getMessages().id(parser->messageCount() - 1);
  }
  parser->dropMessagesFrom(before);

  const std::vector<XmlReadRecord::FailingPart>& parts = record->failingParts;
  if (parts.empty()) {
    drop->cause = made > 0 ? XmlDropCause::Check : value->silentFailure();
    return;
  }
  // The innermost part is the cause; its path, from the outermost part in.
  std::string causePath = drop->path;
  for (size_t i = parts.size(); i-- > 0;) {
    if (parts[i].name != NULL) {
      causePath += '/';
      causePath += parts[i].name;
    } else if (parts[i].index != XmlReadRecord::FailingPart::noIndex) {
      causePath += '[';
      causePath += std::to_string(parts[i].index);
      causePath += ']';
    }
  }
  XmlAbstractType* leaf = static_cast<XmlAbstractType*>(parts[0].value);
  drop->causePath = causePath;
  if (leaf->isDefined()) {
    drop->cause = made > 0 ? XmlDropCause::Check : leaf->silentFailure();
    drop->causeAt = startOf(parts, 0, drop->begin);
    return;
  }
  // Absent: dropped before, while the value that holds it was read, or
  // never in the file.
  const XmlDrop* earlier = earlierDrop(record->drops, leaf, startOf(parts, 1, drop->begin));
  if (earlier == NULL) {
    drop->cause = XmlDropCause::Missing;
    return;
  }
  drop->cause = earlier->cause;
  if (earlier->causePath.empty()) {
    drop->causePath = earlier->path;
    drop->causeAt = earlier->begin;
  } else {
    drop->causePath = earlier->causePath;
    drop->causeAt = earlier->causeAt;
  }
  if (drop->causeMessage == XmlDrop::noMessage) {
    drop->causeMessage = earlier->causeMessage;
    drop->causeForm = earlier->causeForm;
  }
}

} // namespace

__attribute__((noinline, cold)) void dropValue(XmlLiteParser* parser, XmlAbstractType* value, const XmlPath& path,
                                               const XmlParserPosition& entry)
{
  XmlReadRecord* record = parser->record();
  if (record != NULL && record->notes) {
    XmlDrop drop;
    drop.path = textOf(path);
    drop.line = entry.line;
    drop.begin = offsetIn(parser, entry.p);
    drop.end = offsetIn(parser, valueEnd(parser, entry.p));
    drop.whole = value->holdsValues();
    drop.value = value;
    explain(parser, record, value, path, entry, &drop);
    drop.messagesBefore = parser->messageCount();
    record->drops.push_back(std::move(drop));
  }
  value->reset();
}

__attribute__((noinline, cold)) void noteUnreadValue(XmlLiteParser* parser, XmlAbstractType* value,
                                                     const XmlPath& dictionaryPath, const char* key, size_t keyLength,
                                                     const char* entryStart)
{
  XmlReadRecord* record = parser->record();
  if (record == NULL || !record->notes) return;
  XmlPath path(dictionaryPath, XmlPath::DictEntry, key, keyLength);
  XmlDrop drop;
  drop.path = textOf(path);
  drop.line = parser->positionBefore(entryStart).line;
  drop.begin = offsetIn(parser, entryStart);
  drop.end = offsetIn(parser, valueEnd(parser, entryStart));
  drop.whole = false;
  drop.cause = XmlDropCause::Unread;
  drop.causeMessage = lastMessageSince(parser, entryStart);
  if (drop.causeMessage != XmlDrop::noMessage) drop.causeForm = (uint16_t)parser->getMessages().id(drop.causeMessage);
  drop.messagesBefore = parser->messageCount();
  drop.value = value;
  record->drops.push_back(std::move(drop));
}

__attribute__((noinline, cold)) void noteSkippedKey(XmlLiteParser* parser, const XmlPath& dictionaryPath,
                                                    const char* key, size_t keyLength, const XmlParserPosition& entry)
{
  XmlReadRecord* record = parser->record();
  if (record == NULL || !record->keepValues) return;
  XmlPath path(dictionaryPath, XmlPath::DictEntry, key, keyLength);
  XmlSkippedKey skipped;
  skipped.path = textOf(path);
  skipped.at = offsetIn(parser, entry.p);
  skipped.comment = keyLength > 0 && key[0] == '#';
  record->skipped.push_back(std::move(skipped));
}

__attribute__((noinline, cold)) void noteInterrupted(XmlLiteParser* parser, const XmlPath& path)
{
  XmlReadRecord* record = parser->record();
  if (record != NULL) record->interrupted.push_back(textOf(path));
}

void addFailingPart(XmlReadRecord* record, XmlAbstractType* part, const char* name, size_t index)
{
  record->failingParts.push_back(XmlReadRecord::FailingPart{ part, name, index });
}
