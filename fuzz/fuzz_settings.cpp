// The settings file and the key patterns: arbitrary bytes read as a
// .ordalint.json, and split at their first NUL into a pattern and a tag path
// for the matcher, which must agree with trying every split of the path at
// each '**' (on inputs short enough for that) and never take time beyond
// pattern length x path length (libFuzzer's -timeout sees that).
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <string>
#include <string_view>
#include <vector>

#include "AsciiCase.h"
#include "ConfigFile.h"
#include "SetAside.h"

namespace {

std::vector<std::string_view> components(std::string_view path)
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

bool same(std::string_view a, std::string_view b)
{
  return a.size() == b.size() && asciiEqualIgnoringCase(a.data(), b.data(), a.size());
}

bool partMatches(std::string_view pattern, std::string_view part)
{
  if (pattern == "*" || same(pattern, part)) return true;
  size_t bracket = part.find('[');
  return pattern.find('[') == std::string_view::npos && bracket != std::string_view::npos && part.back() == ']' &&
         same(pattern, part.substr(0, bracket));
}

bool splitMatch(const std::vector<std::string_view>& pattern, size_t p, const std::vector<std::string_view>& path,
                size_t q)
{
  for (; p < pattern.size(); ++p, ++q) {
    if (pattern[p] == "**") {
      for (size_t skip = q; skip <= path.size(); ++skip)
        if (splitMatch(pattern, p + 1, path, skip)) return true;
      return false;
    }
    if (q >= path.size() || !partMatches(pattern[p], path[q])) return false;
  }
  return q == path.size();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  std::string text((const char*)data, size);
  SetAside settings;
  std::string error;
  if (readConfigFile("fuzz/.ordalint.json", text, &settings, &error)) {
    for (const std::string& rule : settings.rules)
      if (!knownRule(rule)) __builtin_trap();
    for (const std::string& key : settings.keys) {
      if (!validKeyPattern(key)) __builtin_trap();
      keyPatternMatches(key, "/GUI/Custom/Entries[0]/SubEntries[1]/Foo");
    }
  } else {
    // A fault is named in one line of its own, a value by an excerpt: never
    // the whole of a large value.
    if (error.empty() || error.size() > 600 || error.find('\n') != std::string::npos) __builtin_trap();
  }

  size_t nul = text.find('\0');
  if (nul == std::string::npos) return 0;
  std::string_view pattern(text.data(), nul), path(text.data() + nul + 1, text.size() - nul - 1);
  bool matches = keyPatternMatches(pattern, path);
  if (pattern.empty() || pattern[0] != '/' || path.empty() || path[0] != '/') {
    if (matches) __builtin_trap();
    return 0;
  }
  std::vector<std::string_view> patternParts = components(pattern), pathParts = components(path);
  // Every split tried takes exponential time: only short inputs are compared.
  if (patternParts.size() <= 8 && pathParts.size() <= 10 && splitMatch(patternParts, 0, pathParts, 0) != matches)
    __builtin_trap();
  return 0;
}
