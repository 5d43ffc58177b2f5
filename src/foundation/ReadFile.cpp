#include "ReadFile.h"

#include <errno.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "FileAccess.h"

long read_all(int fd, void* buf, size_t len)
{
  if (len == 0) return 0;
  size_t total = 0;
  for (;;) {
    size_t request = len - total;
    if (request > 65536) request = 65536;
    long got = readSome(fd, (char*)buf + total, request);
    if (got == -1) return -1;
    if (got == 0) return -1;
    total += (size_t)got;
    if (total == len) return (long)len;
  }
}

static ReadFileResult refuse(ReadFileResult result, std::string* refusal, const char* format, ...)
  __attribute__((format(printf, 3, 4)));

static ReadFileResult refuse(ReadFileResult result, std::string* refusal, const char* format, ...)
{
  va_list args;
  va_start(args, format);
  char small[512];
  va_list again;
  va_copy(again, args);
  int length = vsnprintf(small, sizeof small, format, args);
  va_end(args);
  if (length < 0) length = 0;
  if ((size_t)length < sizeof small) {
    refusal->assign(small, (size_t)length);
  } else {
    refusal->resize((size_t)length);
    vsnprintf(&(*refusal)[0], (size_t)length + 1, format, again);
  }
  va_end(again);
  // The line is kept without its line feed: the caller decides where it goes.
  if (!refusal->empty() && refusal->back() == '\n') refusal->pop_back();
  return result;
}

void allocationRefusal(size_t size, const char* path, std::string* refusal)
{
  refuse(ReadFileResult::CannotAllocate, refusal, "Cannot allocate %zu bytes to read file '%s'\n", size + 1, path);
}

// A descriptor's bytes, a read interrupted by a signal read again.
static long readDescriptor(void* context, char* into, size_t length)
{
  for (;;) {
    long got = readSome(*(int*)context, into, length);
    if (got != -1 || errno != EINTR) return got;
  }
}

// A pipe or a character device has no meaningful stat size: it is read to its
// end, in growing steps, and refused as too large once it passes the limit.
// The text ends at its first NUL for the reader, so from there on the bytes
// are only counted, not kept: an endless device (/dev/zero, /dev/urandom)
// costs no more memory than its text before the NUL.
ReadFileResult readStreamFrom(const char* path, const StreamSource& source, char** text, size_t* size,
                              std::string* refusal)
{
  *text = NULL;
  *size = 0;
  const size_t limit = (size_t)maxFileSize;
  size_t capacity = 65536;
  char* buffer = (char*)malloc(capacity + 1);
  if (buffer == NULL) {
    return refuse(ReadFileResult::CannotAllocate, refusal, "Cannot allocate %zu bytes to read file '%s'\n", capacity + 1, path);
  }
  size_t total = 0;      // read
  size_t kept = 0;       // in buffer
  char* dropped = NULL;  // after the NUL: where the bytes read go
  for (;;) {
    if (kept == capacity && dropped == NULL) {
      // One byte past the limit is enough to know the stream is too large.
      size_t grown = capacity > limit / 2 ? limit + 1 : capacity * 2;
      char* larger = (char*)realloc(buffer, grown + 1);
      if (larger == NULL) {
            free(buffer);
        return refuse(ReadFileResult::CannotAllocate, refusal, "Cannot allocate %zu bytes to read file '%s'\n", grown + 1, path);
      }
      buffer = larger;
      capacity = grown;
    }
    char* into = dropped != NULL ? dropped : buffer + kept;
    size_t request = dropped != NULL ? 65536 : capacity - kept;
    if (request > 65536) request = 65536;
    long got = source.read(source.context, into, request);
    if (got == -1) {
      int error = errno;
        free(buffer);
      free(dropped);
      return refuse(ReadFileResult::CannotRead, refusal, "Cannot read file '%s'. Errno %s\n", path, strerror(error));
    }
    if (got == 0) break;
    total += (size_t)got;
    if (total > limit) {
        free(buffer);
      free(dropped);
      return refuse(ReadFileResult::TooLarge, refusal,
                    "Cannot check file '%s': it is longer than the 2147483646 bytes a configuration may have\n", path);
    }
    if (dropped != NULL) continue;
    char* nul = (char*)memchr(into, 0, (size_t)got);
    if (nul == NULL) {
      kept += (size_t)got;
      continue;
    }
    // The text is complete: what comes after the chunk that holds the NUL
    // goes, and so does the room it was growing into. The chunk itself stays,
    // so that what follows the text's end can still be told (UTF-16 text).
    kept += (size_t)got;
    char* smaller = (char*)realloc(buffer, kept + 1);
    if (smaller != NULL) buffer = smaller;
    dropped = (char*)malloc(65536);
    if (dropped == NULL) {
      free(buffer);
      return refuse(ReadFileResult::CannotAllocate, refusal, "Cannot allocate %zu bytes to read file '%s'\n", (size_t)65536, path);
    }
  }
  free(dropped);
  buffer[kept] = 0;
  *text = buffer;
  *size = kept;
  return ReadFileResult::Read;
}

ReadFileResult readFile(const char* path, bool growHeapForLargeFiles, char** text, size_t* size,
                        std::string* refusal)
{
  *text = NULL;
  *size = 0;
  FileKind kind;
  long long fileSize;
  if (fileStatus(path, &kind, &fileSize) != 0)
    return refuse(ReadFileResult::CannotStat, refusal, "Cannot stat file '%s'\n", path);
  if (kind == FileKind::Stream) {
    int fd = openForReading(path, kind);
    if (fd < 0) {
      int error = errno;
      return refuse(ReadFileResult::CannotOpen, refusal, "Cannot open file '%s'. Errno %s\n", path, strerror(error));
    }
    StreamSource source = { readDescriptor, &fd };
    ReadFileResult result = readStreamFrom(path, source, text, size, refusal);
    closeFile(fd);
    return result;
  }
  if (fileSize > maxFileSize) {
    return refuse(ReadFileResult::TooLarge, refusal,
                  "Cannot check file '%s': it is %lld bytes long, more than the 2147483646 bytes a configuration may have\n",
                  path, fileSize);
  }
  size_t length = (size_t)fileSize;
  char* buffer = allocateTextBuffer(length, growHeapForLargeFiles);
  if (buffer == NULL) {
    allocationRefusal(length, path, refusal);
    return ReadFileResult::CannotAllocate;
  }
  int fd = openForReading(path, kind);
  if (fd < 0) {
    int error = errno;
    free(buffer);
    return refuse(ReadFileResult::CannotOpen, refusal, "Cannot open file '%s'. Errno %s\n", path, strerror(error));
  }
  if (read_all(fd, buffer, length) != (long)length) {
    int error = errno;
    closeFile(fd);
    free(buffer);
    return refuse(ReadFileResult::CannotRead, refusal, "Cannot read file '%s'. Errno %s\n", path, strerror(error));
  }
  closeFile(fd);
  buffer[length] = 0;
  *text = buffer;
  *size = length;
  return ReadFileResult::Read;
}
