#include "ProgramEntry.h"

// The arguments are the bytes the shell passed, and the streams are binary.
int main(int argc, char** argv)
{
  return programMain(argc, argv);
}
