// Fatal errors in the web engine: the same lines and status as the command
// line's panic, but the C library's own abort is kept. Emscripten declares
// abort without noexcept and traps in it, so the program's abort (which only
// repeats panic's last line) has no place here. exit(1) ends the module's
// run; the worker sees it and reports the printed lines.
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
