// The check itself: the file read, its tree built by the schema, the
// parser's messages taken over, the findings made of them.
#include <stdlib.h>
#include <string.h>

#include "CheckNotes.h"
#include "ConfigPlist.h"
#include "OutOfMemory.h"
#include "ReadFile.h"
#include "Report.h"
#include "XmlReadRecord.h"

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
    // What the read keeps beside its messages, only when asked for.
    XmlReadRecord record;
    const bool recorded = options.notes || options.effective;
    record.notes = recorded;
    record.keepValues = options.effective;
    if (recorded) parser->keepRecord(&record);
    const bool places = options.findPlaces || options.pass != NULL || recorded;
    parser->recordPlaces(places);
    bool ok = root->parse(parser, XString8());
    uint32_t stop = (uint32_t)(parser->current() - parser->buffer());
    parser->keepRecord(NULL);
    // The lines for the places' lines and columns.
    if (options.keepText) report->keepText(std::string(parser->buffer(), size));
    else if ((places && parser->messageCount() > 0) || recorded) report->indexLines(std::string_view(parser->buffer(), size));
    // The messages take the text with them: keys are bytes of it.
    XmlParserMessageList messages = parser->takeMessages();
    std::string_view checked(messages.text(), messages.textSize());
    // Without a pass nothing else reads the text again: when no message
    // points into it, it goes before the findings are made, which can then
    // take its room instead of more.
    if (options.pass == NULL && !messages.refersToText()) messages.releaseText();
    report->adoptMessages(std::move(messages), options.makeFindings);
    report->outcome = ok ? Outcome::Checked : Outcome::Stopped;
    if (recorded) {
      takeDrops(report, record);
      if (!ok) noteUnreadSections(report, *root, record, stop, (uint32_t)size);
      orderNotes(report);
    }
    if (options.effective) {
      std::shared_ptr<XmlValueNode> configuration = std::make_shared<XmlValueNode>();
      root->describeValue(configuration.get());
      report->configuration = std::move(configuration);
      report->skippedKeys = std::move(record.skipped);
    }
    // The parser's copy is the text as checked.
    if (options.pass != NULL) {
      options.pass->run(report, checked);
      report->releaseUnreadText();
    }
  }
  setCheckedFile(outer);
  if (options.keepTree) {
    // One tree at a time: the one kept before goes now, so that none is lost.
    delete (XmlLiteParser*)keptTree[1];
    delete (ConfigPlist*)keptTree[0];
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
