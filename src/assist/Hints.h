// The hints of a report, and the nearness rule they follow.
#pragma once

#include <stddef.h>

#include <string>
#include <string_view>
#include <vector>

#include "Outline.h"
#include "Report.h"
#include "SchemaDescription.h"

// Fills the hints of the report's findings from the text that was checked.
void addHints(Report* report, const char* text, size_t size);
// The same, with the outline of the text up to its first NUL, the reader's
// text, made when a hint first asks (the fixes' decision may ask too).
void addHints(Report* report, const char* text, size_t size, LazyOutline* keys);

// Edit distance with adjacent transpositions, ASCII case ignored.
size_t hintDistance(const std::string& a, const std::string& b);

// The one candidate near enough to what was written (at most 2 edits and
// fewer than a third of its length), or NULL, also when two are equally near.
const char* nearestName(const std::string& written, const std::vector<const char*>& candidates);
