// Rules and key patterns set aside, matched against each finding.
#include "SetAside.h"

#include <string.h>

#include <algorithm>

#include "AsciiCase.h"

void SetAside::add(const SetAside& other)
{
  for (const std::string& rule : other.rules)
    if (std::find(rules.begin(), rules.end(), rule) == rules.end()) rules.push_back(rule);
  for (const std::string& key : other.keys)
    if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
}

bool knownRule(std::string_view id)
{
  size_t count;
  const MessageRule* rules = messageRules(&count);
  for (size_t i = 0; i < count; ++i)
    if (id == rules[i].id) return true;
  const NoteRuleInfo* notes = noteRules(&count);
  for (size_t i = 0; i < count; ++i)
    if (id == notes[i].id) return true;
  return false;
}

static std::vector<std::string_view> componentsOf(std::string_view path)
{
  std::vector<std::string_view> parts;
  size_t at = 1;
  while (at <= path.size()) {
    size_t slash = path.find('/', at);
    if (slash == std::string_view::npos) slash = path.size();
    parts.push_back(path.substr(at, slash - at));
    at = slash + 1;
  }
  return parts;
}

bool validKeyPattern(std::string_view pattern)
{
  if (pattern.size() < 2 || pattern[0] != '/') return false;
  for (std::string_view part : componentsOf(pattern))
    if (part.empty()) return false;
  return true;
}

static bool componentMatches(std::string_view pattern, std::string_view part)
{
  if (pattern == "*") return true;
  if (asciiEqualIgnoringCase(pattern, part)) return true;
  // A key's name with its indexes after it ("Patches[3]", "Modules[0][1]").
  if (pattern.find('[') == std::string_view::npos) {
    size_t bracket = part.find('[');
    if (bracket != std::string_view::npos && part.back() == ']') return asciiEqualIgnoringCase(pattern, part.substr(0, bracket));
  }
  return false;
}

// One pass per component of the pattern over the path's components, as a
// table of which prefixes of the path the pattern's prefix matches: time in
// pattern length x path length. Trying each split of the path for every '**'
// took exponential time in the count of '**'s.
static bool matchComponents(const std::vector<std::string_view>& pattern, const std::vector<std::string_view>& path)
{
  // Two rows of the table, on the stack for any path of a real file.
  size_t n = path.size() + 1;
  char local[128];
  std::vector<char> large;
  char* reached = local;
  if (2 * n > sizeof local) {
    large.resize(2 * n);
    reached = large.data();
  }
  char* next = reached + n;
  memset(reached, 0, n);
  reached[0] = 1;
  for (std::string_view part : pattern) {
    char any = 0;
    if (part == "**") {
      // Any prefix reached, followed by any number of components.
      for (size_t q = 0; q < n; ++q) {
        any |= reached[q];
        next[q] = any;
      }
    } else {
      next[0] = 0;
      for (size_t q = 0; q + 1 < n; ++q) {
        next[q + 1] = reached[q] && componentMatches(part, path[q]);
        any |= next[q + 1];
      }
    }
    // No prefix of the path is matched: nothing after can be.
    if (!any) return false;
    std::swap(reached, next);
  }
  return reached[n - 1] != 0;
}

bool keyPatternMatches(std::string_view pattern, std::string_view path)
{
  if (path.empty() || path[0] != '/' || pattern.empty() || pattern[0] != '/') return false;
  return matchComponents(componentsOf(pattern), componentsOf(path));
}

bool keyPatternMatches(std::string_view pattern, const Finding& finding)
{
  std::string_view dictionary;
  std::string_view key = finding.pathKey(&dictionary);
  if (key.empty()) return keyPatternMatches(pattern, finding.path());
  if (pattern.empty() || pattern[0] != '/') return false;
  std::vector<std::string_view> parts = dictionary.empty() ? std::vector<std::string_view>() : componentsOf(dictionary);
  parts.push_back(key);
  return matchComponents(componentsOf(pattern), parts);
}

// Notes go by their rule and their path as findings do; a note of a finding
// set aside is told on a line of its own. keptAt: where each finding went.
static void setAsideNotes(Report* report, const SetAside& settings, const std::vector<long>& keptAt,
                          std::vector<size_t>* ruleCounts, std::vector<size_t>* keyCounts)
{
  std::vector<Note>& notes = report->notes;
  // The findings kept among the first f, for each f.
  std::vector<size_t> keptBefore(keptAt.size() + 1, 0);
  for (size_t f = 0; f < keptAt.size(); ++f) keptBefore[f + 1] = keptBefore[f] + (keptAt[f] != Note::none);
  size_t kept = 0;
  for (size_t i = 0; i < notes.size(); ++i) {
    Note& note = notes[i];
    bool drop = false;
    for (size_t r = 0; r < settings.rules.size() && !drop; ++r) {
      if (settings.rules[r] == noteRuleId(note.rule)) {
        ++(*ruleCounts)[r];
        drop = true;
      }
    }
    if (!note.path.empty()) {
      for (size_t k = 0; k < settings.keys.size() && !drop; ++k) {
        if (keyPatternMatches(settings.keys[k], note.path)) {
          ++(*keyCounts)[k];
          drop = true;
        }
      }
    }
    if (drop) continue;
    note.after = keptBefore[note.after];
    if (note.explains != Note::none) note.explains = keptAt[(size_t)note.explains];
    if (kept != i) notes[kept] = std::move(note);
    ++kept;
  }
  notes.resize(kept);
  std::stable_sort(notes.begin(), notes.end(), [](const Note& a, const Note& b) { return a.slot() < b.slot(); });
}

void setAsideFindings(Report* report, const SetAside& settings)
{
  if (settings.empty()) return;
  std::vector<size_t> ruleCounts(settings.rules.size(), 0), keyCounts(settings.keys.size(), 0);
  std::vector<Finding>& findings = report->findings;
  // Where each finding kept went, for the notes: none when set aside.
  std::vector<long> keptAt(report->notes.empty() ? 0 : findings.size(), Note::none);
  size_t kept = 0;
  for (size_t i = 0; i < findings.size(); ++i) {
    Finding& finding = findings[i];
    bool drop = false;
    for (size_t r = 0; r < settings.rules.size() && !drop; ++r) {
      if (finding.rule() == settings.rules[r]) {
        ++ruleCounts[r];
        drop = true;
      }
    }
    if (!finding.path().empty()) {
      for (size_t k = 0; k < settings.keys.size() && !drop; ++k) {
        if (keyPatternMatches(settings.keys[k], finding)) {
          ++keyCounts[k];
          drop = true;
        }
      }
    }
    if (drop) continue;
    if (kept != i) findings[kept] = std::move(finding);
    if (!report->notes.empty()) keptAt[i] = (long)kept;
    ++kept;
  }
  findings.resize(kept);
  if (!report->notes.empty()) setAsideNotes(report, settings, keptAt, &ruleCounts, &keyCounts);
  for (size_t r = 0; r < settings.rules.size(); ++r) report->setAside.push_back({ false, settings.rules[r], ruleCounts[r] });
  for (size_t k = 0; k < settings.keys.size(); ++k) report->setAside.push_back({ true, settings.keys[k], keyCounts[k] });
}
