#include "OutOfMemory.h"

#include <stdio.h>
#include <unistd.h>

#include <new>

#include "PendingFiles.h"

static thread_local const char* checkedFile = NULL;

const char* setCheckedFile(const char* path)
{
  const char* previous = checkedFile;
  checkedFile = path;
  return previous;
}

void outOfMemory(void)
{
  // Nothing here may allocate: stderr is unbuffered and the line is a plain
  // format. _exit, not exit: other threads may still be using what exit would
  // tear down.
  if (checkedFile != NULL) fprintf(stderr, "Out of memory while checking file '%s'\n", checkedFile);
  else fprintf(stderr, "Out of memory\n");
  // A fix's temporary file must not outlive the process.
  removePendingFiles();
  _exit(1);
}

void installOutOfMemoryHandler(void) { std::set_new_handler(outOfMemory); }
