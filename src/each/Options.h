// ordalint-each's command line: its options read into one struct, from a
// table of options, and the paths checked before anything is read.
#pragma once

#include "SetAside.h"
#include "Writers.h"

enum class Strictness { None, Errors, Warnings };
enum class FixMode { None, Fix, Diff };
// What the run does: check the paths, or print what an option asks for (as
// soon as it is read: the options after it are not).
enum class Action { Check, Help, Version, Schema, Redact };

struct Options
{
  Action action = Action::Check;
  Strictness strictness = Strictness::None;
  const ReportFormat* format = reportFormat("text");
  long jobs = 0; // 0: one per processor
  bool hints = false;
  const char* stdinName = NULL; // --stdin-filename
  FixMode fixMode = FixMode::None;
  bool breakHardLinks = false; // --break-hard-links, with --fix
  SetAside given; // --ignore and --ignore-key
  bool readConfig = true;
  const char* redactPath = NULL; // --redact FILE
  // The paths, argv's own.
  char* const* paths = NULL;
  size_t pathCount = 0;
};

// Reads the command line into *options: -1 when it could be, else the
// status of a usage error, which is then said on standard error.
int parseOptions(int argc, char** argv, Options* options);

// The usage ordalint-each --help prints.
extern const char usageText[];
