// Fixes as edits: which of a report's fixes are sure, the text with them
// made, and the second check that keeps only what adds no finding.
#include "Fixes.h"

#include <string.h>

#include <algorithm>
#include <map>
#include <tuple>
#include <utility>

#include "AsciiCase.h"
#include "Hints.h"

// A fix of this finding renames a key: its new name must be new in the dictionary.
static bool renamesKey(const Finding& finding) { return messageForm(finding.messageId()).hinter == MessageHinter::Key; }

// The finding's fix as an edit, when it fits the text: inside it, and on one
// line before and after.
static bool editOfFix(const Finding& finding, std::string_view text, size_t index, TextEdit* edit)
{
  if (finding.fixLine() <= 0) return false;
  size_t begin = finding.fixOffset(), length = (size_t)finding.fixLength();
  if (begin > text.size() || length > text.size() - begin) return false;
  if (memchr(text.data() + begin, '\n', length) != NULL) return false;
  if (finding.fix().find('\n') != std::string::npos) return false;
  edit->begin = (uint32_t)begin;
  edit->end = (uint32_t)(begin + length);
  edit->replacement = finding.fix();
  edit->finding = index;
  return true;
}

std::vector<TextEdit> sureEdits(const Report& report, std::string_view text)
{
  std::vector<TextEdit> edits;
  DictionaryKeys keys(text);
  // Renames by dictionary and new name: two of them would make one key twice.
  std::map<std::pair<long, std::string>, size_t> renames;
  for (size_t i = 0; i < report.findings.size(); ++i) {
    const Finding& finding = report.findings[i];
    TextEdit edit;
    if (!editOfFix(finding, text, i, &edit)) continue;
    if (renamesKey(finding)) {
      long dictionary = keys.dictionaryOf(edit.begin);
      if (dictionary < 0) continue;
      if (keys.hasKey(edit.begin, edit.replacement)) continue;
      ++renames[std::make_pair(dictionary, asciiFolded(edit.replacement))];
    }
    edits.push_back(std::move(edit));
  }
  std::stable_sort(edits.begin(), edits.end(), [](const TextEdit& a, const TextEdit& b) { return a.begin < b.begin; });
  std::vector<bool> keep(edits.size(), true);
  for (size_t i = 0; i < edits.size(); ++i) {
    const TextEdit& edit = edits[i];
    if (renamesKey(report.findings[edit.finding])) {
      long dictionary = keys.dictionaryOf(edit.begin);
      if (renames[std::make_pair(dictionary, asciiFolded(edit.replacement))] > 1) keep[i] = false;
    }
    // Touching: overlapping, or two edits at one point (which would go first?).
    if (i + 1 < edits.size()) {
      const TextEdit& next = edits[i + 1];
      if (next.begin < edit.end || next.begin == edit.begin) keep[i] = keep[i + 1] = false;
    }
  }
  // An edit overlapped by one further back than its neighbour.
  uint32_t reach = 0;
  for (size_t i = 0; i < edits.size(); ++i) {
    if (i > 0 && edits[i].begin < reach) keep[i] = false;
    reach = std::max(reach, edits[i].end);
  }
  std::vector<TextEdit> sure;
  for (size_t i = 0; i < edits.size(); ++i)
    if (keep[i]) sure.push_back(std::move(edits[i]));
  return sure;
}

bool sureEditOf(const Report& report, std::string_view text, size_t finding, TextEdit* edit)
{
  for (TextEdit& candidate : sureEdits(report, text)) {
    if (candidate.finding == finding) {
      *edit = std::move(candidate);
      return true;
    }
  }
  return false;
}

std::string applyEdits(std::string_view text, const std::vector<TextEdit>& edits)
{
  std::string out;
  size_t size = text.size();
  for (const TextEdit& edit : edits) size += edit.replacement.size();
  out.reserve(size);
  size_t at = 0;
  for (const TextEdit& edit : edits) {
    out.append(text.data() + at, edit.begin - at);
    out += edit.replacement;
    at = edit.end;
  }
  out.append(text.data() + at, text.size() - at);
  return out;
}

uint32_t editedOffset(const std::vector<TextEdit>& edits, uint32_t offset)
{
  long long shift = 0;
  for (const TextEdit& edit : edits) {
    if (edit.end > offset) break;
    shift += (long long)edit.replacement.size() - (long long)(edit.end - edit.begin);
  }
  return (uint32_t)((long long)offset + shift);
}

std::vector<size_t> addedFindings(const Report& before, const Report& after, const std::vector<TextEdit>& edits)
{
  // Where the first read stopped, in the edited text; past it nothing was compared.
  uint32_t unread = UINT32_MAX;
  if (before.outcome == Outcome::Stopped && !before.findings.empty()) {
    for (const Finding& finding : before.findings) {
      if (finding.kind != FindingKind::Markup) continue;
      SourceRange stop = before.range(finding);
      if (!stop.empty()) unread = editedOffset(edits, stop.start.offset);
    }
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
    SourceRange range = after.range(finding);
    if (!range.empty() && range.start.offset >= unread) continue;
    added.push_back(i);
  }
  // A read that got to the end before must get there again.
  if (before.readToEnd() && !after.readToEnd() && added.empty()) added.push_back(after.findings.size());
  return added;
}

static Report checkText(const std::string& text, const std::string& path, const CheckOptions& options,
                        const Assistance& assistance)
{
  return checkConfig(text.c_str(), text.size(), path.c_str(), options, assistance);
}

