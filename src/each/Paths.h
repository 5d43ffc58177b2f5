// The files ordalint-each checks: the paths of its command line and of the
// lists it is given, each folder among them replaced by the files below it
// that are named config.plist or match an --include pattern.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "Options.h"

// The paths in order: the command line's, then each list's. A folder's files
// come in the order of their names' bytes, a folder's own at the place of
// its name among them; hidden files and folders and links to folders are
// passed over. -1, or 2 once the error is said on standard error: a list or
// a folder that cannot be read, a folder with no file to check.
int collectPaths(const Options& options, std::vector<std::string>* paths);

// Whether name matches pattern, in any ASCII letter case: '*' stands for any
// bytes, '?' for one, "[abc]" and "[a-z]" for one of a set ("[!...]" for one
// outside it); any other byte for itself.
bool globMatch(std::string_view pattern, std::string_view name);
