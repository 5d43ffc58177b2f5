// A check as data: what the validator found in one file, in order, with the
// line, column and tag path each finding names. The programs only read input,
// call checkConfig/checkFile and hand the report to a writer.
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

#include <string>
#include <string_view>
#include <vector>

#include "TextLines.h"
#include "XmlMessages.h"

enum class Severity : uint8_t { Error, Warning };

// A point of the checked text: its 1-based line and column (in bytes, as the
// messages count them) and its 0-based byte offset. Line 0: no point.
struct SourcePoint
{
  int32_t line = 0;
  int32_t column = 0;
  uint32_t offset = 0;
};

// The bytes [start.offset, end.offset) of the checked text, with the line and
// column at both ends; a point (start == end) where the read stopped.
struct SourceRange
{
  SourcePoint start;
  SourcePoint end;
  bool empty() const { return start.line == 0; }
};

// Markup errors are the reader's: they stop the read. Everything else is the
// schema's.
enum class FindingKind : uint8_t { Markup, Schema };

// A report can hold millions of findings, so a finding is small: its text
// in one block of its own (taken over from the parser, not copied), its rule
// an index into the table of forms, its path a span of its text, and the
// parts that only hints fill in a block made when they are.
class Finding
{
public:
  Severity severity = Severity::Error;
  FindingKind kind = FindingKind::Schema;

private:
  // Here, in the padding after kind: a finding takes 40 bytes.
  uint16_t m_rule = noRule;

public:
  int32_t line = 0;   // the line the text names; 0 when it names none
  int32_t column = 0; // 0 when the text names no column

  Finding() = default;
  Finding(const Finding& other);
  Finding(Finding&& other) noexcept;
  Finding& operator=(const Finding& other);
  Finding& operator=(Finding&& other) noexcept;
  ~Finding();

  // Byte for byte as ordalint prints it after "Error: " / "Warning: ".
  std::string_view text() const { return std::string_view(m_text != NULL ? m_text : "", m_textLength); }
  void setText(std::string_view text);
  // Takes text (from malloc, text[length] NUL) as the finding's own.
  void adoptText(char* text, size_t length);
  // Takes a parser's message: its row, its text and its places.
  void adoptMessage(MessageId id, char* text, size_t length, bool hasPlaces);

  // The arguments the text was formatted from, each a span of text() with
  // its role, in the order of the format; none when the check recorded no
  // places (the text format's).
  struct Argument
  {
    MessageRole role;
    std::string_view text;
    long long number; // for a line, a column or a number
  };
  size_t argumentCount() const;
  Argument argument(size_t i) const;
  // The first argument of that role; an empty text when there is none.
  std::string_view argumentText(MessageRole role) const;
  // The byte offsets of the checked text the finding is about (see
  // Report::range); none without places.
  bool places(XmlMessagePlaces* out) const;
  // Moves the places of a finding that has them (one made by hand, in a test).
  bool setPlaces(const XmlMessagePlaces& places);

  // Stable id of the message form the text follows; "" for a text made
  // without a row (by hand).
  std::string_view rule() const;
  bool classified() const { return ruleBits() != noRule; }
  // The form's index in messageRules(); the last ("other") when unclassified.
  size_t ruleIndex() const;
  // The row of the text; MessageId::Other when unclassified.
  MessageId messageId() const { return (MessageId)ruleIndex(); }
  // The tag path the text names; empty when none.
  std::string_view path() const { return text().substr(m_pathBegin, m_pathLength); }

  // What the finding probably means to write instead ("did you mean
  // 'BiosReleaseDate'?"); empty when nothing is sure enough. Only checks
  // asked for hints fill it (CheckOptions::hints).
  const std::string& hint() const;
  // The hint as one edit of the file, when it is one: fixLength bytes at
  // fixLine:fixColumn (1-based, in bytes), which start at byte fixOffset of
  // the checked text, become fix. A fix stays on its line.
  const std::string& fix() const;
  int32_t fixLine() const { return m_suggestion != NULL ? m_suggestion->fixLine : 0; } // 0: no edit
  int32_t fixColumn() const { return m_suggestion != NULL ? m_suggestion->fixColumn : 0; }
  int32_t fixLength() const { return m_suggestion != NULL ? m_suggestion->fixLength : 0; }
  uint32_t fixOffset() const { return m_suggestion != NULL ? m_suggestion->fixOffset : 0; }
  void setHint(std::string hint);
  void setFix(int32_t line, int32_t column, int32_t length, std::string replacement, uint32_t offset);
  // The hint and fix of other, which gives them up.
  void takeSuggestion(Finding& other);

private:
  static constexpr uint16_t noRule = 0x7FFF;
  // The high bit of m_rule: the text's block holds its places after the NUL.
  static constexpr uint16_t placesBit = 0x8000;
  uint16_t ruleBits() const { return m_rule & noRule; }
  const char* placesRecord() const { return (m_rule & placesBit) && m_text != NULL ? m_text + m_textLength + 1 : NULL; }
  void copyBlock(const Finding& other);

