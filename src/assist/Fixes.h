// A report's fixes as edits of the checked text: which of them are sure, the
// text with them made, and the second check that keeps only what adds no
// finding. ordalint-each --fix/--diff, the web page and the language
// server's quick fixes all go through these functions, so they make the same
// edits.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <string_view>
#include <vector>

#include "AssistedCheck.h"
#include "Outline.h"
#include "Report.h"

// Decides which of the report's fixes are sure (text is what report
// checked): a key renamed to its one nearest key, a word to its one nearest
// word, an element replaced by the one it should be (the fixes the hints
// give). Not sure: two keys of one dictionary renamed to the same name (both),
// a new name that the dictionary already has, two fixes that touch the same
// bytes (both), and a fix that does not fit text.
void decideApplicability(Report* report, std::string_view text);
// The same, with the outline of text, made when a rename first asks.
void decideApplicability(Report* report, std::string_view text, LazyOutline* keys);

// The sure fixes of the report, in the order of the text.
std::vector<Fix> sureFixes(const Report& report);

// The edits of the fixes, in the order of the text (sure fixes never overlap).
std::vector<Edit> editsOf(const std::vector<Fix>& fixes);

// text with the edits made (sorted by begin, not overlapping); every other
// byte as it was.
std::string applyEdits(std::string_view text, const std::vector<Edit>& edits);

// The offset in the edited text of offset of the original one.
uint32_t editedOffset(const std::vector<Edit>& edits, uint32_t offset);

// The findings of after (the edited text's report) that before (the
// original's) does not have and that the edits may not add, as indexes of
// after.findings: matched by severity, rule and tag path, each finding of
// before matching one of after. Not added: what after reads past the point
// where before's read stopped, which was never checked before (unless it is
// at an edit's place). A read that stops earlier than before's adds a
// finding too (the index after.findings.size()).
std::vector<size_t> addedFindings(const Report& before, const Report& after, const std::vector<Edit>& edits);

// What fixing a text came to.
struct FixResult
{
  std::vector<Fix> applied; // fixText: the fixes made, in text order, in offsets of the original
  size_t made = 0;          // the count of fixes made
  size_t refused = 0;       // sure fixes left out because they added findings
  std::string text;         // the text with them; the original when none
  Report after;             // the check of text (with the options given); empty when made is 0
};

// Makes the fixes, checks the new text again, and keeps only what adds no
// finding: all of them when together they add none, else each one that adds
// none alone (then checked together once more; none when that adds some).
// options and assistance are those of the check of after (hints, places,
// what is set aside, as before had it set aside).
FixResult fixText(std::string_view text, const Report& before, const std::vector<Fix>& fixes,
                  const CheckOptions& options, const Assistance& assistance);

// fixText with the sure fixes of before, then again with those of each new
// check (a read that stopped, once fixed, reads keys it never reached), a
// few rounds at most: what ordalint-each --fix makes. before must have been
// made with hints; after has hints when assistance asks. Each new check has
// assistance's findings set aside, as before must have had.
FixResult fixAll(std::string_view text, const Report& before, const CheckOptions& options,
                 const Assistance& assistance);

// A unified diff (3 lines of context) of two texts with the same lines, as
// edits leave them, both named path; empty when they are the same.
std::string unifiedDiff(const std::string& path, std::string_view before, std::string_view after);
