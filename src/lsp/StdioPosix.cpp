/*
 * Reads and writes descriptors 0 and 1 with plain system calls, repeating one that a signal
 * interrupted; a short write goes on with the rest.
 */
#include <errno.h>
#include <unistd.h>

#include "Stdio.h"

void useBinaryStdio() {}

size_t readInput(char* buffer, size_t size)
{
  for (;;) {
    ssize_t n = read(0, buffer, size);
    if (n >= 0) return (size_t)n;
    if (errno != EINTR) return 0;
  }
}

bool writeOutput(const char* bytes, size_t size)
{
  while (size > 0) {
    ssize_t n = write(1, bytes, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes += n;
    size -= (size_t)n;
  }
  return true;
}
