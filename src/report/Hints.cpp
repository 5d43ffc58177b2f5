// Hints: what a finding probably means to write instead. They are worked out
// after the check, from the findings, the schema's description and the text,
// so a check without findings never comes here. A hint is given only when it
// is sure: a key that exists in that dictionary, a section where the key
// exists, a word of the list, an element that would be read.
#include "Hints.h"

#include <ctype.h>
#include <string.h>

#include <algorithm>
#include <unordered_map>

#include "PerThread.h"
#include "SchemaDescription.h"

static unsigned char foldAscii(unsigned char c) { return c >= 'A' && c <= 'Z' ? (unsigned char)(c + 32) : c; }

static std::string folded(const char* text, size_t length)
{
  std::string out(text, length);
  for (char& c : out) c = (char)foldAscii((unsigned char)c);
  return out;
}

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
  return boundedDistance(folded(a.data(), a.size()), folded(b.data(), b.size()), a.size() + b.size());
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
  std::string x = folded(written.data(), written.size());
  std::string y;
  for (const char* candidate : candidates) {
    // What can no longer win or tie is not measured.
    size_t bound = best == NULL ? limit : bestDistance;
    size_t length = strlen(candidate);
    size_t gap = length > written.size() ? length - written.size() : written.size() - length;
    if (gap > bound) continue;
    y = folded(candidate, length);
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
  Source(const char* text, size_t size) : m_text(text), m_size(strnlen(text, size)) {}

  // [begin, end) of line (1-based); false past the end.
  bool lineAt(int32_t line, size_t* begin, size_t* end)
  {
    countLines();
    if (line < 1 || (size_t)line > m_starts.size()) return false;
    *begin = m_starts[(size_t)line - 1];
    *end = (size_t)line < m_starts.size() ? m_starts[(size_t)line] - 1 : m_size;
    return true;
  }

  // The line (1-based) that holds text offset at, and its start.
  int32_t lineOf(size_t at, size_t* begin)
  {
    countLines();
    size_t index = (size_t)(std::upper_bound(m_starts.begin(), m_starts.end(), at) - m_starts.begin()) - 1;
    *begin = m_starts[index];
    return (int32_t)(index + 1);
  }

  const char* m_text;
  size_t m_size;
  // Findings come in the order of the text: a key named on a line is looked
  // for after the one the previous finding on that line named, so that a
  // file written on one long line is not searched from its start each time,
  // and a key written twice on a line is found once for each finding.
  int32_t m_cursorLine = 0;
  size_t m_cursor = 0;

private:
  void countLines()
  {
    if (!m_starts.empty()) return;
    m_starts.push_back(0);
    for (size_t i = 0; i < m_size; ++i)
      if (m_text[i] == '\n') m_starts.push_back(i + 1);
  }

  std::vector<size_t> m_starts;
};

// One element of the text: <name>text</name> or <name/>.
struct Element
{
  std::string name;
  std::string text;
  bool empty = false; // <name/>
  size_t begin = 0, end = 0, textBegin = 0;
};

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The element at text[at] (after white space), its text without markup.
bool readElement(const Source& source, size_t at, Element* element)
{
  const char* t = source.m_text;
  size_t n = source.m_size;
  while (at < n && isSpace(t[at])) ++at;
  if (at >= n || t[at] != '<') return false;
  size_t nameEnd = at + 1;
  while (nameEnd < n && t[nameEnd] != '>' && t[nameEnd] != '/' && t[nameEnd] != '<' && !isSpace(t[nameEnd])) ++nameEnd;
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
  while (before > 0 && isSpace(t[before - 1])) --before;
  std::string key = "<key>" + name + "</key>";
  if (before < key.size() || memcmp(t + before - key.size(), key.data(), key.size()) != 0) return false;
  return readElement(source, before, element) && element->begin >= begin;
}

// The column (1-based, in bytes) of text offset at, and its line's number.
void placeOf(Source& source, size_t at, int32_t* line, int32_t* column)
{
  size_t begin;
  *line = source.lineOf(at, &begin);
  *column = (int32_t)(at - begin + 1);
}

