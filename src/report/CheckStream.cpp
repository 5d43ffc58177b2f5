/*
 * Reads a whole stream and checks its text as a configuration; a read that fails becomes a report
 * with only the path, the refusal text and an outcome.
 */
#include <stdlib.h>

#include "ReadStream.h"
#include "Report.h"

Report checkStream(FILE* stream, const char* displayPath, const CheckOptions& options)
{
  char* text;
  size_t size;
  std::string refusal;
  ReadFileResult result = readStream(stream, displayPath, &text, &size, &refusal);
  if (result == ReadFileResult::Read) {
    // The check takes a copy of its own: the stream's buffer goes right after.
    Report report = checkConfig(text, size, displayPath, options);
    // Freed only on this path, where the read gave a buffer.
    free(text);
    return report;
  }
  Report report;
  report.path = displayPath;
  report.refusal = refusal;
  switch (result) {
    case ReadFileResult::TooLarge: report.outcome = Outcome::TooLarge; break;
    case ReadFileResult::CannotAllocate: report.outcome = Outcome::CannotAllocate; break;
    default: report.outcome = Outcome::CannotRead; break;
  }
  return report;
}
