// Hints: what a finding probably means to write instead. They are worked out
// after the check, from the findings, the schema's description and the text,
// so a check without findings never comes here. A hint is given only when it
// is sure: a key that exists in that dictionary, a section where the key
// exists, a word of the list, an element that would be read.
#include "Hints.h"

#include <string.h>

#include <algorithm>
#include <unordered_map>

#include "AsciiCase.h"
#include "Outline.h"
#include "PerThread.h"
#include "SchemaDescription.h"
#include "TextLines.h"

// Edit distance with adjacent transpositions (optimal string alignment) of
// two folded texts; any value above bound is given as bound + 1, and the rows
// stop there: most candidates are far, and are known to be after a few.
static size_t boundedDistance(const std::string& x, const std::string& y, size_t bound)
{
  size_t n = x.size(), m = y.size();
  // Three rows, kept between calls: a file may have many findings to hint.
  struct Rows
  {
    std::vector<size_t> before, previous, current;
  };
  Rows& rows = perThread<Rows>();
  std::vector<size_t>& before = rows.before;
  std::vector<size_t>& previous = rows.previous;
  std::vector<size_t>& current = rows.current;
  before.assign(m + 1, 0);
  previous.resize(m + 1);
  current.resize(m + 1);
  for (size_t j = 0; j <= m; ++j) previous[j] = j;
  size_t previousMinimum = 0;
  for (size_t i = 1; i <= n; ++i) {
    current[0] = i;
    size_t rowMinimum = i;
    for (size_t j = 1; j <= m; ++j) {
      size_t best = std::min({ previous[j] + 1, current[j - 1] + 1, previous[j - 1] + (x[i - 1] == y[j - 1] ? 0 : 1) });
      if (i > 1 && j > 1 && x[i - 1] == y[j - 2] && x[i - 2] == y[j - 1]) best = std::min(best, before[j - 2] + 1);
      current[j] = best;
      rowMinimum = std::min(rowMinimum, best);
    }
    // A transposition reaches back two rows: two rows above the bound end it.
    if (rowMinimum > bound && previousMinimum > bound) return bound + 1;
    previousMinimum = rowMinimum;
    before.swap(previous);
    previous.swap(current);
  }
  return std::min(previous[m], bound + 1);
}

size_t hintDistance(const std::string& a, const std::string& b)
{
  return boundedDistance(asciiFolded(a), asciiFolded(b), a.size() + b.size());
}

// A lower bound of the distance, in one pass: the letters one text has more
// of than the other (every edit changes that count by at most one).
static size_t letterDifference(const std::string& x, const std::string& y)
{
  int counts[256] = { 0 };
  for (unsigned char c : x) ++counts[c];
  for (unsigned char c : y) --counts[c];
  size_t more = 0, fewer = 0;
  for (unsigned char c : x) {
    if (counts[c] > 0) more += (size_t)counts[c];
    counts[c] = 0;
  }
  for (unsigned char c : y) {
    if (counts[c] < 0) fewer += (size_t)-counts[c];
    counts[c] = 0;
  }
  return std::max(more, fewer);
}

// The one candidate near enough to what was written: at most 2 edits, fewer
// than a third of its length; none when two are equally near.
const char* nearestName(const std::string& written, const std::vector<const char*>& candidates)
{
  const char* best = NULL;
  // Near enough: at most 2, and less than a third of the length.
  size_t limit = std::min<size_t>(2, written.size() == 0 ? 0 : (written.size() - 1) / 3);
  size_t bestDistance = limit + 1;
  bool tie = false;
  std::string x = asciiFolded(written);
  std::string y;
  for (const char* candidate : candidates) {
    // What can no longer win or tie is not measured.
    size_t bound = best == NULL ? limit : bestDistance;
    size_t length = strlen(candidate);
    size_t gap = length > written.size() ? length - written.size() : written.size() - length;
    if (gap > bound) continue;
    y = asciiFolded(std::string_view(candidate, length));
    if (letterDifference(x, y) > bound) continue;
    size_t d = boundedDistance(x, y, bound);
    if (d < bestDistance) {
      best = candidate;
      bestDistance = d;
      tie = false;
    } else if (d == bestDistance && best != NULL && strcmp(best, candidate) != 0) {
      tie = true;
    }
  }
  if (best == NULL || tie) return NULL;
  return best;
}

