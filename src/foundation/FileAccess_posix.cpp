#include "FileAccess.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <limits.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

int fileStatus(const char* path, FileKind* kind, long long* size)
{
  struct stat st;
  if (stat(path, &st) != 0) return -1;
  *kind = S_ISREG(st.st_mode) ? FileKind::Regular : S_ISDIR(st.st_mode) ? FileKind::Directory : FileKind::Stream;
  *size = (long long)st.st_size;
  return 0;
}

int openForReading(const char* path, FileKind kind)
{
  // Non-blocking, so that a FIFO without a writer cannot hang the open.
  int fd = open(path, O_RDONLY | O_NONBLOCK);
  if (fd >= 0 && kind == FileKind::Stream) {
    // Blocking reads, so that a slow writer is waited for; a FIFO without a
    // writer still ends at once (read returns 0 when no writer is left).
    int flags = fcntl(fd, F_GETFL);
    if (flags != -1) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  }
  return fd;
}

long readSome(int fd, void* buffer, size_t length)
{
  return (long)read(fd, buffer, length);
}

void closeFile(int fd)
{
  close(fd);
}

// A large file's text and what its check builds can take a few times its
// size, and faulting that in page by page costs about as much as the check
// itself. So the heap is grown once for all of it and asked for huge pages. When that much cannot be had, the
// buffer is allocated as usual.
char* allocateTextBuffer(size_t size, bool growHeap)
{
#if defined(__GLIBC__) && defined(MADV_HUGEPAGE)
  if (growHeap && size >= ((size_t)8 << 20)) {
    size_t pad = size > INT_MAX / 6 ? INT_MAX : size * 6;
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, (int)pad);
    mallopt(M_TOP_PAD, (int)pad);
    char* heapStart = (char*)sbrk(0);
    char* buffer = (char*)malloc(size + 1 + textPadding);
    mallopt(M_TOP_PAD, 128 * 1024);
    if (buffer != NULL) {
      const uintptr_t huge = (uintptr_t)2 << 20;
      uintptr_t from = ((uintptr_t)heapStart + huge - 1) & ~(huge - 1);
      uintptr_t to = (uintptr_t)sbrk(0) & ~(huge - 1);
      if (to > from) madvise((void*)from, to - from, MADV_HUGEPAGE);
      memset(buffer + size + 1, 0, textPadding);
      return buffer;
    }
    mallopt(M_MMAP_MAX, 65536);
  }
#else
  (void)growHeap;
#endif
  char* buffer = (char*)malloc(size + 1 + textPadding);
  if (buffer != NULL) memset(buffer + size + 1, 0, textPadding);
  return buffer;
}

bool writeStandardOutput(const char* bytes, size_t size)
{
  while (size > 0) {
    ssize_t n = write(1, bytes, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) {
        struct pollfd ready = { 1, POLLOUT, 0 };
        if (poll(&ready, 1, -1) >= 0 || errno == EINTR) continue;
      }
      return false;
    }
    bytes += n;
    size -= (size_t)n;
  }
  return true;
}
