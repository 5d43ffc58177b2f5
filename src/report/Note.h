// A note: what a check says beside its findings, of severity note, when it
// is asked (CheckOptions::notes): each value that counts as absent and why,
// and, where markup stopped the read, what that left out. Notes never fail
// a file; they are kept apart from the findings, so that whatever reads the
// findings reads them as before.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>

#include "XmlReadRecord.h"

enum class NoteRule : uint8_t
{
  DroppedValue,   // a value read counts as absent: its check failed, or it could not be read
  UnreadSections, // markup stopped the read: nothing after it was read
};

// The notes' rules, as the message forms' rules: an id and what it says.
struct NoteRuleInfo
{
  NoteRule rule;
  const char* id;
  const char* name; // a title of a few words, as a rule's
  const char* description;
};
// The note rule of id; NULL for another id.
const NoteRuleInfo* noteRule(const char* id);
const NoteRuleInfo* noteRules(size_t* count);
const char* noteRuleId(NoteRule rule);

struct Note
{
  static constexpr long none = -1;

  NoteRule rule = NoteRule::DroppedValue;
  std::string text; // one line, without a line feed
  // The dropped value's tag path, as findings name it (empty for unread
  // sections), and the line its entry starts on.
  std::string path;
  int32_t line = 0;
  // The bytes it is about: the dropped value from its key to the end of its
  // value, or the text the read did not reach.
  uint32_t begin = 0;
  uint32_t end = 0;
  // The findings made before it, in the order the check made them.
  size_t after = 0;
  // The finding that failed what it tells of (the index in the report's
  // findings), under which it is written; none when no finding was printed
  // for it.
  long explains = none;

  // What dropped the value: the first value whose own check failed (the
  // dropped value itself when causePath is empty), its line (0 when it is
  // missing), and the rule of the finding that failed it (empty for none).
  XmlDropCause cause = XmlDropCause::Check;
  std::string causePath;
  int32_t causeLine = 0;
  std::string causeRule;

  bool findingShown() const { return explains != none; }
  // The finding after whose lines it is written (its own, or the last one
  // made before it); none: before every finding.
  long slot() const { return explains != none ? explains : (long)after - 1; }
};
