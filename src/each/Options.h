// ordalint-each's command line: its options read into one struct, from a
// table of options (which also makes --help), and the paths checked before
// anything is read.
#pragma once

#include <string>
#include <vector>

#include "SetAside.h"
#include "Writers.h"

enum class Strictness { None, Errors, Warnings };
enum class FixMode { None, Fix, Diff };
// What the run does: check the paths, print the configuration as read
// (--effective) or compare two (--compare), or print what an option asks
// for (as soon as it is read: the options after it are not).
enum class Action { Check, Effective, Compare, Help, Version, Schema, Explain, ListRules, Redact };
// What --effective and --compare write.
enum class ConfigurationFormat { Plist, Json, Text };
// Whether the summary goes to standard error: when it is a terminal, always
// (--summary) or never (--quiet).
enum class SummaryMode { Terminal, Always, Never };

struct Options
{
  Action action = Action::Check;
  const char* explained = NULL; // --explain's rule
  Strictness strictness = Strictness::None;
  const ReportFormat* format = reportFormat("text");
  const char* formatName = NULL; // as --format gave it
  ConfigurationFormat configurationFormat = ConfigurationFormat::Plist; // --effective's or --compare's
  bool notes = false; // --notes
  long jobs = 0; // 0: one per processor
  bool hints = false;
  const char* stdinName = NULL; // --stdin-filename
  FixMode fixMode = FixMode::None;
  bool breakHardLinks = false; // --break-hard-links, with --fix
  SetAside given; // --ignore and --ignore-key
  bool readConfig = true;
  SummaryMode summary = SummaryMode::Terminal;
  bool statistics = false;
  const char* redactPath = NULL; // --redact FILE
  // What a folder is searched for besides config.plist: file name patterns.
  std::vector<std::string> includes;
  // --files-from: files that name a path a line ("-": standard input).
  std::vector<const char*> lists;
  // The paths of the command line, argv's own.
  std::vector<const char*> paths;
};

// Reads the command line into *options: -1 when it could be, else the
// status of a usage error, which is then said on standard error.
int parseOptions(int argc, char** argv, Options* options);

// What the paths to check must be, once they are known (the command line's,
// the lists', what the folders hold): -1, or 2 once the error is said.
int checkPaths(const Options& options, const std::vector<std::string>& paths);

// What --effective and --compare take: their formats and their one or two
// paths of the command line, with nothing that would change a file: -1, or
// 2 once the error is said.
int checkConfigurationMode(Options& options);

// What ordalint-each --help prints: every option, a line each, by group.
std::string usageText();
