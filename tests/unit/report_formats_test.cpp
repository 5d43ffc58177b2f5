// Keys and values that look like parts of the messages, run through every
// format: what each format says of a finding (severity, rule, text, path,
// line, column, places) must be what the check recorded, read back from the
// output rather than compared with hand-copied numbers.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <utility>
#include <vector>

#include "AssistedCheck.h"
#include "Report.h"
#include "Writers.h"

namespace {

// A JSON value, enough to read the writers' documents back. Strings are
// bytes: an escape \udcXX (a byte that is not UTF-8) becomes the byte XX.
struct Json
{
  // A value starts as Null, so the reader leaves a JSON null as it is, and a default Json reads as
  // type Null with number 0 and an empty string.
  enum Type { Null, Bool, Number, String, Array, Object } type = Null;
  double number = 0;
  std::string string;
  std::vector<Json> items;
  // Members stay in document order and a repeated key is stored twice; get() then finds the first
  // of them.
  std::vector<std::pair<std::string, Json>> members;

  // Returns NULL for an absent member, which operator[] cannot tell from an empty one. The pointer
  // goes into this object's own vector, so it lasts only as long as the object stays unchanged.
  const Json* get(const std::string& key) const
  {
    for (const auto& member : members)
      if (member.first == key) return &member.second;
    return NULL;
  }
  // Lookups can be chained through absent members: a miss gives a shared empty value, whose string
  // is "" and whose integer() is 0. A test that must tell absence from zero uses get() instead.
  const Json& operator[](const std::string& key) const
  {
    static const Json none;
    const Json* value = get(key);
    return value != NULL ? *value : none;
  }
  long long integer() const { return (long long)number; }
};

// A recursive descent reader: parse() calls itself for nested values, text() reads strings, and
// take() consumes punctuation. An error clears m_ok, which is not set again, so callers need only
// look at it once at the end.
class JsonReader
{
public:
  // Keeps pointers into the caller's text, not a copy, so the string must outlive the reader and
  // stay unmodified until read() returns.
  explicit JsonReader(const std::string& text) : m_p(text.c_str()), m_end(text.c_str() + text.size()) {}
  bool read(Json* value)
  {
    *value = parse();
    // Spaces and line feeds after the value are allowed; anything else left over makes the
    // document fail.
    space();
    return m_ok && m_p == m_end;
  }

private:
  const char* m_p;
  const char* m_end;
  bool m_ok = true;

