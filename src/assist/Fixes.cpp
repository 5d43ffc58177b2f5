// Fixes as edits: which of a report's fixes are sure, the text with them
// made, and the second check that keeps only what adds no finding.
#include "Fixes.h"

#include <string.h>

#include <algorithm>
#include <map>
#include <tuple>
#include <utility>

#include "AsciiCase.h"
#include "Outline.h"

// A fix of this finding renames a key: its new name must be new in the dictionary.
static bool renamesKey(const Finding& finding) { return messageForm(finding.messageId()).hinter == MessageHinter::Key; }

// The edits fit the text: inside it, and none over a line feed, before or after.
static bool fitsText(const Fix& fix, std::string_view text)
{
  for (const Edit& edit : fix.edits) {
    if (edit.begin > edit.end || edit.end > text.size()) return false;
    if (memchr(text.data() + edit.begin, '\n', edit.end - edit.begin) != NULL) return false;
    if (edit.text.find('\n') != std::string::npos) return false;
  }
  return true;
}

namespace {

// An edit of a fix that may be sure, with its finding.
struct Candidate
{
  const Edit* edit;
  size_t finding;
};

} // namespace

void decideApplicability(Report* report, std::string_view text)
{
  LazyOutline keys(text);
  decideApplicability(report, text, &keys);
}

void decideApplicability(Report* report, std::string_view text, LazyOutline* keys)
{
  std::vector<Finding>& findings = report->findings;
  std::vector<Candidate> candidates;
  std::vector<bool> sure(findings.size(), false);
  // Renames by dictionary and new name: two of them would make one key twice.
  std::map<std::pair<long, std::string>, size_t> renames;
  std::vector<std::pair<long, std::string>> renameOf(findings.size());
  for (size_t i = 0; i < findings.size(); ++i) {
    const Fix* fix = findings[i].fix();
    if (fix == NULL || !fitsText(*fix, text)) continue;
    if (renamesKey(findings[i])) {
      const Edit& edit = fix->edits[0];
      long dictionary = keys->get().dictionaryOf(edit.begin);
      if (fix->edits.size() != 1 || dictionary < 0 || keys->get().hasKey(edit.begin, edit.text)) continue;
      renameOf[i] = std::make_pair(dictionary, asciiFolded(edit.text));
      ++renames[renameOf[i]];
    }
    sure[i] = true;
    for (const Edit& edit : fix->edits) candidates.push_back({ &edit, i });
  }
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const Candidate& a, const Candidate& b) { return a.edit->begin < b.edit->begin; });
  uint32_t reach = 0;
  for (size_t k = 0; k < candidates.size(); ++k) {
    const Candidate& c = candidates[k];
    if (renamesKey(findings[c.finding]) && renames[renameOf[c.finding]] > 1) sure[c.finding] = false;
    // Touching: overlapping, or two edits at one point (which would go first?).
    if (k + 1 < candidates.size()) {
      const Candidate& next = candidates[k + 1];
      if (next.edit->begin < c.edit->end || next.edit->begin == c.edit->begin) sure[c.finding] = sure[next.finding] = false;
    }
    // Overlapped by an edit further back than its neighbour.
    if (k > 0 && c.edit->begin < reach) sure[c.finding] = false;
    reach = std::max(reach, c.edit->end);
  }
  for (size_t i = 0; i < findings.size(); ++i)
    findings[i].setApplicability(sure[i] ? Applicability::Sure : Applicability::Unsure);
}

std::vector<Fix> sureFixes(const Report& report)
{
  std::vector<Fix> fixes;
  for (const Finding& finding : report.findings)
    if (finding.hasSureFix()) fixes.push_back(*finding.fix());
  std::stable_sort(fixes.begin(), fixes.end(),
                   [](const Fix& a, const Fix& b) { return a.edits[0].begin < b.edits[0].begin; });
  return fixes;
}

std::vector<Edit> editsOf(const std::vector<Fix>& fixes)
{
  std::vector<Edit> edits;
  for (const Fix& fix : fixes) edits.insert(edits.end(), fix.edits.begin(), fix.edits.end());
  std::stable_sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.begin < b.begin; });
  return edits;
}

std::string applyEdits(std::string_view text, const std::vector<Edit>& edits)
{
  std::string out;
  size_t size = text.size();
  for (const Edit& edit : edits) size += edit.text.size();
  out.reserve(size);
  size_t at = 0;
  for (const Edit& edit : edits) {
    out.append(text.data() + at, edit.begin - at);
    out += edit.text;
    at = edit.end;
  }
  out.append(text.data() + at, text.size() - at);
  return out;
}

uint32_t editedOffset(const std::vector<Edit>& edits, uint32_t offset)
{
  long long shift = 0;
  for (const Edit& edit : edits) {
    if (edit.end > offset) break;
    shift += (long long)edit.text.size() - (long long)(edit.end - edit.begin);
  }
  return (uint32_t)((long long)offset + shift);
}

// Where the read stopped: the furthest point a markup finding names; none
// (UINT32_MAX) when it names none.
static uint32_t stopOf(const Report& report)
{
  uint32_t stop = UINT32_MAX;
  if (report.outcome != Outcome::Stopped) return stop;
  for (const Finding& finding : report.findings) {
    if (finding.kind != FindingKind::Markup) continue;
    SourceRange at = report.stop(finding);
    if (!at.empty()) stop = stop == UINT32_MAX ? at.start.offset : std::max(stop, at.start.offset);
  }
  return stop;
}

