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
};

// Checks text[0..size) (text[size] must be NUL) exactly as ordalint does.
Report checkConfig(const char* text, size_t size, const char* displayPath);

// Reads the file at path as ordalint does (same limits, same refusals) and checks it.
Report checkFile(const char* path);
