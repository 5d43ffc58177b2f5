// The notes of what a read drops (XmlReadRecord), made where the framework's
// mechanisms drop a value: a dictionary's walk, which resets a value whose
// check failed, and the steps that read an entry whose value could not be
// read. Only a read that keeps a record comes here: a plain one resets the
// value in its walk and notes nothing.
#pragma once

#include "XmlAbstractType.h"

// The offset of p, a byte of the parser's text.
inline uint32_t offsetIn(const XmlLiteParser* parser, const char* p) { return (uint32_t)(p - parser->buffer()); }

// The value of the entry that starts at entry, whose check just failed at
// path, is reset; noted first when the record keeps notes.
void dropValue(XmlLiteParser* parser, XmlAbstractType* value, const XmlPath& path, const XmlParserPosition& entry);

// The value of the entry of key in the dictionary at dictionaryPath, which
// starts at entryStart, could not be read as its type: it stays absent.
void noteUnreadValue(XmlLiteParser* parser, XmlAbstractType* value, const XmlPath& dictionaryPath, const char* key,
                     size_t keyLength, const char* entryStart);

// The dictionary at dictionaryPath skipped the value of key (unknown, or a
// comment), whose entry starts at entry.
void noteSkippedKey(XmlLiteParser* parser, const XmlPath& dictionaryPath, const char* key, size_t keyLength,
                    const XmlParserPosition& entry);

// Markup stopped the read of the value at path.
void noteInterrupted(XmlLiteParser* parser, const XmlPath& path);

// Inside a check that fails: part, named by its key or index in the value
// that holds it (neither: it has that value's path), failed first. Told
// only while a drop is explained, and only from the branch where the check
// fails.
void addFailingPart(XmlReadRecord* record, XmlAbstractType* part, const char* name, size_t index);
inline void noteFailingPart(XmlLiteParser* parser, XmlAbstractType& part, const char* name,
                            size_t index = XmlReadRecord::FailingPart::noIndex)
{
  XmlReadRecord* record = parser->record();
  if (record != NULL && record->explaining) addFailingPart(record, &part, name, index);
}