// Whether a range of the edited text touches what one of the edits wrote.
static bool atAnEdit(const SourceRange& range, const std::vector<std::pair<uint32_t, uint32_t>>& written)
{
  if (range.empty()) return false;
  uint32_t begin = range.start.offset, end = range.end.offset;
  for (const auto& span : written) {
    // A point touches what it stands in or at the ends of; a range, what it overlaps.
    bool touches = begin == end ? span.first <= begin && begin <= span.second : begin < span.second && end > span.first;
    if (touches) return true;
  }
  return false;
}

std::vector<size_t> addedFindings(const Report& before, const Report& after, const std::vector<Edit>& edits)
{
  // Where the first read stopped, in the edited text; past it nothing was
  // compared, and what is found there is new reach, unless an edit wrote it.
  uint32_t stop = stopOf(before);
  uint32_t unread = stop == UINT32_MAX ? UINT32_MAX : editedOffset(edits, stop);
  // What each edit wrote, in the edited text.
  std::vector<std::pair<uint32_t, uint32_t>> written;
  long long shift = 0;
  for (const Edit& edit : edits) {
    uint32_t at = (uint32_t)((long long)edit.begin + shift);
    written.emplace_back(at, at + (uint32_t)edit.text.size());
    shift += (long long)edit.text.size() - (long long)(edit.end - edit.begin);
  }
  std::map<std::tuple<int, std::string_view, std::string_view>, size_t> had;
  for (const Finding& finding : before.findings)
    ++had[std::make_tuple((int)finding.severity, finding.rule(), finding.path())];
  std::vector<size_t> added;
  for (size_t i = 0; i < after.findings.size(); ++i) {
    const Finding& finding = after.findings[i];
    size_t& count = had[std::make_tuple((int)finding.severity, finding.rule(), finding.path())];
    if (count > 0) {
      --count;
      continue;
    }
    // A markup error where the read stopped, as stopOf takes it.
    SourceRange range = finding.kind == FindingKind::Markup ? after.stop(finding) : after.range(finding);
    bool edited = atAnEdit(range, written) || atAnEdit(after.keyRange(finding), written);
    if (!edited && !range.empty() && unread != UINT32_MAX && range.start.offset > unread) continue;
    added.push_back(i);
  }
  // A read never stops earlier than it did: one that got to the end gets
  // there again, one that stopped gets at least as far.
  bool earlier = !after.readToEnd() && (before.readToEnd() || (unread != UINT32_MAX && stopOf(after) < unread));
  if (earlier && added.empty()) added.push_back(after.findings.size());
  return added;
}

// More fixes than this are not tried one by one: each try is a whole check.
static const size_t maxSingleTries = 64;

FixResult fixText(std::string_view text, const Report& before, const std::vector<Fix>& fixes,
                  const CheckOptions& options, const Assistance& assistance)
{
  FixResult result;
  CheckOptions recheck = options;
  recheck.findPlaces = true;
  recheck.keepTree = false;
  recheck.growHeapForLargeFiles = false;
  auto tryFixes = [&](const std::vector<Fix>& chosen, std::string* edited, Report* report) {
    std::vector<Edit> edits = editsOf(chosen);
    *edited = applyEdits(text, edits);
    *report = checkConfig(edited->c_str(), edited->size(), before.path.c_str(), recheck, assistance);
    return addedFindings(before, *report, edits).empty();
  };
  std::string edited;
  Report report;
  if (!fixes.empty() && tryFixes(fixes, &edited, &report)) {
    result.made = fixes.size();
    result.applied = fixes;
    result.text = std::move(edited);
    result.after = std::move(report);
    return result;
  }
  // Together they add a finding: each alone, then those that passed together.
  std::vector<Fix> kept;
  if (fixes.size() > 1 && fixes.size() <= maxSingleTries) {
    for (const Fix& fix : fixes)
      if (tryFixes(std::vector<Fix>(1, fix), &edited, &report)) kept.push_back(fix);
    if (!kept.empty() && tryFixes(kept, &edited, &report)) {
      result.refused = fixes.size() - kept.size();
      result.made = kept.size();
      result.applied = std::move(kept);
      result.text = std::move(edited);
      result.after = std::move(report);
      return result;
    }
  }
  // Nothing made: the text is as it was, and so is its report.
  result.refused = fixes.size();
  result.text.assign(text.data(), text.size());
  return result;
}

// Rounds of fixes: a stop fixed lets the read reach keys it did not, whose
// fixes are then known.
static const int maxRounds = 4;

FixResult fixAll(std::string_view text, const Report& before, const CheckOptions& options,
                 const Assistance& assistance)
{
  Assistance hinted = assistance;
  hinted.hints = true;
  FixResult result = fixText(text, before, sureFixes(before), options, hinted);
  for (int round = 1; round < maxRounds && result.made > 0; ++round) {
    std::vector<Fix> fixes = sureFixes(result.after);
    if (fixes.empty()) break;
    FixResult next = fixText(result.text, result.after, fixes, options, hinted);
    if (next.made == 0) break;
    result.made += next.made;
    result.text = std::move(next.text);
    result.after = std::move(next.after);
  }
  // What is left are the sure fixes that would add findings.
  if (result.made > 0) result.refused = sureFixes(result.after).size();
  result.applied.clear();
  // The hints were for the rounds: the report has them only when asked.
  if (!assistance.hints)
    for (Finding& finding : result.after.findings) finding.dropSuggestion();
  return result;
}
