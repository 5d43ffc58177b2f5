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
#include "FileAccess.h"
#include "Fixes.h"
#include "Options.h"
#include "OutOfMemory.h"
#include "ProgramEntry.h"
#include "ReadFile.h"
#include "Redact.h"
#include "Report.h"
#include "SchemaDescription.h"
#include "SetAside.h"
#include "Signals.h"
#include "WriteFile.h"
#include "Writers.h"

// How much of a file's report is made before it is written, where it can be.
static const size_t writePiece = (size_t)1 << 16;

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

struct Run
{
  char* const* paths; // argv's own
  size_t count;
  const char* stdinName; // the name of the file read from "-"
  bool stdinNamed = false; // by --stdin-filename: its folder's settings apply
  const ReportFormat* format;
  Strictness strictness;
  bool hints = false;
  FixMode fixMode = FixMode::None;
  bool breakHardLinks = false;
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
  std::string said = std::string("ordalint-each: ") + path + ": ";
  // A FIFO or a device would be read once by the check: a diff of it could
  // never be applied to it.
  FileKind kind;
  long long size;
  if (run.fixMode == FixMode::Diff && fileStatus(path, &kind, &size) == 0 && kind == FileKind::Stream) {
    slot.err += said + "not a regular file: no diff of it is made\n";
    slot.failed = true;
    return Report();
  }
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
  if (fixed.refused > 0)
    slot.err += said + plural(fixed.refused, "fix", "fixes") + " not made: the file would have findings it has not\n";
  if (run.fixMode == FixMode::Diff) {
    slot.out = unifiedDiff(path, report.text(), fixed.text);
    slot.failed = !slot.out.empty();
    return report;
  }
  if (fixed.made > 0) {
    std::string error;
    ReplaceOptions replacing;
    replacing.breakHardLinks = run.breakHardLinks;
    switch (replaceFile(path, report.text(), fixed.text, replacing, &error)) {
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
      case WriteFileResult::NotRegular:
        slot.err += said + "not a regular file: left as it is\n";
        slot.failed = true;
        break;
      case WriteFileResult::HardLinked:
        slot.err += said + "one of " + error + " hard links to one file (--break-hard-links writes this one apart): left as it is\n";
        slot.failed = true;
        break;
      case WriteFileResult::CannotKeepAccess:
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
  options.findPlaces = run.format->needsPlaces || !aside.keys.empty();
  options.keepText = run.format->needsText;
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
  if (!run.format->madeWhereChecked) {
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
    std::string found, error;
    auto seen = folders.find(folder);
    if (seen != folders.end()) {
      found = seen->second;
    } else {
      if (!findInFolderOrAbove(named, configFileName, &found, &error)) {
        fprintf(stderr, "ordalint-each: %s\n", error.c_str());
        return false;
      }
      folders.emplace(folder, found);
    }
    if (found.empty()) continue;
    auto read = known.find(found);
    if (read != known.end()) {
      run.settingsOf[index] = read->second;
      continue;
    }
    SetAside settings = given;
    if (!loadConfigFile(found, &settings, &error)) {
      fprintf(stderr, "ordalint-each: %s\n", error.c_str());
      return false;
    }
    run.settings.push_back(settings);
    known.emplace(found, run.settings.size() - 1);
    run.settingsOf[index] = run.settings.size() - 1;
  }
  return true;
}

// FILE with the values that identify a machine replaced, on standard output.
static int redactFile(const char* path)
{
  char* text;
  size_t size;
  std::string refusal;
  if (readFile(path, false, &text, &size, &refusal) != ReadFileResult::Read) {
    fprintf(stderr, "%s\n", refusal.c_str());
    return 1;
  }
  Redaction redaction = redactText(std::string_view(text, size));
  free(text);
  writeOut(redaction.text);
  return 0;
}

// What the options ask for instead of a check.
static int act(Action action, const Options& options)
{
  std::string text;
  switch (action) {
    case Action::Check: break;
    case Action::Help: fputs(usageText, stdout); return fflush(stdout) == 0 ? 0 : 1;
    case Action::Version: printf("ordalint-each (ordalint) %s\n", ordalintVersion()); return fflush(stdout) == 0 ? 0 : 1;
    case Action::Schema:
      writeSchemaJson(text);
      writeOut(text);
      return 0;
    case Action::Redact: return redactFile(options.redactPath);
  }
  return 0;
}

// Starts up to jobs workers (pthread_create, not std::thread, whose failure,
// no memory for another stack, would end the program: the threads that
// could be started do the work); none for one job, or when none could be.
static std::vector<pthread_t> startWorkers(Run& run, long jobs)
{
  std::vector<pthread_t> workers;
  if (jobs <= 1) return workers;
  for (long w = 0; w < jobs; ++w) {
    pthread_t thread;
    if (pthread_create(&thread, NULL, workerThread, &run) != 0) break;
    workers.push_back(thread);
  }
  return workers;
}

// Checks every file, the workers ahead and this thread writing in order.
static int runChecks(Run& run, long jobs)
{
  std::vector<pthread_t> workers = startWorkers(run, jobs);
  bool parallel = !workers.empty();
  // A diff stands alone, instead of the report.
  bool asChecked = run.format->madeWhereChecked || run.fixMode == FixMode::Diff;
  ReportStream stream(*run.format);
  std::string out;
  if (!asChecked) stream.begin(out);
  bool failed = false;
  for (size_t index = 0; index < run.count; ++index) {
    Slot slot;
    if (parallel) {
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
    if (asChecked) {
      writeOut(slot.out);
    } else {
      stream.add(slot.report, out, writePiece, flushOut, NULL);
      writeOut(out);
      out.clear();
    }
    writeErr(slot.err);
  }
  for (pthread_t thread : workers) pthread_join(thread, NULL);
  if (!asChecked) stream.end(out);
  writeOut(out);
  return failed ? 1 : 0;
}

int programMain(int argc, char** argv)
{
  setlocale(LC_ALL, "en_US");
  installOutOfMemoryHandler();
  Options options;
  int status = parseOptions(argc, argv, &options);
  if (status >= 0) return status;
  if (options.action != Action::Check) return act(options.action, options);

  Run run;
  run.paths = options.paths;
  run.count = options.pathCount;
  run.stdinName = options.stdinName != NULL ? options.stdinName : "<stdin>";
  run.stdinNamed = options.stdinName != NULL;
  if (!findSettings(run, options.given, options.readConfig)) return 2;

  exitOnInterrupt();

  long jobs = options.jobs;
  if (jobs == 0) jobs = (long)std::thread::hardware_concurrency();
  if (jobs < 1) jobs = 1;
  if ((size_t)jobs > run.count) jobs = (long)run.count;
  run.format = options.format;
  run.strictness = options.strictness;
  run.hints = options.hints;
  run.fixMode = options.fixMode;
  run.breakHardLinks = options.breakHardLinks;
  run.window = (size_t)jobs * 4;
  if (jobs > 1) run.slots.resize(run.window);
  return runChecks(run, jobs);
}
