/*
 * Asks isatty whether standard error is a terminal.
 */
#include "Terminal.h"

#include <unistd.h>

// A closed descriptor 2 gives 0, so false.
bool standardErrorIsTerminal() { return isatty(2) == 1; }
