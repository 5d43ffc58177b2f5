/*
 * Standard input and output over POSIX read and write: a call interrupted by a signal is tried
 * again, and one that would block waits in poll.
 */
#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include "Stdio.h"

void setUpStdio() { signal(SIGPIPE, SIG_IGN); }

// A descriptor that its other user made non-blocking is waited on.
static bool waitFor(int fd, short events)
{
  struct pollfd p = { fd, events, 0 };
  while (poll(&p, 1, -1) < 0)
    if (errno != EINTR) return false;
  // A hangup or an error wakes poll too; the repeated read or write then reports it.
  return true;
}

size_t readInput(char* buffer, size_t size)
{
  for (;;) {
    ssize_t n = read(0, buffer, size);
    if (n >= 0) return (size_t)n;
    if (errno == EINTR) continue;
    if ((errno == EAGAIN || errno == EWOULDBLOCK) && waitFor(0, POLLIN)) continue;
    return 0;
  }
}

bool writeOutput(const char* bytes, size_t size)
{
  while (size > 0) {
    ssize_t n = write(1, bytes, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      if ((errno == EAGAIN || errno == EWOULDBLOCK) && waitFor(1, POLLOUT)) continue;
      return false;
    }
    // write may take fewer bytes than asked.
    bytes += n;
    size -= (size_t)n;
  }
  return true;
}
