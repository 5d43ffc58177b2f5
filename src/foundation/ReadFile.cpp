#include "ReadFile.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdarg.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

// A large file's text and what its check builds can take a few times its
// size, and faulting that in page by page costs about as much as the check
// itself. So the heap is grown once for all of it and asked for huge pages. When that much cannot be had, the
// buffer is allocated as usual.
static char* allocateReadBuffer(size_t size, bool growHeap)
{
#if defined(__GLIBC__) && defined(MADV_HUGEPAGE)
  if (growHeap && size >= ((size_t)8 << 20)) {
    size_t pad = size > INT_MAX / 6 ? INT_MAX : size * 6;
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, (int)pad);
    mallopt(M_TOP_PAD, (int)pad);
    char* heapStart = (char*)sbrk(0);
    char* buffer = (char*)malloc(size + 1);
    mallopt(M_TOP_PAD, 128 * 1024);
    if (buffer != NULL) {
      const uintptr_t huge = (uintptr_t)2 << 20;
      uintptr_t from = ((uintptr_t)heapStart + huge - 1) & ~(huge - 1);
      uintptr_t to = (uintptr_t)sbrk(0) & ~(huge - 1);
      if (to > from) madvise((void*)from, to - from, MADV_HUGEPAGE);
      return buffer;
    }
    mallopt(M_MMAP_MAX, 65536);
  }
#else
  (void)growHeap;
#endif
  return (char*)malloc(size + 1);
}

long read_all(int fd, void* buf, size_t len)
{
  if (len == 0) return 0;
  size_t total = 0;
  for (;;) {
    size_t request = len - total;
    if (request > 65536) request = 65536;
    ssize_t got = read(fd, (char*)buf + total, request);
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

// A pipe or a character device has no meaningful stat size: it is read to its
// end, in growing steps, and refused as too large once it passes the limit.
// Blocking reads, so that a slow writer is waited for; a FIFO without a writer
// still ends at once (read returns 0 when no writer is left).
static ReadFileResult readStream(const char* path, int fd, char** text, size_t* size, std::string* refusal)
{
  int flags = fcntl(fd, F_GETFL);
  if (flags != -1) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  const size_t limit = (size_t)maxFileSize;
  size_t capacity = 65536;
  char* buffer = (char*)malloc(capacity + 1);
  if (buffer == NULL) {
    close(fd);
    return refuse(ReadFileResult::CannotAllocate, refusal, "Cannot allocate %zu bytes to read file '%s'\n", capacity + 1, path);
  }
  size_t total = 0;
  for (;;) {
    if (total == capacity) {
      if (capacity > limit) {
        close(fd);
        free(buffer);
        return refuse(ReadFileResult::TooLarge, refusal,
                      "Cannot check file '%s': it is %lld bytes long, more than the 2147483646 bytes a configuration may have\n",
                      path, (long long)total);
      }
      // One byte past the limit is enough to know the file is too large.
      size_t grown = capacity > limit / 2 ? limit + 1 : capacity * 2;
      char* larger = (char*)realloc(buffer, grown + 1);
      if (larger == NULL) {
        close(fd);
        free(buffer);
        return refuse(ReadFileResult::CannotAllocate, refusal, "Cannot allocate %zu bytes to read file '%s'\n", grown + 1, path);
      }
      buffer = larger;
      capacity = grown;
    }
    size_t request = capacity - total;
    if (request > 65536) request = 65536;
    ssize_t got = read(fd, buffer + total, request);
    if (got == -1) {
      if (errno == EINTR) continue;
      int error = errno;
      close(fd);
      free(buffer);
      return refuse(ReadFileResult::CannotRead, refusal, "Cannot read file '%s'. Errno %s\n", path, strerror(error));
    }
    if (got == 0) break;
    total += (size_t)got;
  }
  close(fd);
  buffer[total] = 0;
  *text = buffer;
  *size = total;
  return ReadFileResult::Read;
}

ReadFileResult readFile(const char* path, bool growHeapForLargeFiles, char** text, size_t* size,
                        std::string* refusal)
{
  *text = NULL;
  *size = 0;
  struct stat st;
  if (stat(path, &st) != 0) return refuse(ReadFileResult::CannotStat, refusal, "Cannot stat file '%s'\n", path);
  if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) {
    // Non-blocking, so that a FIFO without a writer cannot hang the open.
    int fd = open(path, O_RDONLY | O_NONBLOCK);
    if (fd < 0) {
      int error = errno;
      return refuse(ReadFileResult::CannotOpen, refusal, "Cannot open file '%s'. Errno %s\n", path, strerror(error));
    }
    return readStream(path, fd, text, size, refusal);
  }
  if ((long long)st.st_size > maxFileSize) {
    return refuse(ReadFileResult::TooLarge, refusal,
                  "Cannot check file '%s': it is %lld bytes long, more than the 2147483646 bytes a configuration may have\n",
                  path, (long long)st.st_size);
  }
  size_t length = (size_t)st.st_size;
  char* buffer = allocateReadBuffer(length, growHeapForLargeFiles);
  if (buffer == NULL) {
    allocationRefusal(length, path, refusal);
    return ReadFileResult::CannotAllocate;
  }
  // Non-blocking, so that a FIFO without a writer cannot hang the check.
  int fd = open(path, O_RDONLY | O_NONBLOCK);
  if (fd < 0) {
    int error = errno;
    free(buffer);
    return refuse(ReadFileResult::CannotOpen, refusal, "Cannot open file '%s'. Errno %s\n", path, strerror(error));
  }
  if (read_all(fd, buffer, length) != (long)length) {
    int error = errno;
    close(fd);
    free(buffer);
    return refuse(ReadFileResult::CannotRead, refusal, "Cannot read file '%s'. Errno %s\n", path, strerror(error));
  }
  close(fd);
  buffer[length] = 0;
  *text = buffer;
  *size = length;
  return ReadFileResult::Read;
}