void setFix(Source& source, Finding* finding, size_t at, size_t length, const std::string& replacement)
{
  // A fix stays on one line, so its column and length say it all.
  for (size_t i = at; i < at + length; ++i)
    if (source.m_text[i] == '\n') return;
  int32_t line, column;
  placeOf(source, at, &line, &column);
  finding->setFix(line, column, (int32_t)length, replacement);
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

// The key a finding names: the last of its path, else the one on its line
// (for the messages that name only a line).
std::string keyOf(Source& source, const Finding& finding)
{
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

void hintUnknownKey(Source& source, Finding* finding)
{
  const std::string path(finding->path());
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return;
  std::string key = path.substr(slash + 1);
  const XmlSchemaNode* dict = schemaDictAt(path.substr(0, slash));
  if (dict == NULL || key.empty()) return;
  // The names of a dictionary, listed once: the schema lives as long as the process.
  auto& namesOf = perThread<std::unordered_map<const XmlSchemaNode*, std::vector<const char*>>>();
  std::vector<const char*>& names = namesOf[dict];
  if (names.empty()) {
    for (const XmlSchemaKey& known : dict->m_keys) {
      names.push_back(known.m_name);
      if (known.m_oldName != NULL) names.push_back(known.m_oldName);
    }
  }
  if (const char* near = nearestName(key, names)) {
    finding->setHint(std::string("did you mean '") + near + "'?");
    size_t at = findKeyOnLine(source, finding->line, key);
    if (at != std::string::npos) setFix(source, finding, at, key.size(), near);
    return;
  }
  std::string spelling;
  std::vector<std::string> sections = schemaDictsWithKey(key, &spelling);
  if (sections.empty() || sections.size() > maxSections) return;
  finding->setHint("'" + spelling + "' is a key of " + quotedList(sections));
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
  if (!findValue(source, finding->line, key, &value) || value.name != "string" || value.empty) return;
  const char* near = nearestName(value.text, words);
  if (near == NULL) return;
  finding->setHint(std::string("did you mean \"") + near + "\"?");
  setFix(source, finding, value.textBegin, value.text.size(), near);
}

// What the loader reads as an integer: decimal digits with an optional
// minus sign, or 0x and hex digits.
bool looksLikeInteger(const std::string& text)
{
  size_t i = 0;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    for (i = 2; i < text.size(); ++i)
      if (!isxdigit((unsigned char)text[i])) return false;
    return true;
  }
  if (i < text.size() && text[i] == '-') ++i;
  if (i == text.size()) return false;
  for (; i < text.size(); ++i)
    if (text[i] < '0' || text[i] > '9') return false;
  return true;
}

void suggestElement(Source& source, Finding* finding, const Element& value, const std::string& replacement)
{
  finding->setHint("write " + replacement);
  setFix(source, finding, value.begin, value.end - value.begin, replacement);
}

// A value of the wrong element where another element would be read.
void hintElement(Source& source, Finding* finding, bool integerWanted, bool stringWanted, bool booleanWanted)
{
  std::string key = keyOf(source, *finding);
  Element value;
  if (key.empty() || !findValue(source, finding->line, key, &value)) return;
  bool plainText = value.text.find('&') == std::string::npos;
  // A string that must be a word of a list is no way out unless it is one.
  const XmlSchemaNode* node = finding->path().empty() ? NULL : schemaNodeAt(std::string(finding->path()));
  if (node != NULL && node->m_wordCount > 0 && !node->m_wordsAnywhere) {
    std::string text = value.empty ? value.name : value.text;
    bool listed = false;
    for (size_t i = 0; i < node->m_wordCount; ++i)
      listed |= hintDistance(text, node->m_words[i]) == 0 && text.size() == strlen(node->m_words[i]);
    if (!listed) stringWanted = false;
  }
  if (integerWanted && value.name == "string" && looksLikeInteger(value.text)) {
    suggestElement(source, finding, value, "<integer>" + value.text + "</integer>");
  } else if (stringWanted && (value.name == "true" || value.name == "false") && value.empty) {
    suggestElement(source, finding, value, "<string>" + value.name + "</string>");
  } else if (stringWanted && value.name == "integer" && plainText && !value.text.empty()) {
    suggestElement(source, finding, value, "<string>" + value.text + "</string>");
  } else if (booleanWanted && (value.name == "integer" || value.name == "string") && (value.text == "1" || value.text == "0")) {
    suggestElement(source, finding, value, value.text == "1" ? "<true/>" : "<false/>");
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

void hintFinding(Source& source, Finding* finding)
{
  const std::string_view rule = finding->rule();
  if (rule == "unknown-key") {
    hintUnknownKey(source, finding);
  } else if (rule == "custom-logo-value" || rule == "boolean-or-always" || rule == "integer-detect-or-no" ||
             rule == "integer-min-or-max" || rule == "inject-kexts-value" || rule == "memory-type" ||
             rule == "slot-device-type" || rule == "embedded-theme-type" || rule == "unknown-language") {
    hintWord(source, finding);
  } else if (rule == "expecting-integer-element") {
    hintElement(source, finding, true, false, false);
  } else if (rule == "expecting-string") {
    hintElement(source, finding, false, true, false);
  } else if (rule == "expecting-bool" || rule == "expecting-boolean") {
    hintElement(source, finding, false, false, true);
  } else if (rule == "expecting-type" && finding->text().size() > 10) {
    // "Expecting int64|string for tag ...": the alternatives' names.
    std::string types(finding->text().substr(10, finding->text().find(" for tag '") - 10));
    bool integer = types.find("int") != std::string::npos;
    bool boolean = hasWord(types, "bool") || hasWord(types, "boolean");
    bool string = hasWord(types, "string");
    hintElement(source, finding, integer, string && !boolean, boolean);
  }
}

} // namespace

void addHints(Report* report, const char* text, size_t size)
{
  Source source(text, size);
  for (Finding& finding : report->findings) {
    if (finding.classified()) {
      hintFinding(source, &finding);
      continue;
    }
    // The text format's findings carry no places: they are read on a copy.
    Finding placed;
    placed.severity = finding.severity;
    placed.setText(finding.text());
    classifyFinding(&placed);
    hintFinding(source, &placed);
    finding.takeSuggestion(placed);
  }
}
