// Reading a whole file into memory as the validator takes it: for a regular
// file the size from stat (anything else, a pipe or a device, is read to its
// end, and kept only up to its first NUL, where the text ends), a size limit,
// one buffer of size + 1 bytes with a terminating NUL (and textPadding zero
// bytes after it, FileAccess.h), a non-blocking open,
// and the exact text of each refusal. The system's side is in FileAccess.h.
#pragma once

#include <stddef.h>

#include <string>

enum class ReadFileResult
{
  Read,
  CannotStat,
  TooLarge,
  CannotAllocate,
  CannotOpen,
  CannotRead,
};

// Lines and columns are counted in 32 bits. The end of a file of n bytes can
// be at column n + 1 (one long line) or on line n + 1 (only line feeds), so n
// must stay below 2^31 - 1 for every position to be named exactly.
static const long long maxFileSize = 0x7FFFFFFEll;

// Reads the file at path. On success *text holds size + 1 bytes from malloc
// (text[size] is NUL, textPadding zero bytes follow) for the caller to free. Otherwise *refusal is the line to
// show on standard error, without its line feed, and *text is NULL.
//
// growHeapForLargeFiles changes the process-wide malloc settings for a file
// of 8 MiB and more (one large heap, huge pages): only a process that checks
// one file and then ends should ask for it.
ReadFileResult readFile(const char* path, bool growHeapForLargeFiles, char** text, size_t* size,
                        std::string* refusal);

// Where a stream's bytes come from: at most length of them into into, 0 at
// its end, -1 on an error (errno set).
struct StreamSource
{
  long (*read)(void* context, char* into, size_t length);
  void* context;
};
// Reads a stream (a pipe, a device, standard input) to its end as readFile
// reads one: the same limit, the text kept up to its first NUL, refusals
// naming path.
ReadFileResult readStreamFrom(const char* path, const StreamSource& source, char** text, size_t* size,
                              std::string* refusal);

// The refusal for a file of size bytes whose copy cannot be allocated.
void allocationRefusal(size_t size, const char* path, std::string* refusal);

// Reads exactly len bytes; -1 when read fails or the file ends early.
long read_all(int fd, void* buf, size_t len);
