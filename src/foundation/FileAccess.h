// What reading a file takes from the system, one source file per system: the
// file's kind and size, a descriptor to read it through, and the buffer for
// its text; and the writing of standard output. Failures leave errno set,
// for the refusal's text.
#pragma once

#include <stddef.h>

enum class FileKind
{
  Regular,
  Directory,
  // A pipe or a device: no meaningful size, read to its end.
  Stream,
};

// 0, or -1 when the path cannot be examined.
int fileStatus(const char* path, FileKind* kind, long long* size);

// A descriptor for reading, or -1. The open itself never waits (a FIFO
// without a writer); reads from a stream then wait for its writer.
int openForReading(const char* path, FileKind kind);

// As read: the bytes read, 0 at the end, -1 on failure.
long readSome(int fd, void* buffer, size_t length);

void closeFile(int fd);

// The zero bytes that follow the NUL of a text in the buffers made for
// texts, so that a scan can read a word or a vector from any byte up to the
// NUL without asking where the buffer ends.
constexpr size_t textPadding = 16;

// size + 1 + textPadding bytes from malloc for a file's text, the
// textPadding last zeroed, or NULL. growHeap: see readFile.
char* allocateTextBuffer(size_t size, bool growHeap);

// Writes all of bytes to standard output, past interruptions, waiting for
// the descriptor when its other user made it non-blocking (a parent's pipe);
// false, with errno set, when it cannot be written.
bool writeStandardOutput(const char* bytes, size_t size);
