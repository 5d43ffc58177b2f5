// Stopping at once when asked to: an interrupt (Ctrl-C, SIGINT) ends the
// process with status 130, a request to terminate (SIGTERM; on Windows the
// console being closed, or the session ending) with 143. Nothing is flushed:
// what was written stays written, and the run is not reported as complete.
// A temporary file noted as pending (PendingFiles.h) is removed first.
#pragma once

void exitOnInterrupt(void);
