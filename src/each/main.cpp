// ordalint-each: checks several configuration files in one process, a few at
// a time, and writes one report of them all in the order they were given.
#include <errno.h>
#include <locale.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "AssistedCheck.h"
#include "ConfigFile.h"
#include "Fixes.h"
#include "OutOfMemory.h"
#include "ProgramEntry.h"
#include "Report.h"
#include "SchemaDescription.h"
#include "SetAside.h"
#include "WriteFile.h"
#include "Signals.h"

static const char usageText[] =
  "Usage: ordalint-each [--strict | --strict-warnings] [--format FORMAT] [--hints] [--fix | --diff]\n"
  "                     [--ignore RULE]... [--ignore-key PATH]... [--no-config] [-j N]\n"
  "                     [--stdin-filename NAME] [--] PATH...\n"
  "       ordalint-each --schema\n"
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
  "                     did not have; the report is then that of the fixed file\n"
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

enum class Strictness { None, Errors, Warnings };

// How much of a file's report is made before it is written, where it can be.
static const size_t writePiece = (size_t)1 << 16;

static int usageError(const char* format, const char* word)
{
  fprintf(stderr, format, word);
  return 2;
}

// Whether the findings fail the file: by their severity, in every format.
static bool failsStrictly(Strictness strictness, const Report& report)
{
  if (strictness == Strictness::None) return false;
  for (const Finding& finding : report.findings)
    if (finding.severity == Severity::Error || strictness == Strictness::Warnings) return true;
  return false;
}

// One file's part of the run: its report (kept only for the structured
// formats), its text lines already prefixed, and whether it failed.
struct Slot
{
  bool done = false;
  bool failed = false;
  Report report;
  std::string out, err;
};

enum class FixMode { None, Fix, Diff };

struct Run
{
  char* const* paths; // argv's own
  size_t count;
  const char* stdinName; // the name of the file read from "-"
  bool stdinNamed = false; // by --stdin-filename: its folder's settings apply
  ReportFormat format;
  Strictness strictness;
  bool hints = false;
  FixMode fixMode = FixMode::None;
  // What is set aside for each file: an index into settings.
  std::vector<SetAside> settings;
  std::vector<size_t> settingsOf;
  // Workers take files in order; a worker does not run further ahead of the
  // writer than the window, so memory stays bounded however many files: file
  // i has slot i % window, free again once file i - window is written.
  std::vector<Slot> slots;
  std::atomic<size_t> next{ 0 };
  size_t written = 0;
  size_t window = 0;
  std::mutex mutex;
  std::condition_variable changed;
};

static void writeOut(const std::string& text);

