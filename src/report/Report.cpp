#include "Report.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "ConfigPlist.h"
#include "OutOfMemory.h"
#include "ReadFile.h"

#ifndef ORDALINT_VERSION
#define ORDALINT_VERSION "unknown"
#endif

const char* ordalintVersion() { return ORDALINT_VERSION; }

const char* outcomeName(Outcome outcome)
{
  switch (outcome) {
    case Outcome::Checked: return "checked";
    case Outcome::Stopped: return "stopped";
    case Outcome::CannotStat: return "cannot-stat";
    case Outcome::TooLarge: return "too-large";
    case Outcome::CannotAllocate: return "cannot-allocate";
    case Outcome::CannotOpen: return "cannot-open";
    case Outcome::CannotRead: return "cannot-read";
  }
  return "checked";
}

static void refuseAllocation(Report* report, size_t size)
{
  report->outcome = Outcome::CannotAllocate;
  allocationRefusal(size, report->path.c_str(), &report->refusal);
}

// The trees left to the exit: plain pointers, which no destructor lets go of,
// so that leak checkers see them reachable.
void* keptTree[2];

// The parser takes its own copy of the text, or, given ownedText (from
// malloc, with its NUL), the text itself, so that a file is held once.
static void check(Report* report, const char* text, size_t size, char** ownedText, const CheckOptions& options)
{
  const char* outer = setCheckedFile(report->path.c_str());
  ConfigPlist* root = new ConfigPlist;
  XmlLiteParser* parser = new XmlLiteParser;
  bool copied = true;
  if (ownedText != NULL) {
    parser->adopt(*ownedText, size);
    *ownedText = NULL;
  } else {
    copied = parser->tryInit(text, size);
  }
  if (!copied) {
    refuseAllocation(report, size);
  } else {
    bool ok = root->parse(parser, XString8());
    const XObjArray<XmlParserMessage>& messages = parser->getMessages();
    report->findings.resize(messages.size());
    for (size_t i = 0; i < messages.size(); ++i) {
      const XmlParserMessage& message = messages[i];
      Finding& finding = report->findings[i];
      finding.severity = message.type == 1 ? Severity::Error : Severity::Warning;
      finding.kind = FindingKind::Schema;
      finding.text = message.msg.c_str(); // printed with %s: up to a NUL
      if (options.findPlaces) classifyFinding(&finding);
      // Each text held once: the parser's copy goes as soon as it is taken.
      XString8().swap(parser->m_messages[i].msg);
    }
    report->outcome = ok ? Outcome::Checked : Outcome::Stopped;
    // The parser's copy is the text as checked.
    if (options.hints && !report->findings.empty())
      addHints(report, parser->buffer(), (size_t)(parser->bufferEnd() - parser->buffer()));
  }
  setCheckedFile(outer);
  if (options.keepTree) {
    keptTree[0] = root;
    keptTree[1] = parser;
    return;
  }
  delete parser;
  delete root;
}

Report checkConfig(const char* text, size_t size, const char* displayPath)
{
  Report report;
  report.path = displayPath;
  check(&report, text, size, NULL, CheckOptions());
  return report;
}

Report checkConfig(const char* text, size_t size, const char* displayPath, const CheckOptions& options)
{
  Report report;
  report.path = displayPath;
  check(&report, text, size, NULL, options);
  return report;
}

Report checkFile(const char* path) { return checkFile(path, CheckOptions()); }

Report checkFile(const char* path, const CheckOptions& options)
{
  Report report;
  report.path = path;
  char* text;
  size_t size;
  switch (readFile(path, options.growHeapForLargeFiles, &text, &size, &report.refusal)) {
    case ReadFileResult::Read:
      check(&report, text, size, &text, options);
      return report;
    case ReadFileResult::CannotStat: report.outcome = Outcome::CannotStat; break;
    case ReadFileResult::TooLarge: report.outcome = Outcome::TooLarge; break;
    case ReadFileResult::CannotAllocate: report.outcome = Outcome::CannotAllocate; break;
    case ReadFileResult::CannotOpen: report.outcome = Outcome::CannotOpen; break;
    case ReadFileResult::CannotRead: report.outcome = Outcome::CannotRead; break;
  }
  return report;
}