  void space()
  {
    while (m_p < m_end && (*m_p == ' ' || *m_p == '\n' || *m_p == '\r' || *m_p == '\t')) ++m_p;
  }
  // Skips white space first, then consumes the character only if it matches. On a mismatch the
  // white space stays skipped but m_ok is untouched, so callers can use it to probe for an
  // optional comma or an empty container.
  bool take(char c)
  {
    space();
    if (m_p < m_end && *m_p == c) return ++m_p, true;
    return false;
  }
  unsigned hex4()
  {
    // An escape cut short by the end of the text fails the whole read; the 0 returned is only a
    // placeholder.
    if (m_end - m_p < 4) return m_ok = false, 0;
    unsigned value = (unsigned)strtoul(std::string(m_p, 4).c_str(), NULL, 16);
    m_p += 4;
    return value;
  }
  // Appends a code point as one to four bytes, six bits in each byte after the first. For U+20AC:
  // 0xE0 | 2 = E2, 0x80 | 2 = 82, 0x80 | 0x2C = AC.
  static void utf8(unsigned c, std::string& out)
  {
    if (c < 0x80) {
      out += (char)c;
    } else if (c < 0x800) {
      out += (char)(0xC0 | (c >> 6));
      out += (char)(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += (char)(0xE0 | (c >> 12));
      out += (char)(0x80 | ((c >> 6) & 0x3F));
      out += (char)(0x80 | (c & 0x3F));
    } else {
      out += (char)(0xF0 | (c >> 18));
      out += (char)(0x80 | ((c >> 12) & 0x3F));
      out += (char)(0x80 | ((c >> 6) & 0x3F));
      out += (char)(0x80 | (c & 0x3F));
    }
  }
  std::string text()
  {
    std::string out;
    if (!take('"')) return m_ok = false, out;
    // An escaped quote is consumed inside the loop body, so a quote seen here is the closing one.
    while (m_p < m_end && *m_p != '"') {
      char c = *m_p++;
      if (c != '\\') {
        out += c;
        continue;
      }
      // A backslash as the last character leaves the loop, and the missing closing quote then
      // fails the read.
      if (m_p >= m_end) break;
      char e = *m_p++;
      switch (e) {
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'u': {
          unsigned u = hex4();
          if (u >= 0xDC80 && u <= 0xDCFF) {
            out += (char)(u - 0xDC00);
          } else if (u >= 0xD800 && u < 0xDC00 && m_end - m_p >= 6 && m_p[0] == '\\' && m_p[1] == 'u') {
            m_p += 2;
            unsigned low = hex4();
            utf8(0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00), out);
          } else {
            utf8(u, out);
          }
          break;
        }
        // Quote, backslash and slash stand for themselves after a backslash.
        default: out += e;
      }
    }
    if (!take('"')) m_ok = false;
    return out;
  }
  // Reads one value of whatever type its first character announces. On an error it returns what it
  // had so far, so the result means something only if read() returned true.
  Json parse()
  {
    Json value;
    space();
    if (m_p >= m_end) return m_ok = false, value;
    if (*m_p == '{') {
      ++m_p;
      value.type = Json::Object;
      // The empty object is settled before the loop, which demands a key on each round and so also
      // rejects a comma before the closing brace.
      if (take('}')) return value;
      do {
        std::string key = text();
        if (!take(':')) return m_ok = false, value;
        // The value is parsed while the member is being added; m_ok is checked straight after, so
        // a bad value ends the loop instead of looking for another comma.
        value.members.emplace_back(key, parse());
      } while (m_ok && take(','));
      if (!take('}')) m_ok = false;
    } else if (*m_p == '[') {
      ++m_p;
      value.type = Json::Array;
      if (take(']')) return value;
      do value.items.push_back(parse());
      while (m_ok && take(','));
      if (!take(']')) m_ok = false;
    } else if (*m_p == '"') {
      value.type = Json::String;
      value.string = text();
    } else if (strncmp(m_p, "true", 4) == 0 || strncmp(m_p, "false", 5) == 0) {
      value.type = Json::Bool;
      // A Bool keeps its value in number, 1 for true and 0 for false. It is taken before m_p moves
      // past the word.
      value.number = *m_p == 't';
      m_p += *m_p == 't' ? 4 : 5;
    } else if (strncmp(m_p, "null", 4) == 0) {
      m_p += 4;
    } else {
      char* after;
      value.type = Json::Number;
      value.number = strtod(m_p, &after);
      // strtod that consumed nothing means the character starts no known value, so stray text ends
      // up here and fails.
      if (after == m_p) m_ok = false;
      m_p = after;
    }
    return value;
  }
};

std::vector<std::string> linesOf(const std::string& text)
{
  // Only text closed by a line feed counts as a line: "a\nb" gives just "a". The line counts in
  // the tests therefore also demand a feed after the last finding.
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t feed; (feed = text.find('\n', start)) != std::string::npos; start = feed + 1)
    lines.push_back(text.substr(start, feed - start));
  return lines;
}

std::string withoutFinalFeeds(std::string_view text)
{
  while (!text.empty() && text.back() == '\n') text.remove_suffix(1);
  return std::string(text);
}

// The message of the one-line formats: the text, then its hint as a sentence.
std::string messageWithHint(const Finding& f)
{
  std::string message = withoutFinalFeeds(f.text());
  if (f.hint().empty()) return message;
  // The early return above guarantees a character here, which sentence[0] and back() need.
  std::string sentence = f.hint();
  if (sentence[0] >= 'a' && sentence[0] <= 'z') sentence[0] = (char)(sentence[0] - 'a' + 'A');
  char last = sentence.back();
  // A closing mark is added only where there is none: "did you mean x" becomes "Did you mean x."
  // while "did you mean x?" gets just its capital.
  if (last != '.' && last != '?' && last != '!') sentence += '.';
  return message + " " + sentence;
}