  struct Suggestion
  {
    std::string hint;
    std::string fix;
    int32_t fixLine = 0;
    int32_t fixColumn = 0;
    int32_t fixLength = 0;
    uint32_t fixOffset = 0;
  };
  Suggestion& suggestion();

  uint32_t m_textLength = 0;
  uint32_t m_pathBegin = 0;
  uint32_t m_pathLength = 0;
  char* m_text = NULL;
  Suggestion* m_suggestion = NULL;
};

enum class Outcome : uint8_t
{
  Checked,        // read to its end: status 0
  Stopped,        // the read stopped at broken markup: status 1
  CannotStat,     // the front end's own refusals, each with its line on stderr
  TooLarge,
  CannotAllocate,
  CannotOpen,
  CannotRead,
};

class Report
{
public:
  std::string path; // as given, for display
  Outcome outcome = Outcome::Checked;
  std::string refusal; // for a refusal: the line ordalint writes to stderr, without its '\n'
  std::vector<Finding> findings;

  // What was set aside (setAsideFindings): each rule id or key pattern, with
  // the count of findings it dropped.
  struct SetAsideCount
  {
    bool key; // a key pattern, else a rule id
    std::string what;
    size_t dropped;
  };
  std::vector<SetAsideCount> setAside;

  Report() = default;
  Report(const Report& other) : Report(other, 0) {}
  Report(Report&& other) noexcept;
  Report& operator=(const Report& other);
  Report& operator=(Report&& other) noexcept;

  // The checked text's lines, as the reader counts them (a line feed ends
  // one): indexed when there are findings with places, or with the text. A
  // finding keeps byte offsets only.
  const TextLines& lines() const { return m_lines; }
  // The text as checked, kept only when CheckOptions::keepText asks (columns
  // in UTF-16 code units need the lines' bytes).
  const std::string& text() const { return m_text; }
  // Keeps text as the text checked, its lines indexed when asked for.
  void keepText(std::string text);
  // Indexes the lines of the text checked, which the report does not keep.
  void indexLines(std::string_view text);
  // Lets the kept text go; its lines stay indexed.
  void forgetText();

  // The place of a finding: the value's element or text it is about, or the
  // point where the read stopped; empty when it names no place.
  SourceRange range(const Finding& finding) const;
  // The key's text, for a finding about a key; empty otherwise.
  SourceRange keyRange(const Finding& finding) const;
  // Where the formats that point at one place point, and what an editor
  // marks: of the key's text and what the finding is about, the one on the
  // line its text names, the key first; else the key, else the other. With
  // neither, its line from the column it names (else from its start) to its
  // end. Empty when it names no place and no line, or without places.
  SourceRange place(const Finding& finding) const;
  SourcePoint pointAt(uint32_t offset) const;
  // The column of point in UTF-16 code units (1-based), from the kept text; a
  // byte that is not UTF-8 counts as one unit, a point inside a character
  // names its start. The byte column without text.
  int32_t utf16Column(const SourcePoint& point) const;

  bool readToEnd() const { return outcome == Outcome::Checked; }
  int exitStatus() const { return outcome == Outcome::Checked ? 0 : 1; }
  bool refused() const { return outcome != Outcome::Checked && outcome != Outcome::Stopped; }

private:
  Report(const Report& other, int);
  // The lines read m_text when they read a text at all.
  void rebindLines();

  std::string m_text;
  TextLines m_lines;
  bool m_hasLines = false;
};

// Checks text[0..size) (text[size] must be NUL) exactly as ordalint does.
Report checkConfig(const char* text, size_t size, const char* displayPath);

