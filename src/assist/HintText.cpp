/*
 * Finds keys and value elements directly in the bytes of the checked text, and turns a replacement
 * into a finding's fix. A finding's key comes from its recorded range or, for a markup error, from
 * a search back from where the read stopped; its value is then read right after the closing key
 * tag. Look-ups by line share the cursor kept in Source, so findings on one line have to be
 * handled in text order. Searches along a line or back from a stop cover at most maxScan bytes.
 */
#include "HintText.h"

#include <algorithm>

#include "AsciiCase.h"

namespace hinting {

static const char openKey[] = "<key>";
static const char closeKey[] = "</key>";

// The opening tag after white space from at: *at moved to its '<', the end
// of its name; 0 when there is none.
static size_t openingTag(const Source& source, size_t* at)
{
  const char* t = source.m_text;
  size_t n = source.m_size;
  while (*at < n && isXmlSpace(t[*at])) ++*at;
  if (*at >= n || t[*at] != '<') return 0;
  size_t nameEnd = *at + 1;
  while (nameEnd < n && t[nameEnd] != '>' && t[nameEnd] != '/' && t[nameEnd] != '<' && !isXmlSpace(t[nameEnd])) ++nameEnd;
  // A name needs at least one byte and a byte after it, so callers may read t[nameEnd] unchecked.
  // A real name end is at least 2, which leaves 0 free to mean none.
  if (nameEnd == *at + 1 || nameEnd >= n) return 0;
  return nameEnd;
}

// Accepts just a bare scalar: a tag with attributes, an element inside or a comment in the text
// makes it false. For "<integer>5</integer>" at 0, nameEnd is 8, the text is [9, 10) and end is
// 20. Pass a fresh Element: empty and whole are not reset here, and a failed read may already have
// set name and begin.
bool readElement(const Source& source, size_t at, Element* element)
{
  const char* t = source.m_text;
  size_t n = source.m_size;
  size_t nameEnd = openingTag(source, &at);
  if (nameEnd == 0) return false;
  element->name.assign(t + at + 1, nameEnd - at - 1);
  element->begin = at;
  if (t[nameEnd] == '/') {
    if (nameEnd + 1 >= n || t[nameEnd + 1] != '>') return false;
    element->empty = true;
    element->end = nameEnd + 2;
    return true;
  }
  if (t[nameEnd] != '>') return false;
  size_t textBegin = nameEnd + 1, textEnd = textBegin;
  while (textEnd < n && t[textEnd] != '<') ++textEnd;
  std::string closing = "</" + element->name + ">";
  if (textEnd + closing.size() > n || memcmp(t + textEnd, closing.data(), closing.size()) != 0) return false;
  element->textBegin = textBegin;
  element->text.assign(t + textBegin, textEnd - textBegin);
  element->end = textEnd + closing.size();
  return true;
}

size_t findKeyOnLine(Source& source, int32_t line, const std::string& name)
{
  size_t begin, end;
  if (!source.lineAt(line, &begin, &end)) return std::string::npos;
  // The cursor counts for its own line alone; on another line the search starts at the line's
  // beginning.
  if (line == source.m_cursorLine) begin = std::max(begin, source.m_cursor);
  end = std::min(end, begin + maxScan);
  const char* t = source.m_text;
  for (size_t at = begin; at + 5 <= end; ++at) {
    if (memcmp(t + at, "<key>", 5) != 0) continue;
    size_t text = at + 5, close = text;
    while (close < end && t[close] != '<') ++close;
    if (close + 6 > end || memcmp(t + close, "</key>", 6) != 0) continue;
    if (close - text == name.size() && memcmp(t + text, name.data(), name.size()) == 0) {
      // Moved on a match only, so a name that is not found leaves the rest of the line open to the
      // next finding.
      source.m_cursorLine = line;
      source.m_cursor = close + 6;
      return text;
    }
    // The loop's own step adds one more, which lands just past "</key>".
    at = close + 5;
  }
  return std::string::npos;
}

bool findValue(Source& source, int32_t line, const std::string& name, Element* element)
{
  size_t at = findKeyOnLine(source, line, name);
  // Skips the name and the 6 bytes of "</key>". Once the key is on this line, an unreadable value
  // is final: the layout below is not tried.
  if (at != std::string::npos) return readElement(source, at + name.size() + 6, element);
  size_t begin, end;
  if (!source.lineAt(line, &begin, &end)) return false;
  const char* t = source.m_text;
  // Walks back over indentation and line feeds, so blank lines between the key and its value do
  // not matter.
  size_t before = begin;
  while (before > 0 && isXmlSpace(t[before - 1])) --before;
  std::string key = "<key>" + name + "</key>";
  if (before < key.size() || memcmp(t + before - key.size(), key.data(), key.size()) != 0) return false;
  return readElement(source, before, element) && element->begin >= begin;
}

void setFix(Source& source, Finding* finding, size_t at, size_t length, const std::string& replacement)
{
  // An edit keeps every line where it was: --diff shows changed lines.
  if (memchr(source.m_text + at, '\n', length) != NULL || replacement.find('\n') != std::string::npos) return;
  Fix fix;
  fix.edits.push_back(Edit{ (uint32_t)at, (uint32_t)(at + length), replacement });
  finding->setFix(std::move(fix));
}

static std::string lastKeyOf(const std::string& path)
{
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return std::string();
  std::string key = path.substr(slash + 1);
  // An array element has no key of its own: "/A/B" gives "B", but "/A[2]" gives nothing.
  if (key.find('[') != std::string::npos) return std::string();
  return key;
}

// The first place of needle in [from, to), or NULL.
static const char* findBytes(const char* from, const char* to, const char* needle)
{
  const char* at = std::search(from, to, needle, needle + strlen(needle));
  return at == to ? NULL : at;
}

// The name of the first <key> on the line, or empty.
static std::string firstKeyOnLine(Source& source, int32_t line)
{
  size_t begin, end;
  if (!source.lineAt(line, &begin, &end)) return std::string();
  end = std::min(end, begin + maxScan);
  const char* t = source.m_text;
  const char* open = findBytes(t + begin, t + end, "<key>");
  if (open == NULL) return std::string();
  const char* close = findBytes(open, t + end, "</key>");
  if (close == NULL) return std::string();
  return std::string(open + 5, (size_t)(close - open - 5));
}

std::string keyOf(Source& source, const Finding& finding)
{
  size_t begin, end;
  if (keyOfEntry(source, finding, &begin, &end)) return std::string(source.m_text + begin, end - begin);
  // A path that ends in an array element gives an empty key here; the line is not searched
  // instead, as its first key could belong to another entry.
  if (!finding.path().empty()) return lastKeyOf(std::string(finding.path()));
  return firstKeyOnLine(source, finding.line);
}

bool fits(const XmlSchemaNode* node, const Element& value)
{
  if (node == NULL) return false;
  const std::string kind = node->m_kind;
  const std::string& name = value.name;
  bool string = name == "string";
  // One fitting alternative is enough, at whatever depth they are nested.
  if (kind == "union" || kind == "composite") {
    for (const auto& item : node->m_items)
      if (fits(item.get(), value)) return true;
    return false;
  }
  if (kind == "boolean") return ((name == "true" || name == "false") && value.empty) || string;
  if (kind == "string" || kind == "key") return string;
  if (kind == "integer") return name == "integer" || string;
  if (kind == "data") return name == "data" || string;
  if (kind == "dict" || kind == "freeKeyDict" || kind == "enclosing") return name == "dict";
  if (kind == "array") return name == "array";
  // A kind not listed above rules nothing out, so it does not hold back a hint.
  return true;
}

bool keyOfEntry(Source& source, const Finding& finding, size_t* begin, size_t* end)
{
  SourceRange key = source.m_report.keyRange(finding);
  if (!key.empty()) {
    *begin = key.start.offset;
    *end = key.end.offset;
    return true;
  }
  if (finding.kind != FindingKind::Markup) return false;
  SourceRange stop = source.m_report.stop(finding);
  if (stop.empty() || stop.start.offset > source.m_size) return false;
  const char* t = source.m_text;
  size_t at = stop.start.offset;
  const char* from = at > maxScan ? t + at - maxScan : t;
  const char* close = std::find_end(from, t + at, closeKey, closeKey + 6);
  // std::find_end returns the end of its range when nothing matches, so this means no closing key
  // tag in the window.
  if (close == t + at) return false;
  const char* open = std::find_end(from, close, openKey, openKey + 5);
  if (open == close) return false;
  const char* p = close + 6;
  while (p < t + at && isXmlSpace(*p)) ++p;
  if (p == t + at) {
    // A key element where the read stopped, after another one: it is the
    // element the reader refused as the entry's value, and the entry's key
    // is the one before it.
    const char* q = open;
    while (q > from && isXmlSpace(q[-1])) --q;
    // With "<key>A</key><key>B</key>" and the stop at 24, open is 12, so close becomes 6 and open
    // 0, giving [5, 6), the "A". Without a key directly before, the pair already found stays.
    if (q - from >= 6 && memcmp(q - 6, "</key>", 6) == 0) {
      close = q - 6;
      open = std::find_end(from, close, openKey, openKey + 5);
      if (open == close) return false;
    }
  } else if (*p != '<' || std::search(p, t + at, openKey, openKey + 5) != t + at) {
    // Between the key and the stop: white space, then the refused element.
    return false;
  }
  // Markup between the tags means they do not enclose a plain name.
  if (memchr(open + 5, '<', (size_t)(close - open - 5)) != NULL) return false;
  *begin = (size_t)(open + 5 - t);
  *end = (size_t)(close - t);
  return true;
}

bool valueOfEntry(Source& source, const Finding& finding, Element* value)
{
  size_t begin, end;
  if (!keyOfEntry(source, finding, &begin, &end)) return false;
  if (end + 6 > source.m_size || memcmp(source.m_text + end, "</key>", 6) != 0) return false;
  if (readElement(source, end + 6, value)) return true;
  // An element with others inside (a <dict>, an <array>): its name alone.
  const char* t = source.m_text;
  size_t at = end + 6;
  size_t nameEnd = openingTag(source, &at);
  if (nameEnd == 0 || t[nameEnd] != '>') return false;
  value->name.assign(t + at + 1, nameEnd - at - 1);
  value->text.clear();
  value->empty = false;
  value->begin = at;
  // The end is that of the opening tag, not of the element; whole set to false tells callers that
  // begin to end does not cover the value.
  value->end = value->textBegin = nameEnd + 1;
  value->whole = false;
  return true;
}

} // namespace hinting
