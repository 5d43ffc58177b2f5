// Another program holding a file, for the tests of the Windows build:
//   hold-file.exe PATH
// keeps PATH open without sharing it, as an editor or a backup program may;
// prints "held" once it holds it, and holds it until standard input ends.
#include <stdio.h>
#include <windows.h>

extern "C" int wmain(int argc, wchar_t** argv)
{
  if (argc != 2) return 2;
  HANDLE file = CreateFileW(argv[1], GENERIC_READ | GENERIC_WRITE, 0, NULL, OPEN_EXISTING, 0, NULL);
  if (file == INVALID_HANDLE_VALUE) return 1;
  puts("held");
  fflush(stdout);
  while (getchar() != EOF) {
  }
  CloseHandle(file);
  return 0;
}