// Reads the file at path as ordalint does (same limits, same refusals) and checks it.
Report checkFile(const char* path);

// Work on a report while the text it checked is still at hand, for a layer
// above the report: the hints and fixes of the findings, what is set aside.
class CheckPass
{
public:
  virtual void run(Report* report, std::string_view text) = 0;

protected:
  ~CheckPass() = default;
};

struct CheckOptions
{
  // Tunes the process-wide heap for one large file (see readFile): for a
  // process that checks a single file.
  bool growHeapForLargeFiles = false;
  // Leaves the file's tree allocated: deleting millions of objects one by one
  // costs more than a tenth of a large check, which a process that ends right
  // after need not pay. A later call that keeps its tree frees this one.
  bool keepTree = false;
  // Records each finding's arguments and places, and its line, column and
  // path (without, a finding names no place): only the text format can do
  // without them. A pass needs them and has them.
  bool findPlaces = true;
  // Keeps the checked text in the report (Report::text).
  bool keepText = false;
  // Run once the findings are made, with the text as the reader took it (not
  // for a file refused before it was read).
  CheckPass* pass = NULL;
};
Report checkFile(const char* path, const CheckOptions& options);
// Reads stream to its end with the same limit and refusals, and checks it as
// the file displayPath (standard input, for instance).
Report checkStream(FILE* stream, const char* displayPath, const CheckOptions& options);
Report checkConfig(const char* text, size_t size, const char* displayPath, const CheckOptions& options);

// The message forms the program can print: one rule each.
struct MessageRule
{
  const char* id;
  const char* format; // the printf format of the message, as in the code that adds it
  FindingKind kind;
  Severity severity;
};
const MessageRule* messageRules(size_t* count);
// A short description of a form, its conversions named ('PATH:LINE', N, ...).
std::string ruleDescription(const MessageRule& rule);

const char* outcomeName(Outcome outcome);
const char* ordalintVersion();

// Writers: functions of reports alone.
// What ordalint prints on standard output for the file.
void writeText(const Report& report, std::string& out);
// The same in pieces, for a writer that must not hold it all: appends the
// lines of the findings from *next on until out holds at least bytes, and
// moves *next past them. True once the text is complete.
bool writeTextPiece(const Report& report, size_t* next, size_t bytes, std::string& out);
// ordalint-each's text: every line ordalint writes on standard output for the
// file behind "PATH: ", and a finding's hint as a line "  hint: HINT" after
// its lines. In pieces, as writeTextPiece.
bool writeEachTextPiece(const Report& report, size_t* next, size_t bytes, std::string& out);
// For a refusal, its line as ordalint-each writes it on standard error.
void writeEachRefusal(const Report& report, std::string& err);
// One JSON document: an array of files in the order given.
void writeJson(const Report* reports, size_t count, std::string& out);
// One SARIF 2.1.0 log with one run.
void writeSarif(const Report* reports, size_t count, std::string& out);
// A JSON string of the bytes, as the JSON writer writes them.
void writeJsonString(std::string_view text, std::string& out);
// GitHub Actions workflow commands, one per finding or refusal.
void writeGithub(const Report* reports, size_t count, std::string& out);
// The compilers' lines, "PATH:LINE:COLUMN: error|warning: TEXT [rule]", one per
// finding; "PATH: error: TEXT" for a refusal.
void writeGnu(const Report* reports, size_t count, std::string& out);

enum class ReportFormat : uint8_t { Text, Json, Sarif, Github, Gnu };

// A document written one report at a time, for a program that must not keep
// every report until the end. The text format is writeEachTextPiece's,
// without refusals (see writeEachRefusal).
class ReportStream
{
public:
  explicit ReportStream(ReportFormat format) : m_format(format) {}
  void begin(std::string& out);
  void add(const Report& report, std::string& out);
  // The same, handing out to flush (which writes it; out is then cleared)
  // between two findings whenever it holds bytes or more: a file of a million
  // findings is then never held whole as text. The text format is made whole.
  void add(const Report& report, std::string& out, size_t bytes, void (*flush)(std::string& out, void* context),
           void* context);
  void end(std::string& out);

private:
  ReportFormat m_format;
  size_t m_count = 0;
  size_t m_results = 0;
  // SARIF lists refusals as notifications after all results.
  std::vector<std::pair<std::string, std::string>> m_refusals;
};