// Of the key's text and what the finding is about, the one on the line its
// text names, the key first.
SourceRange placeOf(const Report& report, const Finding& finding)
{
  SourceRange key = report.keyRange(finding);
  SourceRange range = report.range(finding);
  // A finding with no line (0 or less) accepts whichever range is not empty, still trying the key
  // first.
  if (!key.empty() && (finding.line <= 0 || key.start.line == finding.line)) return key;
  if (!range.empty() && (finding.line <= 0 || range.start.line == finding.line)) return range;
  // Neither range is on the named line: fall back to the key, then to the range. The result is
  // empty only if both are, which callers have to check.
  return key.empty() ? range : key;
}

// The column of a point in UTF-16 code units, counted here from the kept
// text; the byte column where the report has no text. A point inside a
// character names its start.
long long utf16ColumnOf(const Report& report, const SourcePoint& point)
{
  const std::string& text = report.text();
  if (text.empty() || point.line <= 0) return point.column;
  size_t start = point.offset;
  while (start > 0 && text[start - 1] != '\n') --start;
  // Columns count from 1, so a point at the start of its line gives 1 without entering the loop.
  long long units = 1;
  for (size_t i = start; i < point.offset;) {
    unsigned char c = (unsigned char)text[i];
    // The length promised by the lead byte. Bytes that cannot lead a UTF-8 character, such as 0x80
    // or 0xFF, count as one unit by themselves.
    size_t length = c < 0x80 ? 1 : c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xC2 && c <= 0xDF ? 2 : 1;
    // A missing or wrong continuation byte reduces the length to 1, which also ends this loop; the
    // bytes after it are then judged afresh.
    for (size_t k = 1; k < length; ++k)
      if (i + k >= text.size() || ((unsigned char)text[i + k] & 0xC0) != 0x80) length = 1;
    // The point lies inside this character, so counting stops at its start.
    if (i + length > point.offset) break;
    // Four UTF-8 bytes are a surrogate pair in UTF-16. After one emoji at the start of a line the
    // byte column is 5 but the result here is 3; after an "ö" they are 3 and 2.
    units += length == 4 ? 2 : 1;
    i += length;
  }
  return units;
}

// The columns compared here are the report's byte columns, unlike the SARIF checks, which convert
// to UTF-16 units.
void expectPoint(const Json& json, const SourcePoint& point, const std::string& what)
{
  EXPECT_EQ(json["line"].integer(), point.line) << what;
  EXPECT_EQ(json["column"].integer(), point.column) << what;
  EXPECT_EQ(json["offset"].integer(), (long long)point.offset) << what;
}

void expectRange(const Json* json, const SourceRange& range, const std::string& what)
{
  // An empty range must be left out of the JSON altogether, which is why callers pass the result
  // of get() and not of operator[].
  if (range.empty()) {
    EXPECT_TRUE(json == NULL) << what;
    return;
  }
  // ASSERT leaves only this helper, protecting the dereferences below; the calling test goes on
  // with its next check.
  ASSERT_TRUE(json != NULL) << what;
  expectPoint((*json)["start"], range.start, what + " start");
  expectPoint((*json)["end"], range.end, what + " end");
}

std::string unescapeGithub(const std::string& text)
{
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // Decoded in a single pass, so text that looked like an escape from the start survives:
    // "%250A" becomes "%0A", not a line feed. A percent sign without two characters after it is
    // kept.
    if (text[i] == '%' && i + 2 < text.size()) {
      out += (char)strtol(text.substr(i + 1, 2).c_str(), NULL, 16);
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// "\n", "\r" and "\\" of a gnu line.
std::string unescapeGnu(const std::string& text)
{
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size()) {
      // Taking the escaped character together with its backslash keeps pairs apart: two
      // backslashes and an n give one backslash and an n, not a line feed.
      char e = text[++i];
      out += e == 'n' ? '\n' : e == 'r' ? '\r' : e;
    } else {
      out += text[i];
    }
  }
  return out;
}

// One document to check: checked() puts body between head and tail, and name labels the failures
// of that case.
struct Case
{
  const char* name;
  std::string body; // the root dictionary's entries
  // The tag path the first finding's text names, where only the check can
  // tell where it ends (see PathsAsTheCheckRecordsThem); NULL otherwise.
  const char* sourcePath;
};

