// Hints: what a finding probably means to write instead. They are worked out
// after the check, from the findings, the schema's description and the text,
// so a check without findings never comes here. A hint is given only when it
// is sure: a key that exists in that dictionary, a section where the key
// exists, a word of the list, an element that would be read. Each row of the
// message table names its hinter.
#include "Hints.h"

#include <string.h>

#include "HintText.h"

using namespace hinting;

static void hintFinding(Source& source, Finding* finding)
{
  if (finding->kind == FindingKind::Markup && hintStart(source, finding)) return;
  switch (messageForm(finding->messageId()).hinter) {
    case MessageHinter::None: break;
    case MessageHinter::Key: hintUnknownKey(source, finding); break;
    case MessageHinter::Word: hintWord(source, finding); break;
    case MessageHinter::IntegerElement: hintElement(source, finding, integerWanted, true); break;
    case MessageHinter::StringElement: hintElement(source, finding, stringWanted, true); break;
    case MessageHinter::BooleanElement: hintElement(source, finding, booleanWanted, true); break;
    case MessageHinter::BooleanValue: hintElement(source, finding, booleanWanted, false); break;
    case MessageHinter::DataElement: hintElement(source, finding, dataWanted, true); break;
    case MessageHinter::TypedElement: hintTypedElement(source, finding); break;
  }
}

void addHints(Report* report, const char* text, size_t size, LazyOutline* keys)
{
  Source source(*report, text, size, keys);
  for (Finding& finding : report->findings) hintFinding(source, &finding);
}

void addHints(Report* report, const char* text, size_t size)
{
  LazyOutline keys(std::string_view(text, strnlen(text, size)));
  addHints(report, text, size, &keys);
}
