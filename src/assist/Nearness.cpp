// The nearness rule of the hints: an edit distance, letter case ignored, and
// the one candidate near enough to what was written.
#include <string.h>

#include <algorithm>

#include "AsciiCase.h"
#include "Hints.h"
#include "PerThread.h"

// Edit distance with adjacent transpositions (optimal string alignment) of
// two folded texts; any value above bound is given as bound + 1, and the rows
// stop there: most candidates are far, and are known to be after a few.
static size_t boundedDistance(const std::string& x, const std::string& y, size_t bound)
{
  size_t n = x.size(), m = y.size();
  // Three rows, kept between calls: a file may have many findings to hint.
  struct Rows
  {
    std::vector<size_t> before, previous, current;
  };
  Rows& rows = perThread<Rows>();
  std::vector<size_t>& before = rows.before;
  std::vector<size_t>& previous = rows.previous;
  std::vector<size_t>& current = rows.current;
  before.assign(m + 1, 0);
  previous.resize(m + 1);
  current.resize(m + 1);
  for (size_t j = 0; j <= m; ++j) previous[j] = j;
  size_t previousMinimum = 0;
  for (size_t i = 1; i <= n; ++i) {
    current[0] = i;
    size_t rowMinimum = i;
    for (size_t j = 1; j <= m; ++j) {
      size_t best = std::min({ previous[j] + 1, current[j - 1] + 1, previous[j - 1] + (x[i - 1] == y[j - 1] ? 0 : 1) });
      if (i > 1 && j > 1 && x[i - 1] == y[j - 2] && x[i - 2] == y[j - 1]) best = std::min(best, before[j - 2] + 1);
      current[j] = best;
      rowMinimum = std::min(rowMinimum, best);
    }
    // A transposition reaches back two rows: two rows above the bound end it.
    if (rowMinimum > bound && previousMinimum > bound) return bound + 1;
    previousMinimum = rowMinimum;
    before.swap(previous);
    previous.swap(current);
  }
  return std::min(previous[m], bound + 1);
}

size_t hintDistance(const std::string& a, const std::string& b)
{
  return boundedDistance(asciiFolded(a), asciiFolded(b), a.size() + b.size());
}

// A lower bound of the distance, in one pass: the letters one text has more
// of than the other (every edit changes that count by at most one).
static size_t letterDifference(const std::string& x, const std::string& y)
{
  int counts[256] = { 0 };
  for (unsigned char c : x) ++counts[c];
  for (unsigned char c : y) --counts[c];
  size_t more = 0, fewer = 0;
  for (unsigned char c : x) {
    if (counts[c] > 0) more += (size_t)counts[c];
    counts[c] = 0;
  }
  for (unsigned char c : y) {
    if (counts[c] < 0) fewer += (size_t)-counts[c];
    counts[c] = 0;
  }
  return std::max(more, fewer);
}

// The one candidate near enough to what was written: at most 2 edits, fewer
// than a third of its length; none when two are equally near.
const char* nearestName(const std::string& written, const std::vector<const char*>& candidates)
{
  const char* best = NULL;
  // Near enough: at most 2, and less than a third of the length.
  size_t limit = std::min<size_t>(2, written.size() == 0 ? 0 : (written.size() - 1) / 3);
  size_t bestDistance = limit + 1;
  bool tie = false;
  std::string x = asciiFolded(written);
  std::string y;
  for (const char* candidate : candidates) {
    // What can no longer win or tie is not measured.
    size_t bound = best == NULL ? limit : bestDistance;
    size_t length = strlen(candidate);
    size_t gap = length > written.size() ? length - written.size() : written.size() - length;
    if (gap > bound) continue;
    y = asciiFolded(std::string_view(candidate, length));
    if (letterDifference(x, y) > bound) continue;
    size_t d = boundedDistance(x, y, bound);
    if (d < bestDistance) {
      best = candidate;
      bestDistance = d;
      tie = false;
    } else if (d == bestDistance && best != NULL && strcmp(best, candidate) != 0) {
      tie = true;
    }
  }
  if (best == NULL || tie) return NULL;
  return best;
}

