// Standard input and output as the protocol needs them: raw bytes, no
// newline translation, no buffering between the server and its client.
// Both block: a client that stops reading stops the server's writes.
#pragma once

#include <stddef.h>

// Puts standard input and output in binary mode; a write to a client that
// has closed its end fails instead of ending the process.
void setUpStdio();
// Reads up to size bytes; 0 at the end of input or on an error.
size_t readInput(char* buffer, size_t size);
// Writes all bytes; false on an error.
bool writeOutput(const char* bytes, size_t size);
