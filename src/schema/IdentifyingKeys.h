// The keys whose values identify one machine rather than a model of it:
// serial numbers, UUIDs, the board serial and the network address the
// firmware reports. Their values are what a configuration posted for help
// must not show; "redact" (ordalint-each --redact and the web page) replaces
// them with placeholders. Each is a path of the schema's tables, with "[]"
// for an array's element (the unit tests hold each to a key of the schema).
#pragma once

#include <stddef.h>

extern const char* const identifyingKeys[];
extern const size_t identifyingKeyCount;
