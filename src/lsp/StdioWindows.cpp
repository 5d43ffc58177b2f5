/*
 * Standard input and output over the C runtime's descriptors, each request cut to 0x40000000 bytes
 * so that its count fits the int returned.
 */
#include <fcntl.h>
#include <io.h>

#include "Stdio.h"

void setUpStdio()
{
  _setmode(0, _O_BINARY);
  _setmode(1, _O_BINARY);
}

size_t readInput(char* buffer, size_t size)
{
  int n = _read(0, buffer, size > 0x40000000 ? 0x40000000 : (unsigned)size);
  return n > 0 ? (size_t)n : 0;
}

bool writeOutput(const char* bytes, size_t size)
{
  while (size > 0) {
    int n = _write(1, bytes, size > 0x40000000 ? 0x40000000 : (unsigned)size);
    if (n <= 0) return false;
    bytes += n;
    size -= (size_t)n;
  }
  return true;
}