// More edits than this are not tried one by one: each try is a whole check.
static const size_t maxSingleTries = 64;

FixResult fixText(std::string_view text, const Report& before, const std::vector<TextEdit>& edits,
                  const CheckOptions& options, const Assistance& assistance)
{
  FixResult result;
  CheckOptions recheck = options;
  recheck.findPlaces = true;
  recheck.keepTree = false;
  recheck.growHeapForLargeFiles = false;
  auto tryEdits = [&](const std::vector<TextEdit>& chosen, std::string* edited, Report* report) {
    *edited = applyEdits(text, chosen);
    *report = checkText(*edited, before.path, recheck, assistance);
    return addedFindings(before, *report, chosen).empty();
  };
  std::string edited;
  Report report;
  if (!edits.empty() && tryEdits(edits, &edited, &report)) {
    result.made = edits.size();
    result.applied = edits;
    result.text = std::move(edited);
    result.after = std::move(report);
    return result;
  }
  // Together they add a finding: each alone, then those that passed together.
  std::vector<TextEdit> kept;
  if (edits.size() > 1 && edits.size() <= maxSingleTries) {
    for (const TextEdit& edit : edits)
      if (tryEdits(std::vector<TextEdit>(1, edit), &edited, &report)) kept.push_back(edit);
    if (!kept.empty() && tryEdits(kept, &edited, &report)) {
      result.refused = edits.size() - kept.size();
      result.made = kept.size();
      result.applied = std::move(kept);
      result.text = std::move(edited);
      result.after = std::move(report);
      return result;
    }
  }
  // Nothing made: the text is as it was, and so is its report.
  result.refused = edits.size();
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
  FixResult result = fixText(text, before, sureEdits(before, text), options, hinted);
  for (int round = 1; round < maxRounds && result.made > 0; ++round) {
    std::vector<TextEdit> edits = sureEdits(result.after, result.text);
    if (edits.empty()) break;
    FixResult next = fixText(result.text, result.after, edits, options, hinted);
    if (next.made == 0) break;
    result.made += next.made;
    result.text = std::move(next.text);
    result.after = std::move(next.after);
  }
  // What is left are the sure fixes that would add findings.
  if (result.made > 0) result.refused = sureEdits(result.after, result.text).size();
  result.applied.clear();
  // The hints were for the rounds: the report has them only when asked.
  if (!assistance.hints) {
    Finding none;
    for (Finding& finding : result.after.findings) finding.takeSuggestion(none);
  }
  return result;
}

// The lines of text: [begin, end) of each, its line feed not included.
static std::vector<std::pair<size_t, size_t>> linesOf(std::string_view text)
{
  std::vector<std::pair<size_t, size_t>> lines;
  size_t at = 0;
  while (at < text.size()) {
    const char* feed = (const char*)memchr(text.data() + at, '\n', text.size() - at);
    size_t end = feed == NULL ? text.size() : (size_t)(feed - text.data());
    lines.emplace_back(at, end);
    at = end + 1;
  }
  return lines;
}

static void diffLine(char sign, std::string_view text, std::pair<size_t, size_t> line, std::string& out)
{
  out += sign;
  out.append(text.data() + line.first, line.second - line.first);
  out += '\n';
  if (line.second == text.size()) out += "\\ No newline at end of file\n";
}

std::string unifiedDiff(const std::string& path, std::string_view text, std::string_view edited)
{
  std::string out;
  // Edits change bytes within lines: both texts have the same lines, and
  // the changed ones are those that differ.
  std::vector<std::pair<size_t, size_t>> oldLines = linesOf(text), newLines = linesOf(edited);
  if (oldLines.size() != newLines.size()) return out;
  std::vector<size_t> changed;
  for (size_t i = 0; i < oldLines.size(); ++i) {
    std::string_view a = text.substr(oldLines[i].first, oldLines[i].second - oldLines[i].first);
    std::string_view b = edited.substr(newLines[i].first, newLines[i].second - newLines[i].first);
    if (a != b) changed.push_back(i);
  }
  if (changed.empty()) return out;
  out += "--- " + path + "\n+++ " + path + "\n";
  const size_t context = 3;
  for (size_t c = 0; c < changed.size();) {
    size_t first = changed[c] >= context ? changed[c] - context : 0;
    size_t last = c;
    while (last + 1 < changed.size() && changed[last + 1] - changed[last] <= 2 * context) ++last;
    size_t end = std::min(oldLines.size(), changed[last] + context + 1);
    size_t count = end - first;
    out += "@@ -" + std::to_string(first + 1) + "," + std::to_string(count) + " +" + std::to_string(first + 1) + "," +
           std::to_string(count) + " @@\n";
    size_t next = c;
    for (size_t i = first; i < end;) {
      if (next > last || changed[next] != i) {
        diffLine(' ', text, oldLines[i++], out);
        continue;
      }
      // A run of changed lines: the old ones, then the new ones.
      size_t run = 0;
      while (next + run <= last && changed[next + run] == i + run) ++run;
      for (size_t k = i; k < i + run; ++k) diffLine('-', text, oldLines[k], out);
      for (size_t k = i; k < i + run; ++k) diffLine('+', edited, newLines[k], out);
      i += run;
      next += run;
    }
    c = last + 1;
  }
  return out;
}