const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
const std::string tail = "</dict>\n</plist>\n";

// Each case must produce at least one finding, or the tests stop there. The literal is split after
// \x9f because the letter e that follows would otherwise be read as another hex digit.
const Case cases[] = {
  { "a line feed and a form's own line", "<key>Foo\nError: x</key>\n<true/>\n", NULL },
  { "carriage returns", "<key>A\rB\r\n</key><true/>\n", NULL },
  { "quotes and a backslash", "<key>q\"u'o\\te</key><true/>\n", NULL },
  { "a form's words in a key", "<key>x at line 3 col 4 for tag 'y</key><true/>\n", NULL },
  { "Error: as a key", "<key>Error: </key><false/>\n", NULL },
  { "a place inside a key", "<key>a:12'b</key><true/>\n<key>c:12'</key><true/>\n", NULL },
  { "bytes that are not UTF-8", "<key>K\xff\xfe\xc3(</key><true/>\n", NULL },
  { "UTF-8 before the place", "<key>Gr\xc3\xb6\xc3\x9f" "e</key><true/>  <key>\xf0\x9f\x98\x80</key><true/>\n", NULL },
  { "a value with the form's words",
    "<key>GUI</key><dict><key>Language</key><string>x at line 99\nWarning: q\xff</string></dict>\n", NULL },
  { "a value out of range and a wrong type",
    "<key>ACPI</key><dict><key>ResetValue</key><integer>300</integer></dict>\n"
    "<key>Boot</key><dict><key>Timeout</key><string>5</string><key>DefaultVolume</key><integer>1</integer></dict>\n",
    NULL },
  { "a near key, with its hint", "<key>SMBIOS</key><dict><key>BiosRelaseDate</key><string>x</string></dict>\n", NULL },
  { "broken markup after findings", "<key>Error: x</key><true/>\n<key>B</key><x/><\n", NULL },
  { "a form's words under a device",
    "<key>Devices</key>\n<dict>\n<key>Properties</key>\n<dict>\n<key>PciRoot(0x0)</key>\n<dict>\n"
    "<key>a for tag 'b</key>\n<true/>\n</dict>\n</dict>\n</dict>\n",
    "/Devices/Properties/a for tag 'b" },
};

// Builds the document in the caller's string, so the text is still at hand next to the report made
// from it.
Report checked(const Case& c, std::string* text)
{
  *text = head + c.body + tail;
  CheckOptions options;
  // Without the kept text utf16ColumnOf would fall back to byte columns, and the SARIF comparisons
  // need UTF-16 units.
  options.keepText = true;
  Assistance hints;
  hints.hints = true;
  return checkConfig(text->data(), text->size(), "t.plist", options, hints);
}

