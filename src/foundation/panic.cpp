#include "panic.h"

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>

extern "C" void CpuDeadLoop(void)
{
  exit(1);
}

void panic(void)
{
  puts("\nA fatal error happened. System halted.");
  for (;;) CpuDeadLoop();
}

void panic(const char* format, ...)
{
  if (format != NULL) {
    va_list va;
    va_start(va, format);
    vprintf(format, va);
    va_end(va);
  }
  puts("\nA fatal error happened. System halted.");
  for (;;) CpuDeadLoop();
}

// The program's own abort: same closing line and status as panic. It lives in
// the same object as panic so that any program linking panic gets it too.
extern "C" void abort(void) noexcept
{
  puts("A fatal error happened. System halted");
  for (;;) CpuDeadLoop();
}
