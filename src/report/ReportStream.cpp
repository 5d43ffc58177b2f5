// The format table, and documents written one report at a time.
#include <string.h>

#include "JsonText.h"
#include "Writers.h"

// ordalint-each --format NAME: one row a format.
static const ReportFormat formats[] = {
  { "text", makeTextWriter, false, false, true },
  { "json", makeJsonWriter, true, false, false },
  { "sarif", makeSarifWriter, true, true, false },
  { "github", makeGithubWriter, true, false, false },
  { "gnu", makeGnuWriter, true, false, false },
};

const ReportFormat* reportFormats(size_t* count)
{
  *count = sizeof formats / sizeof formats[0];
  return formats;
}

// The name must match a row exactly, case included. An unknown name gives NULL, so a caller taking
// names from outside must test the result.
const ReportFormat* reportFormat(std::string_view name)
{
  for (const ReportFormat& format : formats)
    if (name == format.name) return &format;
  return NULL;
}

// A note whose slot is firstFinding - 1 is kept: with firstFinding 3, slots up to 1 are skipped
// and slot 2 stays, since before(3) hands it out ahead of finding 3.
NoteCursor::NoteCursor(const Report& report, size_t firstFinding) : m_notes(report.notes), m_next(0)
{
  // The notes of the findings before the first are written.
  while (m_next < m_notes.size() && m_notes[m_next].slot() + 1 < (long)firstFinding) ++m_next;
}

// Hands out one note a call, so callers loop until NULL before writing finding i. It relies on the
// notes being sorted by slot, and a last call with the count of findings yields those left over.
const Note* NoteCursor::before(size_t i)
{
  if (m_next == m_notes.size() || m_notes[m_next].slot() >= (long)i) return NULL;
  return &m_notes[m_next++];
}

void ReportStream::add(const Report& report, std::string& out, size_t bytes,
                       void (*flush)(std::string& out, void* context), void* context)
{
  Sink sink;
  sink.bytes = bytes;
  sink.flush = flush;
  sink.context = context;
  m_writer->add(report, sink, out);
}

static void writeAll(const char* name, const Report* reports, size_t count, std::string& out)
{
  // The lookup is dereferenced untested, so name must be a row of formats, as the literals passed
  // below are.
  ReportStream stream(*reportFormat(name));
  stream.begin(out);
  // With count 0, begin and end still run.
  for (size_t i = 0; i < count; ++i) stream.add(reports[i], out);
  stream.end(out);
}

void writeJson(const Report* reports, size_t count, std::string& out) { writeAll("json", reports, count, out); }
void writeSarif(const Report* reports, size_t count, std::string& out) { writeAll("sarif", reports, count, out); }
void writeGithub(const Report* reports, size_t count, std::string& out) { writeAll("github", reports, count, out); }
void writeGnu(const Report* reports, size_t count, std::string& out) { writeAll("gnu", reports, count, out); }
void writeJsonString(std::string_view text, std::string& out) { jsonString(text, out); }
