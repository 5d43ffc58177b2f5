/*
 * Turns the command line into an Options and checks that the choices fit together. parseOptions
 * finds an argument's row in optionRows and calls that row's function, which records the choice or
 * refuses it; checkOptions then judges the combinations that can be known only once the whole line
 * is read. checkConfigurationMode and checkPaths hold further rules, for the configuration modes
 * and for a list of paths; parsing does not call them. usageText builds the option list of --help
 * from the same table, so a new row is both parsed and documented.
 */
#include "Options.h"

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "XmlMessageHelp.h"

// Gives 2, the exit status for wrong usage. What the user typed must come in as word, not as part
// of format, or a '%' in it would be taken for a conversion. A message that needs no word passes
// "", which a closing %s prints as nothing.
static int usageError(const char* format, const char* word)
{
  fprintf(stderr, format, word);
  return 2;
}

namespace {

// Negative, so that it differs from the 0 that stops the reading and from an exit status. The
// checks further down return it too when they object to nothing, so their result must be compared
// with -1, not with 0.
const int goOn = -1;

// The groups of --help, in its order.
enum class Group { Output, RuleSelection, FileSelection, Rules, Miscellaneous, LogLevels };
// Indexed by Group's value, so the titles must stand in the order of the enum. usageText loops
// over the titles: the options of a group without one would be missing from --help.
const char* const groupTitles[] = { "Options", "Rule selection", "File selection", "Rules and keys", "Miscellaneous",
                                    "Log levels" };

// An option: its one-letter and long names (either may be NULL), the name of
// its value when it takes one ("--name VALUE" or "--name=VALUE"; "-xVALUE"
// for a letter), its line in --help, and what it does with the value (NULL
// when it is missing): -1 to go on, 0 to stop reading, or the status of a
// usage error.
struct OptionRow
{
  // Both names are kept with their dashes, since optionOf compares them with the start of the
  // whole argument.
  const char* letter;
  const char* name;
  // NULL also rules out a value written in the argument itself: "--hints=1" is an unknown option.
  const char* value;
  Group group;
  const char* help;
  // For a row that takes a value, the function must deal with NULL, which it gets when the option
  // is the last argument.
  int (*apply)(Options* options, const char* value);
};

// Giving the same option twice does no harm; only the other strictness is refused, in either
// order.
int strict(Options* o, Strictness strictness)
{
  if (o->strictness != Strictness::None && o->strictness != strictness)
    return usageError("ordalint-each: --strict and --strict-warnings cannot go together (--strict-warnings fails on "
                      "errors too)%s\n",
                      "");
  o->strictness = strictness;
  return goOn;
}

int strictErrors(Options* o, const char*) { return strict(o, Strictness::Errors); }
int strictWarnings(Options* o, const char*) { return strict(o, Strictness::Warnings); }

// Stops the reading: what is asked for is done instead of a check.
int act(Options* o, Action action)
{
  // The 0 makes parseOptions return at once, before it fills paths or calls checkOptions. So
  // "--version --bogus" sets Version and the unknown option after it goes unnoticed; in
  // "--effective --help", Help replaces Effective.
  o->action = action;
  return 0;
}

int help(Options* o, const char*) { return act(o, Action::Help); }
int schema(Options* o, const char*) { return act(o, Action::Schema); }

int redact(Options* o, const char* path)
{
  if (path == NULL) return usageError("ordalint-each: --redact needs a file (see ordalint-each --help)%s\n", "");
  // The file arrives as the option's value and not through paths, which parseOptions has not
  // filled when the reading stops here.
  o->redactPath = path;
  return act(o, Action::Redact);
}
int version(Options* o, const char*) { return act(o, Action::Version); }
int listRules(Options* o, const char*) { return act(o, Action::ListRules); }

int explain(Options* o, const char* rule)
{
  if (rule == NULL || *rule == 0)
    return usageError("ordalint-each: --explain needs a rule id (ordalint-each --list-rules lists them)%s\n", "");
  // Two kinds of failure get two messages: an id that knownRule accepts but that has neither help
  // nor a note, and an id that is no rule at all.
  if (messageHelp(std::string_view(rule)) == NULL && noteRule(rule) == NULL) {
    if (knownRule(rule))
      return usageError("ordalint-each: --explain: '%s' stands for texts made outside the checks: no rule to explain\n",
                        rule);
    return usageError("ordalint-each: --explain: no rule is called '%s' (ordalint-each --list-rules lists them)\n", rule);
  }
  o->explained = rule;
  return act(o, Action::Explain);
}

int notes(Options* o, const char*)
{
  o->notes = true;
  return goOn;
}

// A mode that checks its paths otherwise: the options after it are read too.
int mode(Options* o, Action action)
{
  // Check stands for "no mode chosen yet". The actions set by act end the reading, so what can be
  // found here besides Check is Effective or Compare, and repeating the same one is accepted.
  if (o->action != Action::Check && o->action != action)
    return usageError("ordalint-each: --effective and --compare cannot go together%s\n", "");
  o->action = action;
  return goOn;
}

int effective(Options* o, const char*) { return mode(o, Action::Effective); }
int compare(Options* o, const char*) { return mode(o, Action::Compare); }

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
  // Each --ignore or --ignore-key adds an entry of its own, with just the rule or just the key
  // filled in: "--ignore R --ignore-key /A" makes two entries, not one holding both.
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

// Shared with checkOptions, so that plist outside the configuration modes is refused in the same
// words as a format nobody knows.
const char unknownFormat[] = "ordalint-each: unknown format '%s': text, json, sarif, github or gnu\n";

// A report's format, or plist, which only --effective writes: which of them
// is meant is known once every option is read (checkOptions).
int format(Options* o, const char* name)
{
  if (name == NULL) return usageError("ordalint-each: --format needs a format (see ordalint-each --help)\n", "");
  o->formatName = name;
  // o->format keeps its earlier value here, so after plist only formatName tells what was asked
  // for. When --format is repeated, formatName holds the last one.
  if (strcmp(name, "plist") == 0) return goOn;
  o->format = reportFormat(name);
  if (o->format == NULL) return usageError(unknownFormat, name);
  return goOn;
}

int stdinFilename(Options* o, const char* name)
{
  if (name == NULL || *name == 0)
    return usageError("ordalint-each: --stdin-filename needs a name (see ordalint-each --help)\n", "");
  o->stdinName = name;
  return goOn;
}

int include(Options* o, const char* pattern)
{
  if (pattern == NULL || *pattern == 0)
    return usageError("ordalint-each: --include needs a file name pattern, such as '*.plist'%s\n", "");
  // Matched against the names in a folder; on Windows '\' separates too.
  if (strpbrk(pattern, "/\\") != NULL)
    return usageError("ordalint-each: --include: '%s' holds a folder; it takes a file name pattern, such as '*.plist'\n",
                      pattern);
  o->includes.push_back(pattern);
  return goOn;
}

int filesFrom(Options* o, const char* list)
{
  if (list == NULL || *list == 0)
    return usageError("ordalint-each: --files-from needs a file, or '-' for standard input%s\n", "");
  o->lists.push_back(list);
  return goOn;
}

int summaryMode(Options* o, SummaryMode mode)
{
  // Terminal doubles as "neither option given", so a second option is refused only if it asks for
  // the opposite of the first.
  if (o->summary != SummaryMode::Terminal && o->summary != mode)
    return usageError("ordalint-each: --summary and --quiet cannot go together%s\n", "");
  o->summary = mode;
  return goOn;
}

int summary(Options* o, const char*) { return summaryMode(o, SummaryMode::Always); }
int quiet(Options* o, const char*) { return summaryMode(o, SummaryMode::Never); }

int statistics(Options* o, const char*)
{
  o->statistics = true;
  return goOn;
}

int jobs(Options* o, const char* number)
{
  // An empty text fails the first-digit test below, so a missing number gets the same message as a
  // bad one.
  if (number == NULL) number = "";
  char* end;
  errno = 0;
  o->jobs = strtol(number, &end, 10);
  // strtol would take leading spaces and a sign, so the first character must be a digit: "+4" is
  // refused. *end catches trailing text such as "4x", and errno, cleared above because strtol does
  // not reset it, catches a number too large for a long.
  if (*number < '0' || *number > '9' || *end != 0 || errno != 0 || o->jobs < 1 || o->jobs > 1024)
    return usageError("ordalint-each: -j needs a number of files from 1 to 1024, not '%s'\n", number);
  return goOn;
}

// In the order of --help within each group.
const OptionRow optionRows[] = {
  { NULL, "--format", "FORMAT", Group::Output, "text (the default), json, sarif, github or gnu", format },
  { NULL, "--hints", NULL, Group::Output, "add to each finding what was probably meant", hints },
  { NULL, "--notes", NULL, Group::Output, "add notes: the values that count as absent", notes },
  { NULL, "--fix", NULL, Group::Output, "make the sure fixes (of '-': on standard output)", fix },
  { NULL, "--break-hard-links", NULL, Group::Output, "with --fix, write a hard-linked file apart",
    breakHardLinks },
  { NULL, "--diff", NULL, Group::Output, "print what --fix would change, as a diff", diff },
  { NULL, "--statistics", NULL, Group::Output, "print the count of each rule's findings instead", statistics },
  { NULL, "--strict", NULL, Group::Output, "also fail a file that has an error", strictErrors },
  { NULL, "--strict-warnings", NULL, Group::Output, "also fail a file that has any finding", strictWarnings },
  { NULL, "--ignore", "RULE", Group::RuleSelection, "drop the findings of a rule (repeatable)", ignore },
  { NULL, "--ignore-key", "PATH", Group::RuleSelection, "drop the findings at a tag path (* a key, ** any)",
    ignoreKey },
  { NULL, "--no-config", NULL, Group::RuleSelection, "read no .ordalint.json settings file", noConfig },
  { NULL, "--include", "GLOB", Group::FileSelection, "in a folder, also check the files matching GLOB",
    include },
  { NULL, "--files-from", "FILE", Group::FileSelection, "check the paths in FILE, a line each ('-': stdin)",
    filesFrom },
  { NULL, "--stdin-filename", "NAME", Group::FileSelection, "the name the reports give the file read from '-'",
    stdinFilename },
  { NULL, "--explain", "RULE", Group::Rules, "explain a rule, with examples, and exit", explain },
  { NULL, "--list-rules", NULL, Group::Rules, "list every rule and exit", listRules },
  { NULL, "--schema", NULL, Group::Rules, "print every key known, as JSON, and exit", schema },
  { NULL, "--redact", "FILE", Group::Rules, "print FILE with the machine's serials replaced", redact },
  { NULL, "--effective", NULL, Group::Rules, "print the configuration as read, and exit", effective },
  { NULL, "--compare", NULL, Group::Rules, "compare two configurations by meaning, and exit", compare },
  { "-j", NULL, "N", Group::Miscellaneous, "check N files at once (default: one per CPU)", jobs },
  { "-V", "--version", NULL, Group::Miscellaneous, "print the version and exit", version },
  { "-h", "--help", NULL, Group::Miscellaneous, "print this help and exit", help },
  { "-q", "--quiet", NULL, Group::LogLevels, "print no summary", quiet },
  { NULL, "--summary", NULL, Group::LogLevels, "print the summary even when not on a terminal", summary },
};

// The row arg names, and where its value is written in it; NULL for none.
const OptionRow* optionOf(const char* arg, const char** inlineValue)
{
  *inlineValue = NULL;
  // Names are matched as prefixes and then judged by the character that follows. "--ignore-key=/A"
  // begins with "--ignore", but the next character is '-' and not '=', so the search goes on to
  // the --ignore-key row. Letters cannot be combined: "-qV" matches nothing, as -q takes no value.
  for (const OptionRow& row : optionRows) {
    for (const char* name : { row.letter, row.name }) {
      if (name == NULL) continue;
      size_t n = strlen(name);
      if (strncmp(arg, name, n) != 0) continue;
      if (arg[n] == 0) return &row;
      if (row.value == NULL) continue;
      // Comparing pointers is enough, because name is a copy of one of the row's two pointers. A
      // letter's value starts right after it, so "-j=4" hands over "=4", which jobs refuses.
      bool letter = name == row.letter; // "-j4"; a long option's value follows '='
      if (letter || arg[n] == '=') {
        *inlineValue = arg + n + (letter ? 0 : 1);
        return &row;
      }
    }
  }
  return NULL;
}

// The options that cannot go together, once all are read.
int checkOptions(const Options& o)
{
  // Counts "-" among the paths and the --files-from lists together, as both would read the same
  // stream: "--files-from - -" makes 2 and is refused.
  size_t standardInputs = 0;
  for (const char* path : o.paths) standardInputs += strcmp(path, "-") == 0;
  for (const char* list : o.lists) standardInputs += strcmp(list, "-") == 0;
  if (standardInputs > 1) return usageError("ordalint-each: standard input ('-') can be read only once\n", "");
  if (o.breakHardLinks && o.fixMode != FixMode::Fix)
    return usageError("ordalint-each: --break-hard-links goes with --fix%s\n", "");
  if (o.statistics && o.fixMode == FixMode::Diff)
    return usageError("ordalint-each: --statistics and --diff cannot go together%s\n", "");
  // Left until now so that "--format plist --effective" works in either order. With a
  // configuration mode, the format is judged by checkConfigurationMode instead.
  if (o.action == Action::Check && o.formatName != NULL && strcmp(o.formatName, "plist") == 0)
    return usageError(unknownFormat, o.formatName);
  // Formats are compared by address, so this relies on reportFormat giving the same pointer for
  // "text" each time.
  if (o.statistics && o.format != reportFormat("text"))
    return usageError("ordalint-each: --statistics goes with the text format, not --format %s\n", o.format->name);
  return goOn;
}

} // namespace

