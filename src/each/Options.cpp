#include "Options.h"

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

const char usageText[] =
  "Usage: ordalint-each [--strict | --strict-warnings] [--format FORMAT] [--hints]\n"
  "                     [--fix [--break-hard-links] | --diff]\n"
  "                     [--ignore RULE]... [--ignore-key PATH]... [--no-config] [-j N]\n"
  "                     [--stdin-filename NAME] [--] PATH...\n"
  "       ordalint-each --schema\n"
  "       ordalint-each --redact FILE\n"
  "       ordalint-each --version\n"
  "\n"
  "Checks each PATH as ordalint does, all in one process, and reports them in\n"
  "the order given. In the text format every line ordalint would write is\n"
  "printed as \"PATH: LINE\", standard output to standard output and standard\n"
  "error to standard error, empty lines included. Removing the \"PATH: \"\n"
  "prefix gives ordalint's own output unchanged. A PATH of \"-\" is standard\n"
  "input, named \"<stdin>\" in the reports unless --stdin-filename names it.\n"
  "\n"
  "ordalint's own exit status is 0 whenever the file could be read as a\n"
  "configuration, even when it printed \"Error\" or \"Warning\" lines; it is 1 only\n"
  "when the file cannot be read or the reading stopped at broken markup. Use\n"
  "--strict to fail on findings too.\n"
  "\n"
  "Options:\n"
  "  --strict           a file also fails when it has a finding of severity error\n"
  "                     (an \"Error\" line of the text format)\n"
  "  --strict-warnings  a file also fails when it has any finding, error or\n"
  "                     warning\n"
  "  --format FORMAT    text (the default), json, sarif (SARIF 2.1.0), github\n"
  "                     (GitHub Actions workflow commands) or gnu (the\n"
  "                     compilers' PATH:LINE:COLUMN: error: TEXT [rule] lines)\n"
  "  --stdin-filename NAME\n"
  "                     the name the reports give the file read from \"-\"\n"
  "  --hints            adds to findings what was probably meant (a near key,\n"
  "                     the section of a key, a word of the list, the element\n"
  "                     to write); in the text format as a line \"  hint: ...\"\n"
  "                     after the finding\n"
  "  --fix              makes the sure fixes in each file (a key renamed to its one\n"
  "                     nearest key, a word to its one nearest word, an element\n"
  "                     replaced), when the file checked again has no finding it\n"
  "                     did not have; the report is then that of the fixed file.\n"
  "                     A file that is read-only, not a regular file (a FIFO, a\n"
  "                     device), hard-linked, or whose extended attributes or ACLs\n"
  "                     cannot be kept is left as it is, with a line saying why\n"
  "  --break-hard-links with --fix, writes a file of several hard links as a new\n"
  "                     file under the name given, the other names keeping the\n"
  "                     old text\n"
  "  --diff             prints what --fix would change as a unified diff, instead\n"
  "                     of the report, and writes nothing; exits with 1 when\n"
  "                     something would change\n"
  "  --ignore RULE      drops the findings of the rule (a rule id of the JSON\n"
  "                     report, such as unknown-key); repeatable\n"
  "  --ignore-key PATH  drops the findings about a tag path: '*' stands for one\n"
  "                     key, '**' for any number (/ACPI/**/Foo); repeatable\n"
  "  --no-config        reads no .ordalint.json (found in the file's folder or a\n"
  "                     folder above it, with the same settings as \"ignore\" and\n"
  "                     \"ignoreKeys\" lists)\n"
  "  --schema           prints every key the program knows, as JSON, and exits\n"
  "  --redact FILE      prints FILE with the value of every key that identifies\n"
  "                     one machine (serial numbers, UUIDs, MLB, ROM, and keys\n"
  "                     spelt near them) and every value equal to one of those\n"
  "                     replaced by a placeholder of the same shape, and exits\n"
  "  -j N               checks N files at once; by default one per processor\n"
  "  --version          prints the version and exits\n"
  "  --                 ends the options; every later argument is a path\n"
  "  -h, --help         prints this text and exits\n"
  "\n"
  "Exit status:\n"
  "  0    every file passed: it was read to its end (and, with --strict or\n"
  "       --strict-warnings, has none of the findings named above)\n"
  "  1    at least one file failed, or the report could not be written\n"
  "  2    wrong usage\n"
  "  130  interrupted (SIGINT)\n"
  "  143  terminated (SIGTERM)\n";

static int usageError(const char* format, const char* word)
{
  fprintf(stderr, format, word);
  return 2;
}

