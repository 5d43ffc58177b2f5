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

static bool matchFrom(const std::vector<std::string_view>& pattern, size_t p, const std::vector<std::string_view>& path,
                      size_t q)
{
  for (; p < pattern.size(); ++p, ++q) {
    if (pattern[p] == "**") {
      for (size_t skip = q; skip <= path.size(); ++skip)
        if (matchFrom(pattern, p + 1, path, skip)) return true;
      return false;
    }
    if (q >= path.size() || !componentMatches(pattern[p], path[q])) return false;
  }
  return q == path.size();
}

bool keyPatternMatches(std::string_view pattern, std::string_view path)
{
  if (path.empty() || path[0] != '/' || pattern.empty() || pattern[0] != '/') return false;
  return matchFrom(componentsOf(pattern), 0, componentsOf(path), 0);
}

bool keyPatternMatches(std::string_view pattern, const Finding& finding)
{
  std::string_view dictionary;
  std::string_view key = finding.pathKey(&dictionary);
  if (key.empty()) return keyPatternMatches(pattern, finding.path());
  if (pattern.empty() || pattern[0] != '/') return false;
  std::vector<std::string_view> parts = dictionary.empty() ? std::vector<std::string_view>() : componentsOf(dictionary);
  parts.push_back(key);
  return matchFrom(componentsOf(pattern), 0, parts, 0);
}

void setAsideFindings(Report* report, const SetAside& settings)
{
  if (settings.empty()) return;
  std::vector<size_t> ruleCounts(settings.rules.size(), 0), keyCounts(settings.keys.size(), 0);
  std::vector<Finding>& findings = report->findings;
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
    ++kept;
  }
  findings.resize(kept);
  for (size_t r = 0; r < settings.rules.size(); ++r) report->setAside.push_back({ false, settings.rules[r], ruleCounts[r] });
  for (size_t k = 0; k < settings.keys.size(); ++k) report->setAside.push_back({ true, settings.keys[k], keyCounts[k] });
}
