// The nearness rule of the hints, for the hints and their tests.
#pragma once

#include <stddef.h>

#include <string>
#include <vector>

#include "Report.h"
#include "SchemaDescription.h"

// Edit distance with adjacent transpositions, ASCII case ignored.
size_t hintDistance(const std::string& a, const std::string& b);

// The one candidate near enough to what was written (at most 2 edits and
// fewer than a third of its length), or NULL, also when two are equally near.
const char* nearestName(const std::string& written, const std::vector<const char*>& candidates);
