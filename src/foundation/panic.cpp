/*
 * Prints the given message, if there is one, and a closing line, then ends the process through
 * exit, which flushes standard output.
 */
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
