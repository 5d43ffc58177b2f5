// The unified diff of --diff: edits change bytes within lines, so both texts
// have the same lines and the changed ones are those that differ.
#include <string.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "Fixes.h"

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
