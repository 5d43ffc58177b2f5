// What the hinters read: the text a report checked, by line and by element,
// the key and value a finding names, and the keys of its dictionaries.
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <string>
#include <vector>

#include "Outline.h"
#include "Report.h"
#include "SchemaDescription.h"
#include "TextLines.h"

namespace hinting {

// The text, found by line: the starts of the lines are counted once, when a
// finding first needs them.
class Source
{
public:
  // keys: the outline of text's first size bytes up to a NUL.
  Source(const Report& report, const char* text, size_t size, LazyOutline* keys)
    : m_report(report), m_text(text), m_size(strnlen(text, size)), m_bytes(size), m_keys(keys),
      m_lines(std::string_view(text, m_size))
  {
  }

  // [begin, end) of line (1-based); false past the end.
  bool lineAt(int32_t line, size_t* begin, size_t* end)
  {
    if (line < 1 || (size_t)line > m_lines.lineCount()) return false;
    *begin = m_lines.lineStart((size_t)line - 1);
    *end = m_lines.lineEnd((size_t)line - 1);
    return true;
  }

  // The keys of the text's dictionaries, read when a hint first asks.
  const Outline& keys() { return m_keys->get(); }

  const Report& m_report;
  const char* m_text;
  size_t m_size;  // up to the first NUL, as the reader takes it
  size_t m_bytes; // the whole file
  LazyOutline* m_keys;
  // Findings come in the order of the text: a key named on a line is looked
  // for after the one the previous finding on that line named, so that a
  // file written on one long line is not searched from its start each time,
  // and a key written twice on a line is found once for each finding.
  int32_t m_cursorLine = 0;
  size_t m_cursor = 0;

private:
  TextLines m_lines;
};

// One element of the text: <name>text</name> or <name/>.
struct Element
{
  std::string name;
  std::string text;
  bool empty = false; // <name/>
  bool whole = true;  // false: only the opening tag was read (elements inside)
  size_t begin = 0, end = 0, textBegin = 0;
};

// The element at text[at] (after white space), its text without markup.
bool readElement(const Source& source, size_t at, Element* element);
// How far a look-up reads into a line: each finding costs at most this much,
// whatever the length of the line. A key further away gets no hint.
const size_t maxScan = 1 << 16;
// Where <key>name</key> starts its name on the line, or npos.
size_t findKeyOnLine(Source& source, int32_t line, const std::string& name);
// The value element of the key: the element after <key>name</key> on the
// line, or the first element of the line when <key>name</key> ends just
// before it (some messages name the value's line, not the key's).
bool findValue(Source& source, int32_t line, const std::string& name, Element* element);
// The finding's fix: length bytes at at become replacement, when no line
// feed is in either.
void setFix(Source& source, Finding* finding, size_t at, size_t length, const std::string& replacement);
// The key a finding names: the last of its path, else the one on its line
// (for the messages that name only a line).
std::string keyOf(Source& source, const Finding& finding);
// The key of a finding about an entry, [*begin, *end) of the text: its key's
// place, or for a markup error the key just before where the read stopped
// (its value's element was refused), whatever the line layout.
bool keyOfEntry(Source& source, const Finding& finding, size_t* begin, size_t* end);
// The value's element of a finding about an entry: the element after its key.
bool valueOfEntry(Source& source, const Finding& finding, Element* value);
// The elements each kind of value reads (a <string> for a boolean, an
// integer or bytes too, whose text is checked after): what else is refused
// as the wrong element, or stops the read.
bool fits(const XmlSchemaNode* node, const Element& value);

// The hinters, by the rows' MessageHinter.
void hintUnknownKey(Source& source, Finding* finding);
void hintWord(Source& source, Finding* finding);
enum Wanted { integerWanted = 1, stringWanted = 2, booleanWanted = 4, dataWanted = 8 };
void hintElement(Source& source, Finding* finding, int wanted, bool advise);
// The element one of the types named in the text would read ("int64|string").
void hintTypedElement(Source& source, Finding* finding);
// Files the reader cannot start on, told by their first bytes; and the
// comments it never takes. True when the finding got a hint.
bool hintStart(Source& source, Finding* finding);

} // namespace hinting