namespace {

// The text, found by line: the starts of the lines are counted once, when a
// finding first needs them.
class Source
{
public:
  Source(const Report& report, const char* text, size_t size)
    : m_report(report), m_text(text), m_size(strnlen(text, size)), m_bytes(size), m_lines(std::string_view(text, m_size))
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
  const Outline& keys()
  {
    if (!m_keysRead) m_keys.build(std::string_view(m_text, m_size));
    m_keysRead = true;
    return m_keys;
  }

  const Report& m_report;
  const char* m_text;
  size_t m_size;  // up to the first NUL, as the reader takes it
  size_t m_bytes; // the whole file
  // Findings come in the order of the text: a key named on a line is looked
  // for after the one the previous finding on that line named, so that a
  // file written on one long line is not searched from its start each time,
  // and a key written twice on a line is found once for each finding.
  int32_t m_cursorLine = 0;
  size_t m_cursor = 0;

private:
  TextLines m_lines;
  Outline m_keys;
  bool m_keysRead = false;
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
bool readElement(const Source& source, size_t at, Element* element)
{
  const char* t = source.m_text;
  size_t n = source.m_size;
  while (at < n && isXmlSpace(t[at])) ++at;
  if (at >= n || t[at] != '<') return false;
  size_t nameEnd = at + 1;
  while (nameEnd < n && t[nameEnd] != '>' && t[nameEnd] != '/' && t[nameEnd] != '<' && !isXmlSpace(t[nameEnd])) ++nameEnd;
  if (nameEnd == at + 1 || nameEnd >= n) return false;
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

// How far a look-up reads into a line: each finding costs at most this much,
// whatever the length of the line. A key further away gets no hint.
const size_t maxScan = 1 << 16;

// Where <key>name</key> starts its name on the line, or npos.
size_t findKeyOnLine(Source& source, int32_t line, const std::string& name)
{
  size_t begin, end;
  if (!source.lineAt(line, &begin, &end)) return std::string::npos;
  if (line == source.m_cursorLine) begin = std::max(begin, source.m_cursor);
  end = std::min(end, begin + maxScan);
  const char* t = source.m_text;
  for (size_t at = begin; at + 5 <= end; ++at) {
    if (memcmp(t + at, "<key>", 5) != 0) continue;
    size_t text = at + 5, close = text;
    while (close < end && t[close] != '<') ++close;
    if (close + 6 > end || memcmp(t + close, "</key>", 6) != 0) continue;
    if (close - text == name.size() && memcmp(t + text, name.data(), name.size()) == 0) {
      source.m_cursorLine = line;
      source.m_cursor = close + 6;
      return text;
    }
    at = close + 5;
  }
  return std::string::npos;
}

// The value element of the key: the element after <key>name</key> on the
// line, or the first element of the line when <key>name</key> ends just
// before it (some messages name the value's line, not the key's).
bool findValue(Source& source, int32_t line, const std::string& name, Element* element)
{
  size_t at = findKeyOnLine(source, line, name);
  if (at != std::string::npos) return readElement(source, at + name.size() + 6, element);
  size_t begin, end;
  if (!source.lineAt(line, &begin, &end)) return false;
  const char* t = source.m_text;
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

std::string lastKeyOf(const std::string& path)
{
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return std::string();
  std::string key = path.substr(slash + 1);
  if (key.find('[') != std::string::npos) return std::string();
  return key;
}

// The first place of needle in [from, to), or NULL.
const char* findBytes(const char* from, const char* to, const char* needle)
{
  const char* at = std::search(from, to, needle, needle + strlen(needle));
  return at == to ? NULL : at;
}

// The name of the first <key> on the line, or empty.
std::string firstKeyOnLine(Source& source, int32_t line)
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

bool keyOfEntry(Source& source, const Finding& finding, size_t* begin, size_t* end);

// The key a finding names: the last of its path, else the one on its line
// (for the messages that name only a line).
std::string keyOf(Source& source, const Finding& finding)
{
  size_t begin, end;
  if (keyOfEntry(source, finding, &begin, &end)) return std::string(source.m_text + begin, end - begin);
  if (!finding.path().empty()) return lastKeyOf(std::string(finding.path()));
  return firstKeyOnLine(source, finding.line);
}

std::string quotedList(const std::vector<std::string>& paths)
{
  std::string out;
  for (size_t i = 0; i < paths.size(); ++i) {
    if (i > 0) out += i + 1 == paths.size() ? " and " : ", ";
    out += paths[i];
  }
  return out;
}

// More sections than this and a name says too little about where it belongs.
const size_t maxSections = 3;

// The elements each kind of value reads (a <string> for a boolean, an
// integer or bytes too, whose text is checked after): what else is refused
// as the wrong element, or stops the read.
bool fits(const XmlSchemaNode* node, const Element& value)
{
  if (node == NULL) return false;
  const std::string kind = node->m_kind;
  const std::string& name = value.name;
  bool string = name == "string";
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
  return true;
}

// The key of a finding about an entry, [*begin, *end) of the text: its key's
// place, or for a markup error the key just before where the read stopped
// (its value's element was refused), whatever the line layout.
bool keyOfEntry(Source& source, const Finding& finding, size_t* begin, size_t* end)
{
  SourceRange key = source.m_report.keyRange(finding);
  if (!key.empty()) {
    *begin = key.start.offset;
    *end = key.end.offset;
    return true;
  }
  if (finding.kind != FindingKind::Markup) return false;
  SourceRange stop = source.m_report.range(finding);
  if (stop.empty() || stop.start.offset > source.m_size) return false;
  const char* t = source.m_text;
  size_t at = stop.start.offset;
  const char* from = at > maxScan ? t + at - maxScan : t;
  const char* close = std::find_end(from, t + at, "</key>", "</key>" + 6);
  if (close == t + at) return false;
  const char* open = std::find_end(from, close, "<key>", "<key>" + 5);
  if (open == close) return false;
  const char* p = close + 6;
  while (p < t + at && isXmlSpace(*p)) ++p;
  if (p == t + at) {
    // A key element where the read stopped, after another one: it is the
    // element the reader refused as the entry's value, and the entry's key
    // is the one before it.
    const char* q = open;
    while (q > from && isXmlSpace(q[-1])) --q;
    if (q - from >= 6 && memcmp(q - 6, "</key>", 6) == 0) {
      close = q - 6;
      open = std::find_end(from, close, "<key>", "<key>" + 5);
      if (open == close) return false;
    }
  } else if (*p != '<' || std::search(p, t + at, "<key>", "<key>" + 5) != t + at) {
    // Between the key and the stop: white space, then the refused element.
    return false;
  }
  if (memchr(open + 5, '<', (size_t)(close - open - 5)) != NULL) return false;
  *begin = (size_t)(open + 5 - t);
  *end = (size_t)(close - t);
  return true;
}

// The value's element of a finding about an entry: the element after its key.
bool valueOfEntry(Source& source, const Finding& finding, Element* value)
{
  size_t begin, end;
  if (!keyOfEntry(source, finding, &begin, &end)) return false;
  if (end + 6 > source.m_size || memcmp(source.m_text + end, "</key>", 6) != 0) return false;
  if (readElement(source, end + 6, value)) return true;
  // An element with others inside (a <dict>, an <array>): its name alone.
  const char* t = source.m_text;
  size_t at = end + 6, n = source.m_size;
  while (at < n && isXmlSpace(t[at])) ++at;
  if (at >= n || t[at] != '<') return false;
  size_t nameEnd = at + 1;
  while (nameEnd < n && t[nameEnd] != '>' && t[nameEnd] != '/' && t[nameEnd] != '<' && !isXmlSpace(t[nameEnd])) ++nameEnd;
  if (nameEnd == at + 1 || nameEnd >= n || t[nameEnd] != '>') return false;
  value->name.assign(t + at + 1, nameEnd - at - 1);
  value->text.clear();
  value->empty = false;
  value->begin = at;
  value->end = value->textBegin = nameEnd + 1;
  value->whole = false;
  return true;
}

// A path's dictionaries as the hints name them: the root is "/".
std::string sectionName(const std::string& path) { return path.empty() ? "/ (the top level)" : path; }

void hintUnknownKey(Source& source, Finding* finding)
{
  // The key as the message records it, whatever it holds ('/' too), and the
  // path of its dictionary.
  std::string_view dictionaryPath;
  const std::string key(finding->pathKey(&dictionaryPath));
  if (key.empty()) return;
  const XmlSchemaNode* dict = schemaDictAt(std::string(dictionaryPath));
  Element value;
  bool valueKnown = valueOfEntry(source, *finding, &value);
  // A key of that very name elsewhere, where the value would be read, says
  // more than a near name here.
  std::string spelling;
  std::vector<std::string> sections, fitting;
  for (const std::string& section : schemaDictsWithKey(key, &spelling))
    if (!valueKnown || fits(schemaNodeAt(section + "/" + spelling), value)) fitting.push_back(sectionName(section));
  if (!fitting.empty() && fitting.size() <= maxSections) {
    finding->setHint("'" + spelling + "' is a key of " + quotedList(fitting));
    return;
  }
  if (dict == NULL) return;
  // The names of a dictionary, listed once: the schema lives as long as the process.
  auto& namesOf = perThread<std::unordered_map<const XmlSchemaNode*, std::vector<const char*>>>();
  std::vector<const char*>& names = namesOf[dict];
  if (names.empty()) {
    for (const XmlSchemaKey& known : dict->m_keys) {
      names.push_back(known.m_name);
      if (known.m_oldName != NULL) names.push_back(known.m_oldName);
    }
  }
  const char* near = nearestName(key, names);
  if (near == NULL) return;
  const XmlSchemaKey* known = NULL;
  for (const XmlSchemaKey& candidate : dict->m_keys)
    if (strcmp(candidate.m_name, near) == 0 || (candidate.m_oldName != NULL && strcmp(candidate.m_oldName, near) == 0))
      known = &candidate;
  if (known == NULL) return;
  // Not a key the dictionary has already (under either name): renamed, it
  // would be there twice.
  SourceRange keyRange = source.m_report.keyRange(*finding);
  if (!keyRange.empty()) {
    if (source.keys().hasKey(keyRange.start.offset, known->m_name)) return;
    if (known->m_oldName != NULL && source.keys().hasKey(keyRange.start.offset, known->m_oldName)) return;
  }
  if (valueKnown && !fits(known->m_value.get(), value)) return;
  finding->setHint(std::string("did you mean '") + near + "'?");
  if (!keyRange.empty() && keyRange.end.offset - keyRange.start.offset == key.size() &&
      memcmp(source.m_text + keyRange.start.offset, key.data(), key.size()) == 0) {
    setFix(source, finding, keyRange.start.offset, key.size(), near);
    return;
  }
  size_t at = findKeyOnLine(source, finding->line, key);
  if (at != std::string::npos) setFix(source, finding, at, key.size(), near);
}

void hintWord(Source& source, Finding* finding)
{
  const XmlSchemaNode* node = NULL;
  std::string key = keyOf(source, *finding);
  if (!finding->path().empty()) {
    node = schemaNodeAt(std::string(finding->path()));
  } else {
    // The message names only a line: the key on it says which list it was.
    std::vector<const XmlSchemaNode*> lists = schemaWordListsOfKey(key);
    if (lists.size() != 1) return;
    node = lists[0];
  }
  if (node == NULL || node->m_wordCount == 0 || key.empty()) return;
  std::vector<const char*> words(node->m_words, node->m_words + node->m_wordCount);
  if (node->m_wordsAnywhere) {
    std::string list;
    for (const char* word : words) {
      if (!list.empty()) list += ", ";
      list += word;
    }
    finding->setHint("the accepted codes are " + list + ", anywhere in the value (as in " + words[0] + "_US)");
    return;
  }
  Element value;
  if (!valueOfEntry(source, *finding, &value) && !findValue(source, finding->line, key, &value)) return;
  if (value.name != "string" || value.empty) return;
  const char* near = nearestName(value.text, words);
  if (near == NULL) return;
  finding->setHint(std::string("did you mean \"") + near + "\"?");
  setFix(source, finding, value.textBegin, value.text.size(), near);
}

// The node of the integer a value of node is read as: node itself, or a
// union's or composite's alternative; NULL when there is none.
const XmlSchemaNode* integerNodeOf(const XmlSchemaNode* node)
{
  if (node == NULL) return NULL;
  if (strcmp(node->m_kind, "integer") == 0) return node;
  if (strcmp(node->m_kind, "union") != 0 && strcmp(node->m_kind, "composite") != 0) return NULL;
  for (const auto& item : node->m_items)
    if (const XmlSchemaNode* integer = integerNodeOf(item.get())) return integer;
  return NULL;
}

int hexDigit(char c)
{
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Whether the loader reads text as an integer of the node's range, without a
// message: decimal digits with an optional minus sign (not -0), or 0x and hex
// digits. Any 64-bit integer fits a node the schema does not know.
bool integerFits(const std::string& text, const XmlSchemaNode* node)
{
  int64_t minimum = node != NULL ? node->m_minimum : INT64_MIN;
  uint64_t maximum = node != NULL ? node->m_maximum : UINT64_MAX;
  uint64_t value = 0;
  bool negative = false;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    for (size_t i = 2; i < text.size(); ++i) {
      int digit = hexDigit(text[i]);
      if (digit < 0 || (value & 0xF000000000000000ull) != 0) return false;
      value = value * 16 + (uint64_t)digit;
    }
  } else {
    size_t i = 0;
    if (i < text.size() && text[i] == '-') negative = true, ++i;
    if (i == text.size()) return false;
    for (; i < text.size(); ++i) {
      if (text[i] < '0' || text[i] > '9') return false;
      uint64_t digit = (uint64_t)(text[i] - '0');
      if (value > (UINT64_MAX - digit) / 10) return false;
      value = value * 10 + digit;
    }
  }
  if (negative) return value != 0 && value <= 9223372036854775808ull && (int64_t)(0 - value) >= minimum;
  return !(minimum > 0 && value < (uint64_t)minimum) && value <= maximum;
}

// The words after an element hint when the reader stopped at the key.
const char stoppedHere[] = "; the read stopped at this key, so the rest of the file was not checked";

void suggestElement(Source& source, Finding* finding, const Element& value, const std::string& replacement)
{
  finding->setHint("write " + replacement + (finding->kind == FindingKind::Markup ? stoppedHere : ""));
  setFix(source, finding, value.begin, value.end - value.begin, replacement);
}

enum Wanted { integerWanted = 1, stringWanted = 2, booleanWanted = 4, dataWanted = 8 };

// A value of the wrong element where another element would be read. Where
// the read stopped, or advise asks, the element to write is said even when
// no edit is sure.
void hintElement(Source& source, Finding* finding, int wanted, bool advise)
{
  Element value;
  if (!valueOfEntry(source, *finding, &value)) {
    std::string key = keyOf(source, *finding);
    if (key.empty() || !findValue(source, finding->line, key, &value)) return;
  }
  bool plainText = value.text.find('&') == std::string::npos;
  const std::string& name = value.name;
  // A string that must be a word of a list is no way out unless it is one;
  // a key where the value should be is no value to judge.
  const XmlSchemaNode* node = finding->path().empty() ? NULL : schemaNodeAt(std::string(finding->path()));
  if (node != NULL && node->m_wordCount > 0 && !node->m_wordsAnywhere && name != "key") {
    std::string text = value.empty ? value.name : value.text;
    bool listed = false;
    for (size_t i = 0; i < node->m_wordCount; ++i)
      listed |= hintDistance(text, node->m_words[i]) == 0 && text.size() == strlen(node->m_words[i]);
    if (!listed) wanted &= ~stringWanted;
  }
  bool number = name == "integer" || name == "real";
  if ((wanted & integerWanted) && (name == "string" || name == "real") && integerFits(value.text, integerNodeOf(node))) {
    suggestElement(source, finding, value, "<integer>" + value.text + "</integer>");
  } else if ((wanted & stringWanted) && (name == "true" || name == "false") && value.empty) {
    suggestElement(source, finding, value, "<string>" + name + "</string>");
  } else if ((wanted & stringWanted) && (number || name == "date") && plainText && !value.text.empty() && !value.empty) {
    suggestElement(source, finding, value, "<string>" + value.text + "</string>");
  } else if ((wanted & booleanWanted) && (number || name == "string") && (value.text == "1" || value.text == "0")) {
    suggestElement(source, finding, value, value.text == "1" ? "<true/>" : "<false/>");
  } else if (advise || finding->kind == FindingKind::Markup) {
    const char* advice = (wanted & booleanWanted)   ? "write <true/> or <false/>"
                         : (wanted & stringWanted)  ? "write the value as a <string>"
                         : (wanted & integerWanted) ? "write the value as an <integer>"
                         : (wanted & dataWanted)    ? "write the bytes as <data> in Base64, or as a <string>"
                                                    : NULL;
    if (advice != NULL) finding->setHint(std::string(advice) + (finding->kind == FindingKind::Markup ? stoppedHere : ""));
  }
}

bool hasWord(const std::string& types, const char* word)
{
  size_t n = strlen(word);
  for (size_t at = types.find(word); at != std::string::npos; at = types.find(word, at + 1)) {
    bool starts = at == 0 || types[at - 1] == '|' || types[at - 1] == ' ';
    bool ends = at + n == types.size() || types[at + n] == '|' || types[at + n] == ' ';
    if (starts && ends) return true;
  }
  return false;
}

const char xmlDeclaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// Whether the text with insertion before it reads further than the text did.
bool readsFurtherWith(Source& source, const Finding& stop, const std::string& insertion)
{
  SourceRange where = source.m_report.range(stop);
  if (where.empty()) return false;
  std::string text = insertion;
  text.append(source.m_text, source.m_size);
  CheckOptions options;
  Report again = checkConfig(text.c_str(), text.size(), "", options);
  if (again.readToEnd()) return true;
  for (const Finding& finding : again.findings) {
    SourceRange stopped = again.range(finding);
    if (finding.kind == FindingKind::Markup && !stopped.empty())
      return stopped.start.offset > where.start.offset + insertion.size();
  }
  return false;
}

// Files the reader cannot start on, told by their first bytes; and the
// comments it never takes. True when the finding got a hint.
bool hintStart(Source& source, Finding* finding)
{
  SourceRange where = source.m_report.range(*finding);
  if (where.empty()) return false;
  const unsigned char* t = (const unsigned char*)source.m_text;
  size_t n = source.m_size, stop = where.start.offset;
  auto startsWith = [&](const char* bytes) { return n >= strlen(bytes) && memcmp(t, bytes, strlen(bytes)) == 0; };
  if (startsWith("\xEF\xBB\xBF") && stop <= 3) {
    finding->setHint("the file starts with a UTF-8 byte-order mark (the bytes EF BB BF), which the reader does not take: remove it");
    setFix(source, finding, 0, 3, "");
    return true;
  }
  // Without its byte-order mark, UTF-16 text has a NUL in its first two
  // bytes, where the reader's text ends.
  bool utf16 = startsWith("\xFF\xFE") || startsWith("\xFE\xFF") || (n <= 1 && source.m_bytes >= 4);
  if (utf16 && stop <= 4) {
    finding->setHint("the file is UTF-16 text: save it as UTF-8 (for instance with iconv -f UTF-16 -t UTF-8)");
    return true;
  }
  if (startsWith("bplist") && stop <= 8) {
    finding->setHint("this is a binary property list: turn it into XML first, for instance with plutil -convert xml1");
    return true;
  }
  // A comment: the reader stopped just inside its "<!--".
  for (size_t back = 1; back <= 4 && back <= stop; ++back) {
    if (stop - back + 4 <= n && memcmp(t + stop - back, "<!--", 4) == 0) {
      finding->setHint("the reader takes no comments (<!-- ... -->): remove this one");
      return true;
    }
  }
  size_t first = 0;
  while (first < n && isXmlSpace((char)t[first])) ++first;
  if (n - first >= 5 && memcmp(t + first, "<?xml", 5) == 0) return false;
  bool doctype = n - first >= 9 && memcmp(t + first, "<!DOCTYPE", 9) == 0;
  if (!readsFurtherWith(source, *finding, xmlDeclaration)) return false;
  finding->setHint(std::string(doctype ? "the XML declaration must come before the document type: begin the file with "
                                       : "the file has no XML declaration: begin it with ") +
                   xmlDeclaration);
  setFix(source, finding, 0, 0, xmlDeclaration);
  return true;
}

void hintFinding(Source& source, Finding* finding)
{
  if (finding->kind == FindingKind::Markup && hintStart(source, finding)) return;
  switch (messageForm(finding->messageId()).hinter) {
    case MessageHinter::None: break;
    case MessageHinter::Key: hintUnknownKey(source, finding); break;
    case MessageHinter::Word: hintWord(source, finding); break;
    case MessageHinter::IntegerElement: hintElement(source, finding, integerWanted, true); break;
    case MessageHinter::StringElement: hintElement(source, finding, stringWanted, true); break;
    case MessageHinter::BooleanElement: hintElement(source, finding, booleanWanted, true); break;
    case MessageHinter::BooleanValue: hintElement(source, finding, booleanWanted, false); break;
    case MessageHinter::DataElement: hintElement(source, finding, dataWanted, true); break;
    case MessageHinter::TypedElement: {
      // The alternatives' names ("int64|string").
      std::string types(finding->argumentText(MessageRole::TypeNames));
      bool integer = types.find("int") != std::string::npos;
      bool boolean = hasWord(types, "bool") || hasWord(types, "boolean");
      bool string = hasWord(types, "string");
      hintElement(source, finding, (integer ? integerWanted : 0) | (string && !boolean ? stringWanted : 0) | (boolean ? booleanWanted : 0), false);
      break;
    }
  }
}

} // namespace

void addHints(Report* report, const char* text, size_t size)
{
  Source source(*report, text, size);
  for (Finding& finding : report->findings) hintFinding(source, &finding);
}
