// The settings file of a configuration's folder, .ordalint.json:
//   {"ignore": ["unknown-key"], "ignoreKeys": ["/ACPI/**/Foo"]}
// both members optional, nothing else in it.
#pragma once

#include <string>

#include "SetAside.h"

// The name looked for in a file's folder and the folders above it.
extern const char configFileName[];
// The largest settings file read: a few lines are all it ever needs.
extern const size_t configFileLimit;

// Reads the settings of the file at path (text, its bytes). False, with
// *error naming the place and the fault ("PATH:3:7: ..."), when the text is
// not JSON or not of that shape (a member given twice too), or names a rule
// that does not exist. A message quotes at most a short excerpt of a value.
bool readConfigFile(const std::string& path, const std::string& text, SetAside* settings, std::string* error);

// Reads the settings file at path (at most configFileLimit bytes) and its
// settings; false with *error when it cannot be read, is too large, or
// readConfigFile finds a fault.
bool loadConfigFile(const std::string& path, SetAside* settings, std::string* error);
