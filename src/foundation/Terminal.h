// Whether a person reads the program's standard error, one source file per
// system: what is said for them alone (a summary) is not written otherwise.
#pragma once

// A terminal (a console on Windows), not a file, a pipe or a device.
bool standardErrorIsTerminal();
