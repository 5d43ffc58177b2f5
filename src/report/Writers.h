// The writers: functions of reports alone. Each format is a class of its
// own, named by a row of the format table; ReportStream writes a document
// of any of them one report at a time.
#pragma once

#include <stddef.h>

#include <memory>
#include <string>
#include <string_view>

#include "Report.h"

// What ordalint prints on standard output for the file.
void writeText(const Report& report, std::string& out);
// The same in pieces, for a writer that must not hold it all: appends the
// lines of the findings from *next on until out holds at least bytes, and
// moves *next past them. True once the text is complete.
bool writeTextPiece(const Report& report, size_t* next, size_t bytes, std::string& out);
// ordalint-each's text: every line ordalint writes on standard output for the
// file behind "PATH: ", and a finding's hint as a line "  hint: HINT" after
// its lines; the report's notes, a note that explains a finding as a line
// "  note: TEXT" after it, any other as a line "PATH: Note: TEXT" of its own.
// In pieces, as writeTextPiece.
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

// Where a writer may hand its text on between findings (see ReportStream).
struct Sink
{
  size_t bytes = 0;
  void (*flush)(std::string& out, void* context) = NULL;
  void* context = NULL;
  void between(std::string& out) const
  {
    if (flush != NULL && out.size() >= bytes) {
      flush(out, context);
      out.clear();
    }
  }
};

// What a document holds besides the findings.
struct WriteOptions
{
  // Each report's notes (Report::notes), among its findings as the text
  // format writes them (see noteCursor); the SARIF log's rules then list
  // the notes' rules too. Without it every format is what it always was.
  bool notes = false;
};

// A format: the text before the reports, each report's, and the text after.
class FormatWriter
{
public:
  virtual ~FormatWriter() = default;
  void setOptions(const WriteOptions& options) { m_options = options; }
  virtual void begin(std::string& out) { (void)out; }
  virtual void add(const Report& report, const Sink& sink, std::string& out) = 0;
  virtual void end(std::string& out) { (void)out; }

protected:
  WriteOptions m_options;
};

// The notes in the order the formats write them among the findings: those
// of slot -1 before the first finding, those of slot i right after finding
// i's lines. Made at the finding a writer starts from.
class NoteCursor
{
public:
  NoteCursor(const Report& report, size_t firstFinding);
  // The next note to write before finding i (none: NULL), i == the count of
  // findings at the end.
  const Note* before(size_t i);

private:
  const std::vector<Note>& m_notes;
  size_t m_next;
};

// A row of the format table: ordalint-each --format NAME.
struct ReportFormat
{
  const char* name;
  FormatWriter* (*make)();
  // The findings' places (lines, columns, paths): all but ordalint's text need them.
  bool needsPlaces;
  // The checked text itself (SARIF's columns in UTF-16 code units).
  bool needsText;
  // A file's part is made where the file is checked, and the program
  // keeps no report: ordalint-each's text.
  bool madeWhereChecked;
};
// The row named name; NULL when there is none.
const ReportFormat* reportFormat(std::string_view name);
// The table, the text format first.
const ReportFormat* reportFormats(size_t* count);

// A document written one report at a time, for a program that must not keep
// every report until the end. The text format is writeEachTextPiece's,
// without refusals (see writeEachRefusal).
class ReportStream
{
public:
  explicit ReportStream(const ReportFormat& format, const WriteOptions& options = WriteOptions())
    : m_writer(format.make())
  {
    m_writer->setOptions(options);
  }
  void begin(std::string& out) { m_writer->begin(out); }
  void add(const Report& report, std::string& out) { add(report, out, 0, NULL, NULL); }
  // The same, handing out to flush (which writes it; out is then cleared)
  // between two findings whenever it holds bytes or more: a file of a million
  // findings is then never held whole as text. The text format is made whole.
  void add(const Report& report, std::string& out, size_t bytes, void (*flush)(std::string& out, void* context),
           void* context);
  void end(std::string& out) { m_writer->end(out); }

private:
  std::unique_ptr<FormatWriter> m_writer;
};