// Each case is checked once, and the one report goes through the writers in turn. A failed EXPECT
// lets the comparison go on, but a failed ASSERT in this body ends the test, including the cases
// still to come.
TEST(TreacherousKeys, EveryFormatSaysWhatTheCheckRecorded)
{
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text;
    Report report = checked(c, &text);
    ASSERT_FALSE(report.findings.empty());
    const std::vector<Finding>& findings = report.findings;

    // JSON: every member as recorded.
    std::string out;
    writeJson(&report, 1, out);
    Json doc;
    ASSERT_TRUE(JsonReader(out).read(&doc)) << out;
    ASSERT_EQ(doc.items.size(), 1u);
    const Json& file = doc.items[0];
    EXPECT_EQ(file["path"].string, "t.plist");
    EXPECT_EQ(file["outcome"].string, outcomeName(report.outcome));
    // The counts must agree before the loop indexes both lists with the same i.
    ASSERT_EQ(file["findings"].items.size(), findings.size());
    for (size_t i = 0; i < findings.size(); ++i) {
      const Finding& f = findings[i];
      const Json& j = file["findings"].items[i];
      std::string what = "json finding " + std::to_string(i);
      EXPECT_EQ(j["severity"].string, f.severity == Severity::Error ? "error" : "warning") << what;
      EXPECT_EQ(j["kind"].string, f.kind == FindingKind::Markup ? "markup" : "schema") << what;
      EXPECT_EQ(j["rule"].string, f.rule()) << what;
      // JSON keeps the text whole, final line feeds included; the other formats are compared
      // through withoutFinalFeeds.
      EXPECT_EQ(j["text"].string, f.text()) << what;
      EXPECT_EQ(j["line"].integer(), f.line) << what;
      // An absent column counts as 0, so leaving it out passes only where the finding recorded
      // none.
      EXPECT_EQ(j.get("column") != NULL ? j["column"].integer() : 0, f.column) << what;
      EXPECT_EQ(j["path"].string, f.path()) << what;
      EXPECT_EQ(j["hint"].string, f.hint()) << what;
      expectRange(j.get("range"), report.range(f), what + " range");
      expectRange(j.get("keyRange"), report.keyRange(f), what + " keyRange");
    }

    // SARIF: one result per finding, columns in UTF-16 code units.
    out.clear();
    writeSarif(&report, 1, out);
    Json log;
    ASSERT_TRUE(JsonReader(out).read(&log)) << out;
    const Json& run = log["runs"].items[0];
    EXPECT_EQ(run["columnKind"].string, "utf16CodeUnits");
    ASSERT_EQ(run["results"].items.size(), findings.size());
    for (size_t i = 0; i < findings.size(); ++i) {
      const Finding& f = findings[i];
      const Json& r = run["results"].items[i];
      std::string what = "sarif result " + std::to_string(i);
      EXPECT_EQ(r["level"].string, f.severity == Severity::Error ? "error" : "warning") << what;
      EXPECT_EQ(r["ruleId"].string, f.rule()) << what;
      std::string message = withoutFinalFeeds(f.text());
      // Only the beginning is compared, so the message may carry more after the finding's text,
      // such as its hint.
      EXPECT_EQ(r["message"]["text"].string.compare(0, message.size(), message), 0) << what;
      const Json& region = r["locations"].items[0]["physicalLocation"]["region"];
      SourceRange place = placeOf(report, f);
      ASSERT_FALSE(place.empty()) << what;
      // The place worked out by placeOf() in this test is held against the report's own choice
      // before the region is compared with it.
      SourceRange reported = report.place(f);
      EXPECT_EQ(reported.start.offset, place.start.offset) << what;
      EXPECT_EQ(reported.end.offset, place.end.offset) << what;
      EXPECT_EQ(region["startLine"].integer(), place.start.line) << what;
      EXPECT_EQ(region["startColumn"].integer(), utf16ColumnOf(report, place.start)) << what;
      EXPECT_EQ(region["endLine"].integer(), place.end.line) << what;
      EXPECT_EQ(region["endColumn"].integer(), utf16ColumnOf(report, place.end)) << what;
      if (f.fix() != NULL) {
        const Json& deleted =
          r["fixes"].items[0]["artifactChanges"].items[0]["replacements"].items[0]["deletedRegion"];
        // The edit holds offsets into the text, which pointAt() turns into lines and columns; only
        // the first edit of a fix is compared.
        SourcePoint from = report.pointAt(f.fix()->edits[0].begin), to = report.pointAt(f.fix()->edits[0].end);
        EXPECT_EQ(deleted["startLine"].integer(), from.line) << what;
        EXPECT_EQ(deleted["startColumn"].integer(), utf16ColumnOf(report, from)) << what;
        EXPECT_EQ(deleted["endColumn"].integer(), utf16ColumnOf(report, to)) << what;
      }
    }

    // GitHub: one command a line, its properties and message unescaped.
    out.clear();
    writeGithub(&report, 1, out);
    std::vector<std::string> lines = linesOf(out);
    // A line feed from a key that reached the output unescaped would split a command in two and
    // make this count too high.
    ASSERT_EQ(lines.size(), findings.size()) << out;
    for (size_t i = 0; i < findings.size(); ++i) {
      const Finding& f = findings[i];
      std::string what = "github command " + std::to_string(i) + ": " + lines[i];
      // Within this loop the name hides the document head declared above.
      std::string head = f.severity == Severity::Error ? "::error " : "::warning ";
      ASSERT_EQ(lines[i].compare(0, head.size(), head), 0) << what;
      // The first double colon after the command's name ends the properties, and the message
      // starts two characters further on.
      size_t end = lines[i].find("::", head.size());
      ASSERT_NE(end, std::string::npos) << what;
      std::vector<std::pair<std::string, std::string>> properties;
      std::string list = lines[i].substr(head.size(), end - head.size());
      // The last property ends at the list's end, and at then steps past it to stop the loop. For
      // "line=4,col=6", 12 characters long, at goes 0, 7, 13.
      for (size_t at = 0; at <= list.size();) {
        size_t comma = list.find(',', at);
        if (comma == std::string::npos) comma = list.size();
        std::string property = list.substr(at, comma - at);
        size_t equals = property.find('=');
        // Values are unescaped only after splitting, so an escaped comma inside one cannot be
        // taken for a separator. The split is at the first equals sign, so a value may contain
        // others.
        properties.emplace_back(property.substr(0, equals), unescapeGithub(property.substr(equals + 1)));
        at = comma + 1;
      }
      // An absent property reads as "", which is how the checks below express that a property must
      // be left out.
      auto value = [&](const char* key) {
        for (const auto& p : properties)
          if (p.first == key) return p.second;
        return std::string();
      };
      SourceRange place = placeOf(report, f);
      EXPECT_EQ(value("file"), "t.plist") << what;
      EXPECT_EQ(value("line"), std::to_string(place.start.line)) << what;
      EXPECT_EQ(value("endLine"), std::to_string(place.end.line)) << what;
      // Columns are expected only where the place starts and ends on one line; otherwise both must
      // be missing.
      bool oneLine = place.start.line == place.end.line;
      EXPECT_EQ(value("col"), oneLine ? std::to_string(place.start.column) : "") << what;
      EXPECT_EQ(value("endColumn"), oneLine ? std::to_string(place.end.column) : "") << what;
      EXPECT_EQ(value("title"), "ordalint") << what;
      EXPECT_EQ(unescapeGithub(lines[i].substr(end + 2)), messageWithHint(f)) << what;
    }

    // gnu: PATH:LINE:COLUMN: SEVERITY: TEXT [RULE], one line per finding.
    out.clear();
    writeGnu(&report, 1, out);
    lines = linesOf(out);
    ASSERT_EQ(lines.size(), findings.size()) << out;
    for (size_t i = 0; i < findings.size(); ++i) {
      const Finding& f = findings[i];
      std::string what = "gnu line " + std::to_string(i) + ": " + lines[i];
      const std::string& line = lines[i];
      // The 8 is the length of "t.plist:", so the line number starts right after it.
      ASSERT_EQ(line.compare(0, 8, "t.plist:"), 0) << what;
      char* after;
      long number = strtol(line.c_str() + 8, &after, 10);
      ASSERT_EQ(*after, ':') << what;
      // Goes on after the colon where the line number stopped, and leaves after at the colon
      // before the severity.
      long column = strtol(after + 1, &after, 10);
      SourceRange place = placeOf(report, f);
      // The recorded column wins; without one, the start of the place serves if it is on the
      // finding's line, and column 1 if not.
      long wantColumn = f.column > 0                                           ? f.column
                        : !place.empty() && place.start.line == f.line ? place.start.column
                                                                               : 1;
      EXPECT_EQ(number, f.line) << what;
      EXPECT_EQ(column, wantColumn) << what;
      std::string rest = after;
      std::string severity = f.severity == Severity::Error ? ": error: " : ": warning: ";
      ASSERT_EQ(rest.compare(0, severity.size(), severity), 0) << what;
      std::string rule = " [" + std::string(f.rule()) + "]";
      // Requires at least one character of text between severity and rule, and keeps the unsigned
      // subtractions below from wrapping round.
      ASSERT_GT(rest.size(), severity.size() + rule.size()) << what;
      // The rule is looked for at the end of the line, because the text before it may contain
      // brackets of its own.
      EXPECT_EQ(rest.substr(rest.size() - rule.size()), rule) << what;
      EXPECT_EQ(unescapeGnu(rest.substr(severity.size(), rest.size() - severity.size() - rule.size())),
                messageWithHint(f))
        << what;
    }

    // ordalint-each's text: without "PATH: ", ordalint's own text; the lines
    // without it are the hints, in order.
    out.clear();
    size_t next = 0;
    // The writer hands out its text in pieces, with next carrying the position from call to call.
    // The piece is appended before done is tested, so the one that comes with the final true is
    // not lost.
    for (bool done = false; !done;) {
      std::string piece;
      done = writeEachTextPiece(report, &next, 100, piece);
      out += piece;
    }
    std::string own, hints, wantHints;
    for (const std::string& line : linesOf(out)) {
      // Sorts the lines by their nine-character prefix and puts back the line feed that linesOf()
      // removed, so that own can equal the plain text byte for byte.
      if (line.compare(0, 9, "t.plist: ") == 0) own += line.substr(9) + "\n";
      else hints += line + "\n";
    }
    for (const Finding& f : findings)
      if (!f.hint().empty()) wantHints += "  hint: " + f.hint() + "\n";
    std::string plain;
    writeText(report, plain);
    EXPECT_EQ(own, plain);
    EXPECT_EQ(hints, wantHints);
  }
}

