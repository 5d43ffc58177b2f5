// The settings file of a configuration's folder, .ordalint.json:
//   {"ignore": ["unknown-key"], "ignoreKeys": ["/ACPI/**/Foo"]}
// both members optional, nothing else in it.
#pragma once

#include <string>

#include "SetAside.h"

// The name looked for in a file's folder and the folders above it.
extern const char configFileName[];

// Reads the settings of the file at path (text, its bytes). False, with
// *error naming the place and the fault ("PATH:3:7: ..."), when the text is
// not JSON or not of that shape, or names a rule that does not exist.
bool readConfigFile(const std::string& path, const std::string& text, SetAside* settings, std::string* error);
