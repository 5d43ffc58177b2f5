// The programs' entry under Node.js, called by the npm package's launcher
// (npm/lib/run.js) with the command line's arguments as the bytes the system
// gave: emscripten's own main would take them as JavaScript strings, in which
// a byte that is not UTF-8 (a Latin-1 file name) is lost. Standard output and
// error are Node's descriptors 1 and 2, written as they are.
#include <emscripten.h>
#include <signal.h>
#include <stdlib.h>

#include "ProgramEntry.h"

extern "C" EMSCRIPTEN_KEEPALIVE void ordalint_main(int argc, char** argv)
{
  exit(programMain(argc, argv));
}

// Whether a write to a closed pipe ends the process, as SIGPIPE does unless
// the program set it aside (the language server does): asked by the
// launcher, since Node ignores the signal itself.
extern "C" EMSCRIPTEN_KEEPALIVE int ordalint_closed_pipe_ends()
{
  struct sigaction now;
  return sigaction(SIGPIPE, NULL, &now) == 0 && now.sa_handler == SIG_DFL;
}
