// The notes as data and as text: a drop the framework recorded, told as one
// line, and what markup left unread.
#include "CheckNotes.h"

#include <string.h>

#include <algorithm>

namespace {

// Rows stand in the order of NoteRule's values: noteRuleId uses the enum value as the index, so a
// new rule needs its row at the matching position.
const NoteRuleInfo rules[] = {
  { NoteRule::DroppedValue, "dropped-value", "Value dropped",
    "'PATH:LINE' is dropped: a value read counts as absent, as its check failed (or that of a value it holds) or it "
    "could not be read" },
  { NoteRule::UnreadSections, "unread-sections", "Sections not read",
    "nothing from line LINE on was read: markup stopped the read, and the sections after it were not reached" },
};

// A tag as the findings name it: 'PATH:LINE', or 'PATH' without a line.
std::string tag(const std::string& path, int32_t line)
{
  std::string out = "'" + path;
  if (line > 0) out += ":" + std::to_string(line);
  return out + "'";
}

// Says why a value was dropped, with "it" for the dropped value itself when causePath is empty.
// The rule id is added for Check and Unread alone, and only when one was recorded.
std::string causeText(const Note& note)
{
  bool itself = note.causePath.empty();
  std::string subject = itself ? "it" : tag(note.causePath, note.causeLine);
  std::string rule = note.causeRule.empty() ? "" : " (" + note.causeRule + ")";
  switch (note.cause) {
    case XmlDropCause::Missing: return subject + " is missing";
    case XmlDropCause::Empty: return subject + " is empty";
    case XmlDropCause::EmptyKey: return itself ? "its key is empty" : subject + " has an empty key";
    case XmlDropCause::Check: return subject + " fails its check" + rule;
    case XmlDropCause::Unread: return subject + " could not be read" + rule;
  }
  return subject;
}

// "A", "A and B", "A, B and C".
std::string listed(const std::vector<std::string>& names)
{
  std::string out;
  for (size_t i = 0; i < names.size(); ++i) {
    if (i > 0) out += i + 1 == names.size() ? " and " : ", ";
    out += names[i];
  }
  return out;
}

} // namespace

const NoteRuleInfo* noteRules(size_t* count)
{
  *count = sizeof rules / sizeof rules[0];
  return rules;
}

const char* noteRuleId(NoteRule rule) { return rules[(size_t)rule].id; }

const NoteRuleInfo* noteRule(const char* id)
{
  for (const NoteRuleInfo& rule : rules)
    if (strcmp(rule.id, id) == 0) return &rule;
  return NULL;
}

void takeDrops(Report* report, const XmlReadRecord& record)
{
  for (const XmlDrop& drop : record.drops) {
    Note note;
    note.rule = NoteRule::DroppedValue;
    note.path = drop.path;
    note.line = drop.line;
    note.begin = drop.begin;
    note.end = drop.end;
    note.after = drop.messagesBefore;
    // The message's index is used as the finding's index. That holds while findings has one entry
    // for each message in the same order, as adoptMessages makes them.
    if (drop.causeMessage != XmlDrop::noMessage) {
      note.explains = (long)drop.causeMessage;
      note.causeRule = messageForms[drop.causeForm].id;
    }
    note.cause = drop.cause;
    note.causePath = drop.causePath;
    // Without an offset causeLine stays 0, and tag then leaves the line out.
    if (drop.causeAt != XmlDrop::noOffset) note.causeLine = report->pointAt(drop.causeAt).line;
    note.text = tag(note.path, note.line) + " is dropped" + (drop.whole ? " with all it holds" : "") + ": " +
                causeText(note);
    report->notes.push_back(std::move(note));
  }
}

void noteUnreadSections(Report* report, ConfigPlist& root, const XmlReadRecord& record, uint32_t stop, uint32_t size)
{
  Note note;
  note.rule = NoteRule::UnreadSections;
  note.begin = stop;
  note.end = size;
  // If no markup finding turns up below, slot() falls back to this count less one, which puts the
  // note after the last finding.
  note.after = report->findings.size();
  // Told under the markup error that stopped the read, on its line.
  note.line = report->pointAt(stop).line;
  // Searched from the end, so the last markup finding is the one taken; its own line, if it has
  // one, replaces the line of the stop offset.
  for (size_t i = report->findings.size(); i-- > 0;) {
    if (report->findings[i].kind != FindingKind::Markup) continue;
    note.explains = (long)i;
    note.causeRule = std::string(report->findings[i].rule());
    if (report->findings[i].line > 0) note.line = report->findings[i].line;
    break;
  }
  note.cause = XmlDropCause::Unread;
  XmlDict::Table table;
  root.tableAndIndex(&table);
  std::vector<std::string> unreached;
  // Bit i of entriesRead stands for entry i of the table, and a clear bit lists that entry as not
  // reached. The mask has 64 bits, so the table may have no more entries than that.
  for (size_t i = 0; i < table.m_count; ++i)
    if ((root.entriesRead() & ((uint64_t)1 << i)) == 0) unreached.push_back(table.m_first[i].m_name);
  note.text = "nothing from line " + std::to_string(note.line) + " on was read";
  // The walks interrupted, innermost first: the last is the section's.
  std::string partial = record.interrupted.empty() ? std::string() : record.interrupted.back();
  if (!partial.empty()) note.text += ": " + tag(partial, 0) + " was read in part";
  if (!unreached.empty()) {
    note.text += partial.empty() ? ": " : "; ";
    // With A interrupted and B and C unread, the text ends ": 'A' was read in part; B and C were
    // not reached".
    note.text += listed(unreached) + (unreached.size() == 1 ? " was" : " were") + " not reached";
  }
  report->notes.push_back(std::move(note));
}

// A note that explains finding 2 and an unattached one made after 3 findings both have slot 2; the
// stable sort keeps such notes in the order they were added. Slot -1, before every finding, sorts
// first.
void orderNotes(Report* report)
{
  std::stable_sort(report->notes.begin(), report->notes.end(),
                   [](const Note& a, const Note& b) { return a.slot() < b.slot(); });
}