// The paths that only the check can give: the text names them, but where
// such a path ends cannot be read back from it. Enabled once the findings
// carry the paths their checks recorded.
TEST(TreacherousKeys, PathsAsTheCheckRecordsThem)
{
  for (const Case& c : cases) {
    if (c.sourcePath == NULL) continue;
    SCOPED_TRACE(c.name);
    std::string text;
    Report report = checked(c, &text);
    ASSERT_FALSE(report.findings.empty());
    // Only the first finding is compared, the one sourcePath describes; the JSON below must then
    // carry the same path.
    EXPECT_EQ(report.findings[0].path(), std::string(c.sourcePath));
    std::string out;
    writeJson(&report, 1, out);
    Json doc;
    ASSERT_TRUE(JsonReader(out).read(&doc));
    EXPECT_EQ(doc.items[0]["findings"].items[0]["path"].string, c.sourcePath);
  }
}

// Where the read stops inside a character (a byte of it is what the reader
// could not take), SARIF names the character's start in UTF-16 units, not a
// point between the halves of a surrogate pair; JSON keeps its byte column.
TEST(StopsInsideCharacters, SarifNamesTheCharactersStart)
{
  // These local cases hide the table above. In both, "<" is column 1 and the character starts at
  // column 2, so a stop after its first byte is byte column 3, while the UTF-16 column goes back
  // to 2.
  struct
  {
    const char* character;
    long long byteColumn, unitColumn;
  } cases[] = {
    { "\xf0\x9f\x98\x80", 3, 2 }, // U+1F600: two units
    { "\xe2\x82\xac", 3, 2 },      // the euro sign: one
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.character);
    // The character stands right after "<", where a tag name would begin, so the reader stops
    // inside it.
    std::string text = std::string(head) + "<" + c.character + "/dict>\n" + tail;
    CheckOptions options;
    options.keepText = true;
    Report report = checkConfig(text.data(), text.size(), "t.plist", options);
    // Checked before findings[0] is used: the read must have stopped, not merely given findings
    // about the contents.
    ASSERT_EQ(report.outcome, Outcome::Stopped);
    const Finding& stop = report.findings[0];
    SourceRange place = report.place(stop);
    // The stop is after the character's first byte.
    ASSERT_EQ(text.compare(place.start.offset - 2, 2, std::string("<") + c.character[0]), 0);
    EXPECT_EQ(place.start.column, c.byteColumn);
    std::string sarif;
    writeSarif(&report, 1, sarif);
    Json log;
    ASSERT_TRUE(JsonReader(sarif).read(&log));
    const Json& region = log["runs"].items[0]["results"].items[0]["locations"].items[0]["physicalLocation"]["region"];
    EXPECT_EQ(region["startColumn"].integer(), c.unitColumn);
    // Start and end name the same column, so the region is a point at the character's start.
    EXPECT_EQ(region["endColumn"].integer(), c.unitColumn);
  }
}

} // namespace
