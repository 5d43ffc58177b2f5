// The programs' entry point, chosen by the build per system. Each program
// defines programMain; the entry calls it with the command line's arguments
// as UTF-8, and with standard output and standard error writing their bytes
// as they are (no line feed becomes "\r\n").
#pragma once

int programMain(int argc, char** argv);
