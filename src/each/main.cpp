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
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "OutOfMemory.h"
#include "ProgramEntry.h"
#include "Report.h"
#include "SchemaDescription.h"
#include "Signals.h"

static const char usageText[] =
  "Usage: ordalint-each [--strict | --strict-warnings] [--format FORMAT] [--hints] [-j N] [--] PATH...\n"
  "       ordalint-each --schema\n"
  "       ordalint-each --version\n"
  "\n"
  "Checks each PATH as ordalint does, all in one process, and reports them in\n"
  "the order given. In the text format every line ordalint would write is\n"
  "printed as \"PATH: LINE\", standard output to standard output and standard\n"
  "error to standard error, empty lines included. Removing the \"PATH: \"\n"
  "prefix gives ordalint's own output unchanged.\n"
  "\n"
  "ordalint's own exit status is 0 whenever the file could be read as a\n"
  "configuration, even when it printed \"Error\" or \"Warning\" lines; it is 1 only\n"
  "when the file cannot be read or the reading stopped at broken markup. Use\n"
  "--strict to fail on findings too.\n"
  "\n"
  "Options:\n"
  "  --strict           a file also fails when its output has an \"Error\" line\n"
  "  --strict-warnings  a file also fails when its output has an \"Error\" or a\n"
  "                     \"Warning\" line\n"
  "  --format FORMAT    text (the default), json, sarif (SARIF 2.1.0) or github\n"
  "                     (GitHub Actions workflow commands)\n"
  "  --hints            adds to findings what was probably meant (a near key,\n"
  "                     the section of a key, a word of the list, the element\n"
  "                     to write); in the text format as a line \"  hint: ...\"\n"
  "                     after the finding\n"
  "  --schema           prints every key the program knows, as JSON, and exits\n"
  "  -j N               checks N files at once; by default one per processor\n"
  "  --version          prints the version and exits\n"
  "  --                 ends the options; every later argument is a path\n"
  "  -h, --help         prints this text and exits\n"
  "\n"
  "Exit status:\n"
  "  0    every file passed: it was read to its end (and, with --strict or\n"
  "       --strict-warnings, its output has none of the lines named above)\n"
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

// Every line of text as "PATH: LINE\n", a last line without its line feed included.
static void prefixLines(const std::string& path, const std::string& text, std::string& out)
{
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    out += path;
    out += ": ";
    out.append(text, start, end - start);
    out += '\n';
    start = end + 1;
  }
}

static bool hasLineStarting(const std::string& text, const char* head)
{
  size_t n = strlen(head);
  for (size_t start = 0; start < text.size();) {
    if (text.compare(start, n, head) == 0) return true;
    size_t end = text.find('\n', start);
    if (end == std::string::npos) break;
    start = end + 1;
  }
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

struct Run
{
  char* const* paths; // argv's own
  size_t count;
  ReportFormat format;
  Strictness strictness;
  bool hints = false;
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

// writeNow: the file is the next to be written (the files are checked here,
// one after the other), so its text lines may go out as they are made.
static void checkOne(Run& run, size_t index, Slot& slot, bool writeNow)
{
  // Out of memory stops the whole run with a line naming this file: the
  // files after it would only fail the same way.
  setCheckedFile(run.paths[index]);
  CheckOptions options;
  options.findPlaces = run.format != ReportFormat::Text;
  options.hints = run.hints;
  Report report = checkFile(run.paths[index], options);
  slot.failed = report.exitStatus() != 0;
  // The text writeText makes, a finding's lines at a time, so that a file of
  // a million findings is never held whole besides its prefixed lines. Each
  // piece ends in a line feed: its lines are lines of the whole text.
  bool text = run.format == ReportFormat::Text;
  bool errorLine = false, warningLine = false;
  std::string one;
  auto take = [&](const std::string& lines) {
    errorLine = errorLine || hasLineStarting(lines, "Error: ");
    warningLine = warningLine || hasLineStarting(lines, "Warning: ");
    if (text) prefixLines(report.path, lines, slot.out);
  };
  for (const Finding& finding : report.findings) {
    one = finding.severity == Severity::Error ? "Error: " : "Warning: ";
    one += finding.text();
    one += '\n';
    take(one);
    // The hint after the finding's lines.
    if (text && run.hints && !finding.hint().empty()) slot.out += "  hint: " + finding.hint() + "\n";
    if (writeNow && slot.out.size() >= writePiece) {
      writeOut(slot.out);
      slot.out.clear();
    }
  }
  if (report.findings.empty()) {
    one.clear();
    writeText(report, one);
    take(one);
  }
  if (run.strictness != Strictness::None && errorLine) slot.failed = true;
  if (run.strictness == Strictness::Warnings && warningLine) slot.failed = true;
  if (text) {
    if (report.refused()) prefixLines(report.path, report.refusal + "\n", slot.err);
  } else {
    slot.report = std::move(report);
  }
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

int programMain(int argc, char** argv)
{
  setlocale(LC_ALL, "en_US");
  installOutOfMemoryHandler();
  Strictness strictness = Strictness::None;
  ReportFormat format = ReportFormat::Text;
  long jobs = 0;
  bool hints = false;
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
      else return usageError("ordalint-each: unknown format '%s': text, json, sarif or github\n", name);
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

  exitOnInterrupt();

  Run run;
  run.paths = argv + i;
  run.count = (size_t)(argc - i);
  if (jobs == 0) jobs = (long)std::thread::hardware_concurrency();
  if (jobs < 1) jobs = 1;
  if ((size_t)jobs > run.count) jobs = (long)run.count;
  run.format = format;
  run.strictness = strictness;
  run.hints = hints;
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

  ReportStream stream(format);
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
    if (format == ReportFormat::Text) {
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
