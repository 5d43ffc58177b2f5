// Validates one arbitrary byte buffer exactly as ordalint does a file, through
// the report: checkConfig, with hints, over a copy with a terminating NUL,
// then every writer over the report; then the same with the notes and the
// configuration as read, which change no finding, whose notes name bytes of
// the file, and whose configuration, written as a plist, reads back to
// itself. Nothing is printed.
//
// A panic ends the process with exit(1); libFuzzer reports that as "fuzz
// target exited" with the stack and keeps the input, so a panic counts as a
// finding.
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "AssistedCheck.h"
#include "Configuration.h"
#include "Report.h"
#include "Writers.h"

// The check with notes and the configuration as read, held to the plain
// check's text.
static void checkAsRead(const char* buffer, size_t size, const std::string& plainText)
{
  CheckOptions options;
  options.effective = true;
  options.notes = true;
  Report report = checkConfig(buffer, size, "fuzz/input.plist", options);
  if (report.outcome == Outcome::CannotAllocate) return;
  std::string text;
  writeText(report, text);
  if (text != plainText) __builtin_trap();
  for (const Note& note : report.notes) {
    if (note.begin > note.end || note.end > size || note.line <= 0) __builtin_trap();
    if (note.explains != Note::none && (size_t)note.explains >= report.findings.size()) __builtin_trap();
    if (note.slot() >= (long)report.findings.size()) __builtin_trap();
  }
  std::string out;
  WriteOptions withNotes;
  withNotes.notes = true;
  for (const char* name : { "text", "json", "sarif", "github", "gnu" }) {
    ReportStream stream(*reportFormat(name), withNotes);
    stream.begin(out);
    stream.add(report, out);
    stream.end(out);
  }
  writeConfigurationJson(report, out);
  if (!report.readToEnd()) return;
  std::string plist;
  writeConfigurationPlist(report, plist);
  Report again = checkConfig(plist.c_str(), plist.size(), "fuzz/again.plist", options);
  if (again.outcome == Outcome::CannotAllocate) return;
  if (!again.readToEnd()) __builtin_trap();
  for (const Finding& finding : again.findings)
    if (finding.rule().substr(0, 4) != "ati-") __builtin_trap();
  std::string twice;
  writeConfigurationPlist(again, twice);
  if (twice != plist || !compareConfigurations(report, again).changes.empty()) __builtin_trap();
}

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/)
{
  // libFuzzer leaves with _Exit, which would drop a panic's buffered text.
  setvbuf(stdout, NULL, _IONBF, 0);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  char* buffer = (char*)malloc(size + 1);
  if (buffer == NULL) return 0;
  if (size > 0) memcpy(buffer, data, size);
  buffer[size] = 0;
  CheckOptions options;
  // SARIF's columns in UTF-16 code units read the kept text.
  options.keepText = true;
  Assistance hints;
  hints.hints = true;
  Report report = checkConfig(buffer, size, "fuzz/input.plist", options, hints);
  if (report.outcome == Outcome::CannotAllocate) {
    free(buffer);
    return 0;
  }
  std::string plainText;
  writeText(report, plainText);
  checkAsRead(buffer, size, plainText);
  free(buffer);

  bool anyError = false;
  for (const Finding& finding : report.findings) {
    if (finding.severity == Severity::Error) anyError = true;
    // Every message of the program names a line.
    if (finding.line <= 0 || finding.rule() == "other") __builtin_trap();
    if (finding.kind == FindingKind::Markup && finding.severity != Severity::Error) __builtin_trap();
    // An edit names bytes of the file, on one line.
    if (const Fix* fix = finding.fix()) {
      for (const Edit& edit : fix->edits) {
        if (edit.begin > edit.end || edit.end > size) __builtin_trap();
        if (report.pointAt(edit.begin).line != report.pointAt(edit.end).line) __builtin_trap();
      }
    }
  }
  // A file refused without a single error would leave its user guessing.
  if (!report.readToEnd() && !anyError) __builtin_trap();

  std::string out;
  writeText(report, out);
  writeJson(&report, 1, out);
  writeSarif(&report, 1, out);
  writeGithub(&report, 1, out);
  // One gnu line per finding, whatever line feeds the texts hold.
  std::string gnu;
  writeGnu(&report, 1, gnu);
  size_t lines = 0;
  for (char c : gnu) lines += c == '\n';
  if (lines != report.findings.size()) __builtin_trap();
  out += gnu;
  size_t next = 0;
  while (!writeEachTextPiece(report, &next, out.size() + 4096, out)) {
  }
  volatile size_t sink = out.size();
  (void)sink;
  return 0;
}
