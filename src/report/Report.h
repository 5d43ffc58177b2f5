// A check as data: what the validator found in one file, in order, with the
// line, column and tag path each finding names. The programs only read input,
// call checkConfig/checkFile and hand the report to a writer.
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Finding.h"
#include "Note.h"
#include "TextLines.h"
#include "XmlMessages.h"
#include "XmlValueTree.h"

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

  // The notes, when the check was asked for them (CheckOptions::notes), in
  // the order they are written: by slot(), each after the finding of its
  // slot, in the order they were made.
  std::vector<Note> notes;
  // The configuration as the check kept it, when asked for
  // (CheckOptions::effective), and the keys it skipped (unknown ones and
  // comments); NULL and none otherwise.
  std::shared_ptr<const XmlValueNode> configuration;
  std::vector<XmlSkippedKey> skippedKeys;

  Report() = default;
  Report(const Report& other) : Report(other, 0) {}
  Report(Report&& other) noexcept;
  Report& operator=(const Report& other);
  Report& operator=(Report&& other) noexcept;
  ~Report();

  // The check's messages, in the order it made them, which the findings are
  // made of; NULL before a check. Without findings made (see
  // CheckOptions::makeFindings) they are the findings, for the text writers.
  const XmlParserMessageList* messages() const { return m_source != NULL ? &m_source->messages : NULL; }
  bool findingsMade() const { return m_findingsMade; }
  // Takes the messages of a check (with the text they point into) and,
  // when asked, makes findings of them all.
  void adoptMessages(XmlParserMessageList messages, bool makeFindings = true);
  // The check's text goes once nothing reads it (no message points into it).
  void releaseUnreadText();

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

  // The place of a finding: the value's element or text it is about, or for
  // a markup error the point its text names; empty when it names no place.
  SourceRange range(const Finding& finding) const;
  // For a markup error, the point where the reader stopped, which may lie
  // past the point its text names (after the tag, on the next line); empty
  // for any other finding.
  SourceRange stop(const Finding& finding) const;
  // The key's text, for a finding about a key; empty otherwise.
  SourceRange keyRange(const Finding& finding) const;
  // Where the formats that point at one place point, and what an editor
  // marks: of the key's text and what the finding is about, the one on the
  // line its text names, the key first; else the key, else the other. With
  // neither, its line from the column it names (else from its start) to its
  // end. Empty when it names no place and no line, or without places.
  SourceRange place(const Finding& finding) const;
  // The same, from the finding's key range and range already told.
  SourceRange place(const Finding& finding, const SourceRange& key, const SourceRange& about) const;
  // The bytes a note is about.
  SourceRange range(const Note& note) const;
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
  bool m_findingsMade = true;
  FindingSource* m_source = NULL;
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
  // Notes the values the check drops, and what markup left unread
  // (Report::notes); places are then recorded too.
  bool notes = false;
  // Keeps the configuration as read (Report::configuration), with every
  // value's place and the keys skipped, and the notes.
  bool effective = false;
  // Makes report.findings of the check's messages. A program that only
  // writes ordalint's text goes without: the messages alone (32 bytes each)
  // are what writeText and writeTextPiece write, and nothing else reads them.
  bool makeFindings = true;
  // Run once the findings are made, with the text as checked (every byte of
  // it: the reader's text ends at a NUL, if there is one); not for a file
  // refused before it was read.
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

