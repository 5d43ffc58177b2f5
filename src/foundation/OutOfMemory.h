// Running out of memory where no growing operation names itself (an object
// from new, a decode buffer): one line on standard error naming the file being
// checked, then status 1, once any temporary file pending is removed. Never a
// crash, and never a result computed without the memory it needed.
#pragma once

// The file the calling thread checks, named by the line; NULL for none. The
// text must stay valid until the next call, which returns it.
const char* setCheckedFile(const char* path);

void outOfMemory(void) __attribute__((noreturn));

// Makes outOfMemory the new-handler: a failing new ends the process with that
// line instead of an uncaught exception.
void installOutOfMemoryHandler(void);
