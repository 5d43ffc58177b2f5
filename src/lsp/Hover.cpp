// Hover: on a finding, what its rule means (the explanation that
// ordalint-each and the reports read too); in a value the check drops, why;
// on a key, what the schema says of it.
#include <algorithm>

#include "Diagnostics.h"
#include "Handlers.h"
#include "Keys.h"
#include "XmlMessageHelp.h"

namespace {

// A few rules at most: the findings of one place are of one or two.
const size_t maxExplained = 3;

bool holds(const FindingPlace& place, uint32_t offset) { return place.begin <= offset && offset <= place.end; }

// The explanations of the rules of the findings at offset, and their place.
std::string explanations(const Document& document, uint32_t offset, bool markdown, FindingPlace* where)
{
  std::string text;
  std::vector<std::string_view> rules;
  for (const Finding& finding : document.report.findings) {
    FindingPlace place = placeOf(document, finding);
    if (!holds(place, offset) || std::find(rules.begin(), rules.end(), finding.rule()) != rules.end()) continue;
    const MessageHelp* help = messageHelp(finding.rule());
    if (help == NULL) continue;
    if (rules.empty()) *where = place;
    rules.push_back(finding.rule());
    if (!text.empty()) text += "\n\n";
    text += markdown ? std::string("**") + help->name + "** (`" + help->rule() + "`)" : std::string(help->name) + " (" + help->rule() + ")";
    text += "\n\n";
    text += help->text;
    if (rules.size() == maxExplained) break;
  }
  return text;
}

// Why the value at offset is dropped: the note of the innermost dropped
// value that holds it (a key inside a dropped dictionary is dropped with it).
const Note* dropAt(const Report& report, uint32_t offset)
{
  const Note* found = NULL;
  for (const Note& note : report.notes) {
    if (note.rule != NoteRule::DroppedValue || offset < note.begin || offset > note.end) continue;
    if (found == NULL || note.end - note.begin < found->end - found->begin) found = &note;
  }
  return found;
}

} // namespace

void hover(Session& session, const Json& id, Document& document, const PositionParams& params)
{
  if (!document.checked) return session.respond(id, nullptr);
  PositionEncoding encoding = session.client.encoding;
  bool markdown = session.client.markdownHover;
  uint32_t offset = document.offsetOf(params.position, encoding);
  check(session, document);
  FindingPlace place;
  std::string text = explanations(document, offset, markdown, &place);
  if (const Note* drop = dropAt(document.report, offset)) {
    if (text.empty()) {
      place.begin = drop->begin;
      place.end = drop->end;
    } else {
      text += "\n\n";
    }
    text += markdown ? std::string("**Dropped** (`") + noteRuleId(drop->rule) + "`)" : std::string("Dropped (") + noteRuleId(drop->rule) + ")";
    text += "\n\n" + drop->text + ". It counts as absent: the loader's default applies.";
  }
  const Outline& outline = document.outline();
  int key = outline.keyAt(offset);
  if (key >= 0) {
    // The key's own range: what the editor underlines for the hover.
    place.begin = outline.nodes[key].nameBegin;
    place.end = outline.nodes[key].nameEnd;
    if (!text.empty()) text += markdown ? "\n\n---\n\n" : "\n\n";
    text += describeKey(outline, key, markdown);
  }
  if (text.empty()) return session.respond(id, nullptr);
  session.respond(id, toJson(Hover{ markdown, text, document.rangeOf(place.begin, place.end, encoding) }));
}
