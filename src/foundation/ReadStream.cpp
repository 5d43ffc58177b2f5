#include "ReadStream.h"

#include <errno.h>
#include <stdarg.h>
#include <stdlib.h>
#include <string.h>

static ReadFileResult refuse(ReadFileResult result, std::string* refusal, const char* format, ...)
  __attribute__((format(printf, 3, 4)));

static ReadFileResult refuse(ReadFileResult result, std::string* refusal, const char* format, ...)
{
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  int length = vsnprintf(NULL, 0, format, args);
  va_end(args);
  refusal->resize(length > 0 ? (size_t)length : 0);
  if (length > 0) vsnprintf(&(*refusal)[0], (size_t)length + 1, format, again);
  va_end(again);
  return result;
}

// A stream has no size to ask for: it is read in growing steps, and refused
// as too large once it passes the limit (one byte past it is enough to know).
ReadFileResult readStream(FILE* stream, const char* name, char** text, size_t* size, std::string* refusal)
{
  *text = NULL;
  *size = 0;
  const size_t limit = (size_t)maxFileSize;
  size_t capacity = 65536;
  char* buffer = (char*)malloc(capacity + 1);
  if (buffer == NULL) {
    allocationRefusal(capacity, name, refusal);
    return ReadFileResult::CannotAllocate;
  }
  size_t total = 0;
  for (;;) {
    if (total == capacity) {
      if (capacity > limit) {
        free(buffer);
        return refuse(ReadFileResult::TooLarge, refusal,
                      "Cannot check file '%s': it is %lld bytes long, more than the 2147483646 bytes a configuration may have",
                      name, (long long)total);
      }
      size_t grown = capacity > limit / 2 ? limit + 1 : capacity * 2;
      char* larger = (char*)realloc(buffer, grown + 1);
      if (larger == NULL) {
        free(buffer);
        allocationRefusal(grown, name, refusal);
        return ReadFileResult::CannotAllocate;
      }
      buffer = larger;
      capacity = grown;
    }
    size_t request = capacity - total;
    if (request > 65536) request = 65536;
    size_t got = fread(buffer + total, 1, request, stream);
    total += got;
    if (got == request) continue;
    if (ferror(stream)) {
      int error = errno;
      free(buffer);
      return refuse(ReadFileResult::CannotRead, refusal, "Cannot read file '%s'. Errno %s", name, strerror(error));
    }
    if (feof(stream)) break;
  }
  buffer[total] = 0;
  *text = buffer;
  *size = total;
  return ReadFileResult::Read;
}
