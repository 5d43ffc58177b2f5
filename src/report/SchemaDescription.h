// The configuration's schema as data, and the look-ups the hints make in it.
#pragma once

#include <string>
#include <vector>

#include "XmlSchema.h"

// Described once per process, from a root made for the purpose.
const XmlSchemaNode& configSchema();

// The description as one JSON document (its shape is in ordalint-each(1)).
void writeSchemaJson(std::string& out);

// The node a finding's tag path names ("/SMBIOS/Memory/Modules[1]/Type"),
// key names matched ignoring ASCII case; NULL when the path leaves the schema
// or runs through a dictionary with free keys.
const XmlSchemaNode* schemaNodeAt(const std::string& path);

// The dictionary the path names, looking through a union to its dictionary.
const XmlSchemaNode* schemaDictAt(const std::string& path);

// The paths of the dictionaries that have a key of that name (ASCII case
// ignored), array elements written "[]", in table order; *spelling, when
// given, is the name as the first of them writes it.
std::vector<std::string> schemaDictsWithKey(const std::string& name, std::string* spelling = NULL);

// The nodes with a word list held by a key of that name.
std::vector<const XmlSchemaNode*> schemaWordListsOfKey(const std::string& name);
