// Validates one arbitrary byte buffer exactly as ordalint does a file, through
// the report: checkConfig, with hints, over a copy with a terminating NUL,
// then every writer over the report. Nothing is printed.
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
#include "Report.h"
#include "Writers.h"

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
  free(buffer);
  if (report.outcome == Outcome::CannotAllocate) return 0;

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
