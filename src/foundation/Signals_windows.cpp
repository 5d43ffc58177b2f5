#include "Signals.h"

#include <windows.h>

#include "PendingFiles.h"

// Called on a thread of its own while the others go on: ExitProcess would
// run the C library's exit work under them, TerminateProcess ends them where
// they are, as _exit does on POSIX.
static BOOL WINAPI exitOnControl(DWORD event)
{
  UINT status = event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT ? 130 : 143;
  // A fix's temporary file first: the threads that write one wait.
  removePendingFiles();
  TerminateProcess(GetCurrentProcess(), status);
  return TRUE;
}

void exitOnInterrupt(void)
{
  SetConsoleCtrlHandler(exitOnControl, TRUE);
}
