#include "Terminal.h"

#include <windows.h>

// _isatty holds any character device for a terminal, the NUL device too:
// only a console has a console mode.
bool standardErrorIsTerminal()
{
  DWORD mode;
  return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}