static std::string plural(size_t count, const char* one, const char* many)
{
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// --fix and --diff: the check with the fixes' edits worked out, the diff of
// the sure ones or the file written with them; the report to show (that of
// the file as it is now).
static Report fixOne(Run& run, size_t index, const CheckOptions& shown, Slot& slot)
{
  const char* path = run.paths[index];
  CheckOptions options = shown;
  options.keepText = true;
  options.findPlaces = true;
  // What is set aside is not fixed either.
  Assistance assistance;
  assistance.hints = true;
  assistance.aside = &run.settings[run.settingsOf[index]];
  Report report = checkFile(path, options, assistance);
  if (report.refused()) {
    if (run.fixMode == FixMode::Diff) {
      slot.err += report.refusal + "\n";
      slot.failed = true;
    }
    return report;
  }
  assistance.hints = run.hints;
  FixResult fixed = fixAll(report.text(), report, shown, assistance);
  std::string said = std::string("ordalint-each: ") + path + ": ";
  if (fixed.refused > 0)
    slot.err += said + plural(fixed.refused, "fix", "fixes") + " not made: the file would have findings it has not\n";
  if (run.fixMode == FixMode::Diff) {
    slot.out = unifiedDiff(path, report.text(), fixed.text);
    slot.failed = !slot.out.empty();
    return report;
  }
  if (fixed.made > 0) {
    std::string error;
    switch (replaceFile(path, report.text(), fixed.text, &error)) {
      case WriteFileResult::Written:
        slot.err += said + plural(fixed.made, "fix", "fixes") + " made\n";
        return std::move(fixed.after);
      case WriteFileResult::Changed:
        slot.err += said + "changed while it was checked: left as it is\n";
        slot.failed = true;
        break;
      case WriteFileResult::ReadOnly:
        slot.err += said + "read-only: left as it is\n";
        slot.failed = true;
        break;
      case WriteFileResult::CannotWrite:
        slot.err += said + error + ": left as it is\n";
        slot.failed = true;
        break;
    }
  }
  // The hints were worked out for the fixes: shown only when asked for.
  if (!run.hints)
    for (Finding& finding : report.findings) finding.dropSuggestion();
  if (!shown.keepText) report.forgetText();
  return report;
}

// writeNow: the file is the next to be written (the files are checked here,
// one after the other), so its text lines may go out as they are made.
static void checkOne(Run& run, size_t index, Slot& slot, bool writeNow)
{
  const char* path = run.paths[index];
  bool standardInput = strcmp(path, "-") == 0;
  if (standardInput) path = run.stdinName;
  // Out of memory stops the whole run with a line naming this file: the
  // files after it would only fail the same way.
  setCheckedFile(path);
  CheckOptions options;
  const SetAside& aside = run.settings[run.settingsOf[index]];
  // Keys are set aside by their paths, which only places give.
  options.findPlaces = run.format != ReportFormat::Text || !aside.keys.empty();
  // SARIF counts columns in UTF-16 code units, which need the lines' bytes.
  options.keepText = run.format == ReportFormat::Sarif;
  Report report;
  if (run.fixMode != FixMode::None) {
    report = fixOne(run, index, options, slot);
    if (run.fixMode == FixMode::Diff) return;
  } else {
    Assistance assistance;
    assistance.hints = run.hints;
    assistance.aside = &aside;
    report = standardInput ? checkStream(stdin, path, options, assistance) : checkFile(path, options, assistance);
  }
  // After what is set aside is dropped: it fails nothing either.
  slot.failed |= report.exitStatus() != 0 || failsStrictly(run.strictness, report);
  if (run.format != ReportFormat::Text) {
    slot.report = std::move(report);
    return;
  }
  // Written as it is made where it can be, so that a file of a million
  // findings is never held whole as text besides its report.
  size_t next = 0;
  while (!writeEachTextPiece(report, &next, writeNow ? writePiece : SIZE_MAX, slot.out)) {
    writeOut(slot.out);
    slot.out.clear();
  }
  writeEachRefusal(report, slot.err);
}

static void worker(Run* run)
{
  for (;;) {
    size_t index = run->next++;
    if (index >= run->count) return;
    {
      std::unique_lock<std::mutex> lock(run->mutex);
      run->changed.wait(lock, [&] { return index < run->written + run->window; });
    }
    Slot slot;
    checkOne(*run, index, slot, false);
    std::lock_guard<std::mutex> lock(run->mutex);
    Slot& mine = run->slots[index % run->window];
    mine = std::move(slot);
    mine.done = true;
    run->changed.notify_all();
  }
}

static void* workerThread(void* run)
{
  worker((Run*)run);
  return NULL;
}

static void writeOut(const std::string& text)
{
  if (text.empty()) return;
  if (fwrite(text.data(), 1, text.size(), stdout) != text.size() || fflush(stdout) != 0) {
    fprintf(stderr, "ordalint-each: cannot write the report to standard output. Errno %s\n", strerror(errno));
    _exit(1);
  }
}

static void flushOut(std::string& out, void*) { writeOut(out); }

static void writeErr(const std::string& text)
{
  if (!text.empty()) fwrite(text.data(), 1, text.size(), stderr);
}

// The settings of each file: the command line's, with those of the
// .ordalint.json of its folder or the nearest folder above (each read once).
// False, once said on standard error, when a settings file has an error.
static bool findSettings(Run& run, const SetAside& given, bool readConfig)
{
  run.settings.assign(1, given);
  run.settingsOf.assign(run.count, 0);
  if (!readConfig) return true;
  std::map<std::string, size_t> known;        // a settings file and its index in run.settings
  std::map<std::string, std::string> folders; // a folder and its settings file
  for (size_t index = 0; index < run.count; ++index) {
    // Standard input takes the settings of the file it names, if it names one.
    const char* named = strcmp(run.paths[index], "-") == 0 && run.stdinNamed ? run.stdinName : run.paths[index];
    std::string path = named;
    // The folder only keys what was found: a backslash ends it too (Windows).
    size_t slash = path.find_last_of("/\\");
    std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    std::string found;
    auto seen = folders.find(folder);
    if (seen != folders.end()) {
      found = seen->second;
    } else {
      found = findInFolderOrAbove(named, configFileName);
      folders.emplace(folder, found);
    }
    if (found.empty()) continue;
    auto read = known.find(found);
    if (read != known.end()) {
      run.settingsOf[index] = read->second;
      continue;
    }
    std::string text, error;
    SetAside settings = given;
    if (!readWholeFile(found.c_str(), &text, &error) || !readConfigFile(found, text, &settings, &error)) {
      fprintf(stderr, "ordalint-each: %s\n", error.c_str());
      return false;
    }
    run.settings.push_back(settings);
    known.emplace(found, run.settings.size() - 1);
    run.settingsOf[index] = run.settings.size() - 1;
  }
  return true;
}

int programMain(int argc, char** argv)
{
  setlocale(LC_ALL, "en_US");
  installOutOfMemoryHandler();
  Strictness strictness = Strictness::None;
  ReportFormat format = ReportFormat::Text;
  long jobs = 0;
  bool hints = false;
  const char* stdinName = NULL;
  FixMode fixMode = FixMode::None;
  SetAside given;
  bool readConfig = true;
  int i = 1;
  for (; i < argc; ++i) {
    const char* arg = argv[i];
    if (strcmp(arg, "--strict") == 0) {
      if (strictness != Strictness::Warnings) strictness = Strictness::Errors;
    } else if (strcmp(arg, "--strict-warnings") == 0) {
      strictness = Strictness::Warnings;
    } else if (strcmp(arg, "-h") == 0 || strcmp(arg, "--help") == 0) {
      fputs(usageText, stdout);
      return fflush(stdout) == 0 ? 0 : 1;
    } else if (strcmp(arg, "--hints") == 0) {
      hints = true;
    } else if (strcmp(arg, "--fix") == 0 || strcmp(arg, "--diff") == 0) {
      FixMode mode = arg[2] == 'f' ? FixMode::Fix : FixMode::Diff;
      if (fixMode != FixMode::None && fixMode != mode)
        return usageError("ordalint-each: --fix and --diff cannot go together%s\n", "");
      fixMode = mode;
    } else if (strcmp(arg, "--ignore") == 0 || strncmp(arg, "--ignore=", 9) == 0) {
      const char* rule = arg[8] == '=' ? arg + 9 : i + 1 < argc ? argv[++i] : NULL;
      if (rule == NULL) return usageError("ordalint-each: --ignore needs a rule id (see ordalint-each --help)%s\n", "");
      if (!knownRule(rule))
        return usageError("ordalint-each: --ignore: no rule is called '%s' (a --format sarif log lists every rule)\n", rule);
      given.add(SetAside{ { rule }, {} });
    } else if (strcmp(arg, "--ignore-key") == 0 || strncmp(arg, "--ignore-key=", 13) == 0) {
      const char* key = arg[12] == '=' ? arg + 13 : i + 1 < argc ? argv[++i] : NULL;
      if (key == NULL) return usageError("ordalint-each: --ignore-key needs a tag path (see ordalint-each --help)%s\n", "");
      if (!validKeyPattern(key))
        return usageError("ordalint-each: --ignore-key: '%s' is no tag path (it starts with '/', as /ACPI/**/Foo)\n", key);
      given.add(SetAside{ {}, { key } });
    } else if (strcmp(arg, "--no-config") == 0) {
      readConfig = false;
    } else if (strcmp(arg, "--schema") == 0) {
      std::string schema;
      writeSchemaJson(schema);
      writeOut(schema);
      return 0;
    } else if (strcmp(arg, "--version") == 0) {
      printf("ordalint-each (ordalint) %s\n", ordalintVersion());
      return fflush(stdout) == 0 ? 0 : 1;
    } else if (strcmp(arg, "--format") == 0 || strncmp(arg, "--format=", 9) == 0) {
      const char* name = arg[8] == '=' ? arg + 9 : i + 1 < argc ? argv[++i] : NULL;
      if (name == NULL) return usageError("ordalint-each: --format needs a format (see ordalint-each --help)\n", "");
      if (strcmp(name, "text") == 0) format = ReportFormat::Text;
      else if (strcmp(name, "json") == 0) format = ReportFormat::Json;
      else if (strcmp(name, "sarif") == 0) format = ReportFormat::Sarif;
      else if (strcmp(name, "github") == 0) format = ReportFormat::Github;
      else if (strcmp(name, "gnu") == 0) format = ReportFormat::Gnu;
      else return usageError("ordalint-each: unknown format '%s': text, json, sarif, github or gnu\n", name);
    } else if (strcmp(arg, "--stdin-filename") == 0 || strncmp(arg, "--stdin-filename=", 17) == 0) {
      stdinName = arg[16] == '=' ? arg + 17 : i + 1 < argc ? argv[++i] : NULL;
      if (stdinName == NULL || *stdinName == 0)
        return usageError("ordalint-each: --stdin-filename needs a name (see ordalint-each --help)\n", "");
    } else if (strncmp(arg, "-j", 2) == 0) {
      const char* number = arg[2] != 0 ? arg + 2 : i + 1 < argc ? argv[++i] : "";
      char* end;
      errno = 0;
      jobs = strtol(number, &end, 10);
      if (*number < '0' || *number > '9' || *end != 0 || errno != 0 || jobs < 1 || jobs > 1024)
        return usageError("ordalint-each: -j needs a number of files from 1 to 1024, not '%s'\n", number);
    } else if (strcmp(arg, "--") == 0) {
      ++i;
      break;
    } else if (arg[0] == '-' && arg[1] != 0) {
      return usageError("ordalint-each: unknown option '%s' (see ordalint-each --help)\n", arg);
    } else {
      break;
    }
  }
  if (i >= argc) return usageError("ordalint-each: no path given (see ordalint-each --help)\n", "");
  int standardInputs = 0;
  for (int p = i; p < argc; ++p) standardInputs += strcmp(argv[p], "-") == 0;
  if (standardInputs > 1) return usageError("ordalint-each: standard input ('-') can be read only once\n", "");
  if (stdinName != NULL && standardInputs == 0)
    return usageError("ordalint-each: --stdin-filename names standard input, but no PATH is '-'\n", "");

  // Fixes are written back to the file they were read from.
  if (standardInputs > 0 && fixMode != FixMode::None)
    return usageError("ordalint-each: --fix and --diff take files, not standard input ('-')\n", "");

  Run run;
  run.paths = argv + i;
  run.count = (size_t)(argc - i);
  run.stdinName = stdinName != NULL ? stdinName : "<stdin>";
  run.stdinNamed = stdinName != NULL;
  if (!findSettings(run, given, readConfig)) return 2;

  exitOnInterrupt();

  if (jobs == 0) jobs = (long)std::thread::hardware_concurrency();
  if (jobs < 1) jobs = 1;
  if ((size_t)jobs > run.count) jobs = (long)run.count;
  run.format = format;
  run.strictness = strictness;
  run.hints = hints;
  run.fixMode = fixMode;
  run.window = (size_t)jobs * 4;
  if (jobs > 1) run.slots.resize(run.window);

  // pthread_create, not std::thread, whose failure (no memory for another
  // stack) would end the program: the threads that could be started do the
  // work, and with none the files are checked here one after the other.
  std::vector<pthread_t> workers;
  if (jobs > 1) {
    for (long w = 0; w < jobs; ++w) {
      pthread_t thread;
      if (pthread_create(&thread, NULL, workerThread, &run) != 0) break;
      workers.push_back(thread);
    }
    if (workers.empty()) jobs = 1;
  }

  // A diff stands alone, instead of the report.
  ReportStream stream(fixMode == FixMode::Diff ? ReportFormat::Text : format);
  std::string out;
  stream.begin(out);
  bool failed = false;
  for (size_t index = 0; index < run.count; ++index) {
    Slot slot;
    if (jobs > 1) {
      std::unique_lock<std::mutex> lock(run.mutex);
      Slot& next = run.slots[index % run.window];
      run.changed.wait(lock, [&] { return next.done; });
      slot = std::move(next);
      next = Slot();
      run.written = index + 1;
      run.changed.notify_all();
    } else {
      checkOne(run, index, slot, true);
    }
    failed |= slot.failed;
    if (format == ReportFormat::Text || fixMode == FixMode::Diff) {
      writeOut(slot.out);
    } else {
      stream.add(slot.report, out, writePiece, flushOut, NULL);
      writeOut(out);
      out.clear();
    }
    writeErr(slot.err);
  }
  for (pthread_t thread : workers) pthread_join(thread, NULL);
  stream.end(out);
  writeOut(out);
  return failed ? 1 : 0;
}