namespace {

const int goOn = -1;

// An option: its name, whether it takes a value ("--name VALUE" or
// "--name=VALUE"; for a one-letter option "-xVALUE"), and what it does with
// it (NULL when the value is missing): -1 to go on, 0 to stop reading, or
// the status of a usage error.
struct OptionRow
{
  const char* name;
  bool takesValue;
  int (*apply)(Options* options, const char* value);
};

int strict(Options* o, const char*)
{
  if (o->strictness != Strictness::Warnings) o->strictness = Strictness::Errors;
  return goOn;
}

int strictWarnings(Options* o, const char*)
{
  o->strictness = Strictness::Warnings;
  return goOn;
}

// Stops the reading: what is asked for is done instead of a check.
int act(Options* o, Action action)
{
  o->action = action;
  return 0;
}

int help(Options* o, const char*) { return act(o, Action::Help); }

int hints(Options* o, const char*)
{
  o->hints = true;
  return goOn;
}

int fixMode(Options* o, FixMode mode)
{
  if (o->fixMode != FixMode::None && o->fixMode != mode)
    return usageError("ordalint-each: --fix and --diff cannot go together%s\n", "");
  o->fixMode = mode;
  return goOn;
}

int fix(Options* o, const char*) { return fixMode(o, FixMode::Fix); }
int diff(Options* o, const char*) { return fixMode(o, FixMode::Diff); }

int breakHardLinks(Options* o, const char*)
{
  o->breakHardLinks = true;
  return goOn;
}

int ignore(Options* o, const char* rule)
{
  if (rule == NULL) return usageError("ordalint-each: --ignore needs a rule id (see ordalint-each --help)%s\n", "");
  if (!knownRule(rule))
    return usageError("ordalint-each: --ignore: no rule is called '%s' (a --format sarif log lists every rule)\n", rule);
  o->given.add(SetAside{ { rule }, {} });
  return goOn;
}

int ignoreKey(Options* o, const char* key)
{
  if (key == NULL) return usageError("ordalint-each: --ignore-key needs a tag path (see ordalint-each --help)%s\n", "");
  if (!validKeyPattern(key))
    return usageError("ordalint-each: --ignore-key: '%s' is no tag path (it starts with '/', as /ACPI/**/Foo)\n", key);
  o->given.add(SetAside{ {}, { key } });
  return goOn;
}

int noConfig(Options* o, const char*)
{
  o->readConfig = false;
  return goOn;
}

int schema(Options* o, const char*) { return act(o, Action::Schema); }

int redact(Options* o, const char* path)
{
  if (path == NULL) return usageError("ordalint-each: --redact needs a file (see ordalint-each --help)%s\n", "");
  o->redactPath = path;
  return act(o, Action::Redact);
}
int version(Options* o, const char*) { return act(o, Action::Version); }

int format(Options* o, const char* name)
{
  if (name == NULL) return usageError("ordalint-each: --format needs a format (see ordalint-each --help)\n", "");
  o->format = reportFormat(name);
  if (o->format == NULL) return usageError("ordalint-each: unknown format '%s': text, json, sarif, github or gnu\n", name);
  return goOn;
}

int stdinFilename(Options* o, const char* name)
{
  if (name == NULL || *name == 0)
    return usageError("ordalint-each: --stdin-filename needs a name (see ordalint-each --help)\n", "");
  o->stdinName = name;
  return goOn;
}

int jobs(Options* o, const char* number)
{
  if (number == NULL) number = "";
  char* end;
  errno = 0;
  o->jobs = strtol(number, &end, 10);
  if (*number < '0' || *number > '9' || *end != 0 || errno != 0 || o->jobs < 1 || o->jobs > 1024)
    return usageError("ordalint-each: -j needs a number of files from 1 to 1024, not '%s'\n", number);
  return goOn;
}

const OptionRow optionRows[] = {
  { "--strict", false, strict },
  { "--strict-warnings", false, strictWarnings },
  { "-h", false, help },
  { "--help", false, help },
  { "--hints", false, hints },
  { "--fix", false, fix },
  { "--diff", false, diff },
  { "--break-hard-links", false, breakHardLinks },
  { "--ignore", true, ignore },
  { "--ignore-key", true, ignoreKey },
  { "--no-config", false, noConfig },
  { "--schema", false, schema },
  { "--redact", true, redact },
  { "--version", false, version },
  { "--format", true, format },
  { "--stdin-filename", true, stdinFilename },
  { "-j", true, jobs },
};

// The row arg names, and where its value is written in it; NULL for none.
const OptionRow* optionOf(const char* arg, const char** inlineValue)
{
  *inlineValue = NULL;
  for (const OptionRow& row : optionRows) {
    size_t n = strlen(row.name);
    if (strncmp(arg, row.name, n) != 0) continue;
    if (arg[n] == 0) return &row;
    if (!row.takesValue) continue;
    bool letter = n == 2; // "-j4"; a long option's value follows '='
    if (letter || arg[n] == '=') {
      *inlineValue = arg + n + (letter ? 0 : 1);
      return &row;
    }
  }
  return NULL;
}

// What the paths must be, once the options are read.
int checkPaths(const Options& o)
{
  if (o.pathCount == 0) return usageError("ordalint-each: no path given (see ordalint-each --help)\n", "");
  int standardInputs = 0;
  for (size_t p = 0; p < o.pathCount; ++p) standardInputs += strcmp(o.paths[p], "-") == 0;
  if (standardInputs > 1) return usageError("ordalint-each: standard input ('-') can be read only once\n", "");
  if (o.stdinName != NULL && standardInputs == 0)
    return usageError("ordalint-each: --stdin-filename names standard input, but no PATH is '-'\n", "");
  if (o.breakHardLinks && o.fixMode != FixMode::Fix)
    return usageError("ordalint-each: --break-hard-links goes with --fix%s\n", "");
  // Fixes are written back to the file they were read from.
  if (standardInputs > 0 && o.fixMode != FixMode::None)
    return usageError("ordalint-each: --fix and --diff take files, not standard input ('-')\n", "");
  return goOn;
}

} // namespace

int parseOptions(int argc, char** argv, Options* options)
{
  int i = 1;
  for (; i < argc; ++i) {
    const char* arg = argv[i];
    if (strcmp(arg, "--") == 0) {
      ++i;
      break;
    }
    const char* value;
    const OptionRow* row = optionOf(arg, &value);
    if (row == NULL) {
      if (arg[0] == '-' && arg[1] != 0) return usageError("ordalint-each: unknown option '%s' (see ordalint-each --help)\n", arg);
      break;
    }
    if (row->takesValue && value == NULL && i + 1 < argc) value = argv[++i];
    int status = row->apply(options, value);
    if (status == 0) return goOn;
    if (status != goOn) return status;
  }
  options->paths = argv + i;
  options->pathCount = i < argc ? (size_t)(argc - i) : 0;
  return checkPaths(*options);
}