// Options end at "--" or at the first argument that is not one, and the rest are paths even if
// they start with a dash: in "a.plist --strict", --strict is a path. The result is -1 both when
// all was read and when an action stopped the reading; options->action tells which.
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
      // A lone "-" is standard input and so a path, not an unknown option.
      if (arg[0] == '-' && arg[1] != 0) return usageError("ordalint-each: unknown option '%s' (see ordalint-each --help)\n", arg);
      break;
    }
    // The next argument is taken whatever it looks like: "--ignore --strict" looks for a rule
    // called "--strict". An inline value, even the empty one of "--format=", keeps the next
    // argument from being taken.
    if (row->value != NULL && value == NULL && i + 1 < argc) value = argv[++i];
    int status = row->apply(options, value);
    if (status == 0) return goOn;
    if (status != goOn) return status;
  }
  // The paths point into argv, as do formatName and stdinName, so argv must outlive the options.
  options->paths.assign(argv + i, argv + argc);
  return checkOptions(*options);
}

// Meant for Effective and Compare only: any other action would be treated as Compare. Sets
// configurationFormat, which runEffective and runCompare read.
int checkConfigurationMode(Options& o)
{
  bool effective = o.action == Action::Effective;
  // Asks formatName and not format, which plist never reaches and which cannot show that no
  // --format was given. Without one, --effective writes plist and --compare text; a report format
  // such as sarif got through format() and is refused below.
  const char* name = o.formatName != NULL ? o.formatName : effective ? "plist" : "text";
  if (strcmp(name, "json") == 0) o.configurationFormat = ConfigurationFormat::Json;
  else if (effective && strcmp(name, "plist") == 0) o.configurationFormat = ConfigurationFormat::Plist;
  else if (!effective && strcmp(name, "text") == 0) o.configurationFormat = ConfigurationFormat::Text;
  else if (effective) return usageError("ordalint-each: --effective writes plist or json, not '%s'\n", name);
  else return usageError("ordalint-each: --compare writes text or json, not '%s'\n", name);
  if (o.fixMode != FixMode::None)
    return usageError("ordalint-each: --fix and --diff do not go with --effective or --compare%s\n", "");
  if (!o.lists.empty())
    return usageError("ordalint-each: --files-from does not go with --effective or --compare%s\n", "");
  // These two counts are what allows runEffective to use paths[0] and runCompare paths[0] and
  // paths[1].
  if (effective && o.paths.size() != 1)
    return usageError("ordalint-each: --effective takes one path (see ordalint-each --help)%s\n", "");
  if (!effective && o.paths.size() != 2)
    return usageError("ordalint-each: --compare takes two paths, OLD and NEW (see ordalint-each --help)%s\n", "");
  return goOn;
}

