// Reading an open stream (standard input: a pipe, an editor's buffer, a
// redirected file) to its end as the validator takes a file: the same size
// limit, one buffer with a terminating NUL, and refusals worded as readFile's.
#pragma once

#include <stdio.h>

#include <string>

#include "ReadFile.h"

// Reads stream from where it stands to its end; name is the file's name in a
// refusal. On success *text holds size + 1 bytes from malloc (text[size] is
// NUL) for the caller to free; otherwise *refusal is the line to show, without
// its line feed, and *text is NULL. The stream must give bytes as they are
// (standard input in binary mode where the platform has text modes).
ReadFileResult readStream(FILE* stream, const char* name, char** text, size_t* size, std::string* refusal);
