// A check as data: what the validator found in one file, in order, with the
// line, column and tag path each finding names. The programs only read input,
// call checkConfig/checkFile and hand the report to a writer.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

enum class Severity : uint8_t { Error, Warning };

// Markup errors are the reader's: they stop the read. Everything else is the
// schema's.
enum class FindingKind : uint8_t { Markup, Schema };

struct Finding
{
  Severity severity;
  FindingKind kind;
  std::string text;   // byte for byte as ordalint prints it after "Error: " / "Warning: "
  int32_t line = 0;   // the line the text names; 0 when it names none
  int32_t column = 0; // 0 when the text names no column
  std::string path;   // the tag path the text names; empty when none
  std::string rule;   // stable id of the message form the text follows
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

struct Report
{
  std::string path; // as given, for display
  Outcome outcome = Outcome::Checked;
  std::string refusal; // for a refusal: the line ordalint writes to stderr, without its '\n'
  std::vector<Finding> findings;

  bool readToEnd() const { return outcome == Outcome::Checked; }
  int exitStatus() const { return outcome == Outcome::Checked ? 0 : 1; }
  bool refused() const { return outcome != Outcome::Checked && outcome != Outcome::Stopped; }
};

// Checks text[0..size) (text[size] must be NUL) exactly as ordalint does.
Report checkConfig(const char* text, size_t size, const char* displayPath);

// Reads the file at path as ordalint does (same limits, same refusals) and checks it.
Report checkFile(const char* path);

struct CheckOptions
{
  // Tunes the process-wide heap for one large file (see readFile): for a
  // process that checks a single file.
  bool growHeapForLargeFiles = false;
  // Leaves the file's tree allocated: deleting millions of objects one by one
  // costs more than a tenth of a large check, which a process that ends right
  // after need not pay. Each call keeps one more tree.
  bool keepTree = false;
  // Reads each finding's rule, kind, line, column and path from its text
  // (without, every finding is of the schema and names no place): only the
  // text format can do without them.
  bool findPlaces = true;
};
Report checkFile(const char* path, const CheckOptions& options);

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

// Fills rule, line, column and path of a finding from its text.
void classifyFinding(Finding* finding);

const char* outcomeName(Outcome outcome);
const char* ordalintVersion();

// Writers: functions of reports alone.
// What ordalint prints on standard output for the file.
void writeText(const Report& report, std::string& out);
// One JSON document: an array of files in the order given.
void writeJson(const Report* reports, size_t count, std::string& out);
// One SARIF 2.1.0 log with one run.
void writeSarif(const Report* reports, size_t count, std::string& out);
// GitHub Actions workflow commands, one per finding or refusal.
void writeGithub(const Report* reports, size_t count, std::string& out);

enum class ReportFormat : uint8_t { Text, Json, Sarif, Github };

// A document written one report at a time, for a program that must not keep
// every report until the end. The text format is writeText per report.
class ReportStream
{
public:
  explicit ReportStream(ReportFormat format) : m_format(format) {}
  void begin(std::string& out);
  void add(const Report& report, std::string& out);
  void end(std::string& out);

private:
  ReportFormat m_format;
  size_t m_count = 0;
  size_t m_results = 0;
  // SARIF lists refusals as notifications after all results.
  std::vector<std::pair<std::string, std::string>> m_refusals;
};
