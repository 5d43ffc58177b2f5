// A report's fixes as edits of the checked text, applied only when sure and
// only when the text checked again has no finding the first check did not
// have. ordalint-each --fix/--diff, the web page and the language server's
// quick fixes all go through these functions, so they make the same edits.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <string_view>
#include <vector>

#include "AssistedCheck.h"
#include "Report.h"

// The bytes [begin, end) of the checked text become replacement. An edit
// never holds nor removes a line feed, so every line keeps its number.
struct TextEdit
{
  uint32_t begin = 0;
  uint32_t end = 0;
  std::string replacement;
  size_t finding = 0; // the index in Report::findings of the finding it fixes
};

// The sure edits of the report's fixes, in the order of the text: a key
// renamed to its one nearest key, a word to its one nearest word, an element
// replaced by the one it should be (the fixes the hints give). Left out: two
// keys of one dictionary renamed to the same name (both), a new name that the
// dictionary already has, two edits that touch the same bytes (both), and a
// fix that does not fit text (text is what report checked). The report must
// have been made with hints.
std::vector<TextEdit> sureEdits(const Report& report, std::string_view text);

// The edit of one finding's fix, as sureEdits would make it among all the
// others; false when it makes none (for a page's or an editor's button).
bool sureEditOf(const Report& report, std::string_view text, size_t finding, TextEdit* edit);

// text with the edits made (sorted by begin, not overlapping, as sureEdits
// gives them); every other byte as it was.
std::string applyEdits(std::string_view text, const std::vector<TextEdit>& edits);

// The offset in the edited text of offset of the original one.
uint32_t editedOffset(const std::vector<TextEdit>& edits, uint32_t offset);

// The findings of after (the edited text's report) that before (the
// original's) does not have, as indexes of after.findings: matched by
// severity, rule and tag path, each finding of before matching one of after.
// Where before's read stopped, what after reads past that point was never
// checked before and counts as nothing added.
std::vector<size_t> addedFindings(const Report& before, const Report& after, const std::vector<TextEdit>& edits);

// What fixing a text came to.
struct FixResult
{
  std::vector<TextEdit> applied; // fixText: the edits made, in text order, as offsets of the original
  size_t made = 0;               // the count of edits made
  size_t refused = 0;            // sure edits left out because they added findings
  std::string text;              // the text with them; the original when none
  Report after;                  // the check of text (with the options given); empty when made is 0
};

// Makes the edits, checks the new text again, and keeps only what adds no
// finding: all of them when together they add none, else each one that adds
// none alone (then checked together once more; none when that adds some).
// options and assistance are those of the check of after (hints, places,
// what is set aside, as before had it set aside).
FixResult fixText(std::string_view text, const Report& before, const std::vector<TextEdit>& edits,
                  const CheckOptions& options, const Assistance& assistance);

// fixText with the sure edits of before, then again with those of each new
// check (a read that stopped, once fixed, reads keys it never reached), a
// few rounds at most: what ordalint-each --fix makes. before must have been
// made with hints; after has hints when assistance asks. Each new check has
// assistance's findings set aside, as before must have had.
FixResult fixAll(std::string_view text, const Report& before, const CheckOptions& options,
                 const Assistance& assistance);

// A unified diff (3 lines of context) of two texts with the same lines, as
// edits leave them, both named path; empty when they are the same.
std::string unifiedDiff(const std::string& path, std::string_view before, std::string_view after);