// Judges the list it is given and does not look at o.paths. An empty list is a usage error, so a
// caller that gets -1 has at least one path.
int checkPaths(const Options& o, const std::vector<std::string>& paths)
{
  if (paths.empty()) return usageError("ordalint-each: no path given (see ordalint-each --help)\n", "");
  bool stdinChecked = false;
  for (const std::string& path : paths) stdinChecked |= path == "-";
  if (o.stdinName != NULL && !stdinChecked)
    return usageError("ordalint-each: --stdin-filename names standard input, but no PATH is '-'\n", "");
  // The fixed text goes to standard output, where no other file's report may go.
  if (stdinChecked && o.fixMode == FixMode::Fix && paths.size() > 1)
    return usageError("ordalint-each: --fix - writes the fixed text to standard output: '-' must be the only path%s\n", "");
  return goOn;
}

std::string usageText()
{
  std::string text =
    "Usage: ordalint-each [OPTIONS] PATH...\n"
    "       ordalint-each --effective [--format plist|json] PATH\n"
    "       ordalint-each --compare [--format text|json] OLD NEW\n"
    "       ordalint-each --redact FILE\n"
    "       ordalint-each --explain RULE | --list-rules | --schema | --version\n"
    "\n"
    "Checks each PATH as ordalint does, all in one process. A folder is searched\n"
    "for files named config.plist, in any letter case; a PATH of \"-\" is standard\n"
    "input. In the text format every line ordalint would write is printed as\n"
    "\"PATH: LINE\", on the stream ordalint writes it to: removing the \"PATH: \"\n"
    "prefix gives ordalint's own output. ordalint's own exit status is 0 whenever\n"
    "the file could be read as a configuration, even with \"Error\" lines: use\n"
    "--strict to fail on findings too. A summary of what was found goes to\n"
    "standard error when that is a terminal.\n";
  const size_t helpColumn = 30;
  for (size_t group = 0; group < sizeof groupTitles / sizeof groupTitles[0]; ++group) {
    text += std::string("\n") + groupTitles[group] + ":\n";
    // Goes over the whole table once for each title, so rows of one group need not stand together;
    // within a group they keep the table's order.
    for (const OptionRow& row : optionRows) {
      if ((size_t)row.group != group) continue;
      std::string names = "  ";
      // The four spaces are as wide as "-V, ", so long names line up whether or not they have a
      // letter.
      names += row.letter != NULL ? std::string(row.letter) + (row.name != NULL ? ", " : "") : "    ";
      if (row.name != NULL) names += row.name;
      if (row.value != NULL) names += std::string(" ") + row.value;
      // Pads the names to 30 columns, or adds a single space when they fill them already.
      // "--stdin-filename NAME" takes 6 + 16 + 5 = 27 and gets three spaces; names of 31 columns
      // would get one, and their help would start further right.
      names.resize(names.size() < helpColumn ? helpColumn : names.size() + 1, ' ');
      text += names + row.help + "\n";
    }
  }
  // Written by hand, unlike the option list: a change to a status, such as the 2 of usageError,
  // must be made here too.
  text +=
    "\n"
    "Exit status:\n"
    "  0    every file was read to its end (and, with --strict or --strict-warnings,\n"
    "       has no such finding)\n"
    "  1    a file failed, --diff would change something, or the report could not\n"
    "       be written\n"
    "  2    wrong usage, a settings file with an error, or a folder without a file\n"
    "       to check\n"
    "  130  interrupted (SIGINT); 143 terminated (SIGTERM)\n";
  return text;
}
