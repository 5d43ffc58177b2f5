// The program's own abort: the same closing line and status as panic. The
// build links it into every native program; the web engine keeps the C
// library's.
#include "panic.h"

#include <stdio.h>

extern "C" void abort(void) noexcept
{
  puts("A fatal error happened. System halted");
  for (;;) CpuDeadLoop();
}
