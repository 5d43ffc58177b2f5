#include "ProgramEntry.h"

#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <stdlib.h>

#include "unicode_conversions.h"

// wmain: the arguments as UTF-16, whatever the console's code page, so that
// any path reaches the program; main's would be in the code page, with "?"
// for every character it lacks.
extern "C" int wmain(int argc, wchar_t** wargv)
{
  // The report is the same bytes as on any other system.
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  char** argv = (char**)malloc(((size_t)argc + 1) * sizeof(char*));
  if (argv == NULL) {
    fputs("Out of memory\n", stderr);
    return 1;
  }
  for (int i = 0; i < argc; ++i) {
    size_t size = utf8_size_of_wchar_string(wargv[i]) + 1;
    argv[i] = (char*)malloc(size);
    if (argv[i] == NULL) {
      fputs("Out of memory\n", stderr);
      return 1;
    }
    utf8_string_from_wchar_string(argv[i], size, wargv[i]);
  }
  argv[argc] = NULL;
  return programMain(argc, argv);
}
