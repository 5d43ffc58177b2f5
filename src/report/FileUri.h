// A file's path as a URI reference (RFC 3986), as SARIF locates an artifact.
#pragma once

#include <string>
#include <string_view>

#include "Folders.h"

// Relative to the working folder, with '/' between its segments, when the
// path is inside it; else a file URI ("file:///etc/x", "file:///C:/x",
// "file://server/share/x"). Every byte but the unreserved ones and the
// separators is percent-encoded. A Windows path's '\' separates, and its
// working folder is matched without regard to ASCII letter case.
std::string fileUri(std::string_view path, std::string_view workingFolder, PathStyle style);
