// What the schema says at the places of an outline, for hover, completion
// and the quick fixes: plain text and names, no protocol.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "Outline.h"
#include "XmlSchema.h"

// The schema's node for an entry of the outline, the free-key dictionaries'
// entries included; NULL when the entry is not known there.
const XmlSchemaNode* schemaOf(const Outline& outline, int node);
// A value's type as a reader would say it: "integer (uint16, 0 to 65535)".
std::string describeValue(const XmlSchemaNode& node);
// The words a value may be, a union's alternatives' included.
std::vector<std::string> wordsOf(const XmlSchemaNode& node);
// What a hover shows for the key: its path, its type, range or words, and
// whether it is known at its place. Names are quoted in Markdown's code
// spans, or in single quotes.
std::string describeKey(const Outline& outline, int key, bool markdown);
// The keys of the dictionary's table that it does not have yet (the key
// except, being typed, not counted), in table order.
std::vector<const XmlSchemaKey*> missingKeys(const Outline& outline, int dict, int except);
