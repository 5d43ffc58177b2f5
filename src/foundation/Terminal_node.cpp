// Under Node.js (the npm package's programs), emscripten takes every
// standard stream for a terminal: Node's own answer is asked for.
#include "Terminal.h"

#include <emscripten.h>

EM_JS(int, nodeStandardErrorIsTerminal, (), { return require('tty').isatty(2) ? 1 : 0; });

bool standardErrorIsTerminal() { return nodeStandardErrorIsTerminal() != 0; }
