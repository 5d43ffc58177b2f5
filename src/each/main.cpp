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
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "AssistedCheck.h"
#include "ConfigFile.h"
#include "Configurations.h"
#include "FileAccess.h"
#include "Fixes.h"
#include "Options.h"
#include "OutOfMemory.h"
#include "Paths.h"
#include "ProgramEntry.h"
#include "ReadFile.h"
#include "Redact.h"
#include "Report.h"
#include "RuleHelp.h"
#include "SchemaDescription.h"
#include "SetAside.h"
#include "Signals.h"
#include "Summary.h"
#include "Terminal.h"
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
// formats), its text lines already prefixed, whether it failed, and what it
// counts for; for --fix -, the fixed text.
struct Slot
{
  bool failed = false;
  Report report;
  std::string out, err;
  Tally tally;
  std::string fixed;
};

// Where a worker leaves a file's part for the writer. File i goes to
// place i % window once it is its turn there (turn == i), which it is once
// file i - window is written; each place has a lock of its own, so that a
// worker wakes only the writer, and the writer only the worker it lets in.
struct Place
{
  std::mutex mutex;
  std::condition_variable filled, freed;
  size_t turn = 0;
  bool done = false;
  Slot slot;
};

struct Run
{
  std::vector<std::string> paths;
  size_t count;
  const char* stdinName; // the name of the file read from "-"
  bool stdinNamed = false; // by --stdin-filename: its folder's settings apply
  const ReportFormat* format;
  Strictness strictness;
  bool hints = false;
  bool notes = false;
  FixMode fixMode = FixMode::None;
  bool breakHardLinks = false;
  bool summary = false;    // goes to standard error at the end
  bool countFixes = false; // the fixes --fix would make, for the summary
  bool statistics = false; // counts by rule instead of the text lines
  bool quiet = false;      // no "N fixes made" lines
  // The report's stream: standard output, but for --fix -, whose fixed text
  // goes there instead.
  FILE* reportStream = stdout;
  // What is set aside for each file: an index into settings.
  std::vector<SetAside> settings;
  std::vector<size_t> settingsOf;
  // Workers take files in order; a worker does not run further ahead of the
  // writer than the window, so memory stays bounded however many files.
  std::unique_ptr<Place[]> places;
  std::atomic<size_t> next{ 0 };
  size_t window = 0;
};

// Standard output, written by this thread alone: the writer's.
static void writeOut(const std::string& text);
static void writeErr(const std::string& text);
// The report's stream: standard output, or standard error for --fix -.
static void writeReport(const Run& run, const std::string& text);

static std::string plural(size_t count, const char* one, const char* many)
{
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// The hints were worked out for the fixes: kept only when asked for; the
// text, when the format needs it.
static void asShown(const Run& run, const CheckOptions& shown, Report& report)
{
  if (!run.hints)
    for (Finding& finding : report.findings) finding.dropSuggestion();
  if (!shown.keepText) report.forgetText();
}

// --fix and --diff: the check with the fixes' edits worked out, the diff of
// the sure ones or the file written with them (for standard input, the
// fixed text kept for standard output); the report to show (that of the
// file as it is now). Without either, for the summary: the count of the
// fixes --fix would make.
static Report fixOne(Run& run, size_t index, const CheckOptions& shown, Slot& slot)
{
  bool standardInput = run.paths[index] == "-";
  const char* path = standardInput ? run.stdinName : run.paths[index].c_str();
  CheckOptions options = shown;
  options.keepText = true;
  options.findPlaces = true;
  std::string said = std::string("ordalint-each: ") + path + ": ";
  // A FIFO or a device would be read once by the check: a diff of it could
  // never be applied to it.
  FileKind kind;
  long long size;
  if (run.fixMode == FixMode::Diff && !standardInput && fileStatus(path, &kind, &size) == 0 &&
      kind == FileKind::Stream) {
    slot.err += said + "not a regular file: no diff of it is made\n";
    slot.failed = true;
    return Report();
  }
  // What is set aside is not fixed either.
  Assistance assistance;
  assistance.hints = true;
  assistance.aside = &run.settings[run.settingsOf[index]];
  Report report = standardInput ? checkStream(stdin, path, options, assistance) : checkFile(path, options, assistance);
  if (report.refused()) {
    if (run.fixMode == FixMode::Diff) {
      slot.err += report.refusal + "\n";
      slot.failed = true;
    }
    return report;
  }
  assistance.hints = run.hints;
  FixResult fixed = fixAll(report.text(), report, shown, assistance);
  if (run.fixMode == FixMode::None) {
    slot.tally.fixes = fixed.made;
    asShown(run, shown, report);
    return report;
  }
  if (fixed.refused > 0)
    slot.err += said + plural(fixed.refused, "fix", "fixes") + " not made: the file would have findings it has not\n";
  if (run.fixMode == FixMode::Diff) {
    slot.out = unifiedDiff(path, report.text(), fixed.text);
    slot.failed = !slot.out.empty();
    slot.tally.fixes = fixed.made;
    return report;
  }
  std::string made = said + plural(fixed.made, "fix", "fixes") + " made\n";
  if (standardInput) {
    // Written out whatever was fixed: the text goes on down the pipe.
    slot.fixed = std::move(fixed.text);
    if (fixed.made == 0) {
      asShown(run, shown, report);
      return report;
    }
    slot.tally.fixes = fixed.made;
    if (!run.quiet) slot.err += made;
    return std::move(fixed.after);
  }
  if (fixed.made > 0) {
    std::string error;
    ReplaceOptions replacing;
    replacing.breakHardLinks = run.breakHardLinks;
    switch (replaceFile(path, report.text(), fixed.text, replacing, &error)) {
      case WriteFileResult::Written:
        slot.tally.fixes = fixed.made;
        if (!run.quiet) slot.err += made;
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
  asShown(run, shown, report);
  return report;
}

// writeNow: the file is the next to be written (the files are checked here,
// one after the other), so its text lines may go out as they are made.
static void checkOne(Run& run, size_t index, Slot& slot, bool writeNow)
{
  const char* path = run.paths[index].c_str();
  bool standardInput = run.paths[index] == "-";
  if (standardInput) path = run.stdinName;
  // Out of memory stops the whole run with a line naming this file: the
  // files after it would only fail the same way.
  setCheckedFile(path);
  CheckOptions options;
  const SetAside& aside = run.settings[run.settingsOf[index]];
  // Keys are set aside by their paths, which only places give.
  options.findPlaces = run.format->needsPlaces || !aside.keys.empty();
  options.keepText = run.format->needsText;
  options.notes = run.notes;
  Report report;
  if (run.fixMode != FixMode::None || run.countFixes) {
    report = fixOne(run, index, options, slot);
    tallyFindings(report, run.statistics, &slot.tally);
    if (run.fixMode == FixMode::Diff) return;
  } else {
    Assistance assistance;
    assistance.hints = run.hints;
    assistance.aside = &aside;
    report = standardInput ? checkStream(stdin, path, options, assistance) : checkFile(path, options, assistance);
    tallyFindings(report, run.statistics, &slot.tally);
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
  while (!run.statistics && !writeEachTextPiece(report, &next, writeNow ? writePiece : SIZE_MAX, slot.out)) {
    writeReport(run, slot.out);
    slot.out.clear();
  }
  writeEachRefusal(report, slot.err);
}

static void worker(Run* run)
{
  for (;;) {
    size_t index = run->next++;
    if (index >= run->count) return;
    Place& place = run->places[index % run->window];
    {
      std::unique_lock<std::mutex> lock(place.mutex);
      place.freed.wait(lock, [&] { return place.turn == index; });
    }
    Slot slot;
    checkOne(*run, index, slot, false);
    {
      std::lock_guard<std::mutex> lock(place.mutex);
      place.slot = std::move(slot);
      place.done = true;
    }
    place.filled.notify_one();
  }
}

static void* workerThread(void* run)
{
  worker((Run*)run);
  return NULL;
}

// Standard output. One file after another (-j 1), each file's lines are
// written as they come, so that a run that fails (out of memory, a panic)
// has written everything before the file that failed, as it always did.
// With workers, the lines wait with those of the files before them until
// there are enough of them, the writer has to wait for a file anyway, or
// something goes to standard error (written at once, so that the two keep
// their order): what a failed run has written then depends on how far the
// writer had got, as it always did.
static bool batched = false;
static std::string batch;
static const size_t batchBytes = (size_t)1 << 16;

static void cannotWrite()
{
  fprintf(stderr, "ordalint-each: cannot write the report to standard output. Errno %s\n", strerror(errno));
  _exit(1);
}

static void put(const std::string& text)
{
  if (!writeStandardOutput(text.data(), text.size())) cannotWrite();
}

static void flushOut()
{
  if (!batch.empty()) put(batch);
  batch.clear();
}

static void writeOut(const std::string& text)
{
  if (text.empty()) return;
  if (!batched) {
    put(text);
    return;
  }
  if (batch.size() + text.size() > batchBytes) flushOut();
  if (text.size() > batchBytes) put(text);
  else batch += text;
}

static void writeReport(const Run& run, const std::string& text)
{
  if (run.reportStream == stderr) writeErr(text);
  else writeOut(text);
}

static void flushReport(std::string& out, void* run) { writeReport(*(const Run*)run, out); }

static void writeErr(const std::string& text)
{
  if (text.empty()) return;
  flushOut();
  fwrite(text.data(), 1, text.size(), stderr);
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
    const char* named = run.paths[index] == "-" && run.stdinNamed ? run.stdinName : run.paths[index].c_str();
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
static int act(const Options& options)
{
  std::string text;
  switch (options.action) {
    case Action::Check:
    case Action::Effective:
    case Action::Compare: return 0;
    case Action::Help: text = usageText(); break;
    case Action::Version: text = std::string("ordalint-each (ordalint) ") + ordalintVersion() + "\n"; break;
    case Action::Schema: writeSchemaJson(text); break;
    case Action::Explain: {
      const MessageHelp* help = messageHelp(std::string_view(options.explained));
      text = help != NULL ? ruleHelpText(*help, 79) : noteRuleHelpText(*noteRule(options.explained));
      break;
    }
    case Action::ListRules: text = ruleListText(); break;
    case Action::Redact: return redactFile(options.redactPath);
  }
  writeOut(text);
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
  batched = parallel;
  // A diff stands alone, instead of the report.
  bool asChecked = run.format->madeWhereChecked || run.fixMode == FixMode::Diff;
  WriteOptions writing;
  writing.notes = run.notes;
  ReportStream stream(*run.format, writing);
  std::string out;
  if (!asChecked) stream.begin(out);
  bool failed = false;
  Tally total;
  for (size_t index = 0; index < run.count; ++index) {
    Slot slot;
    if (parallel) {
      Place& place = run.places[index % run.window];
      std::unique_lock<std::mutex> lock(place.mutex);
      if (!place.done) {
        // Waiting anyway: what is written so far goes out meanwhile. Then
        // the wait is for a file further on, half a window: being woken for
        // each file would cost more than the writing of a small one.
        lock.unlock();
        flushOut();
        size_t ahead = std::min(index + run.window / 2, run.count - 1);
        Place& later = run.places[ahead % run.window];
        {
          std::unique_lock<std::mutex> waiting(later.mutex);
          later.filled.wait(waiting, [&] { return later.done && later.turn == ahead; });
        }
        lock.lock();
        place.filled.wait(lock, [&] { return place.done; });
      }
      slot = std::move(place.slot);
      place.slot = Slot();
      place.done = false;
      place.turn = index + run.window;
      lock.unlock();
      place.freed.notify_one();
    } else {
      checkOne(run, index, slot, true);
    }
    failed |= slot.failed;
    total.add(slot.tally);
    if (asChecked) {
      writeReport(run, slot.out);
    } else {
      stream.add(slot.report, out, writePiece, flushReport, &run);
      writeReport(run, out);
      out.clear();
    }
    writeErr(slot.err);
    writeOut(slot.fixed);
  }
  for (pthread_t thread : workers) pthread_join(thread, NULL);
  if (!asChecked) stream.end(out);
  writeReport(run, out);
  // With --fix -, standard output holds the fixed text alone.
  if (run.statistics) writeReport(run, statisticsText(total));
  flushOut();
  if (run.summary) writeErr(summaryText(run.fixMode, total));
  return failed ? 1 : 0;
}

int programMain(int argc, char** argv)
{
  setlocale(LC_ALL, "en_US");
  installOutOfMemoryHandler();
  Options options;
  int status = parseOptions(argc, argv, &options);
  if (status >= 0) return status;
  if (options.action == Action::Effective || options.action == Action::Compare) {
    status = checkConfigurationMode(options);
    if (status >= 0) return status;
    return options.action == Action::Effective ? runEffective(options) : runCompare(options);
  }
  if (options.action != Action::Check) return act(options);

  Run run;
  status = collectPaths(options, &run.paths);
  if (status < 0) status = checkPaths(options, run.paths);
  if (status >= 0) return status;
  run.count = run.paths.size();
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
  run.notes = options.notes;
  run.fixMode = options.fixMode;
  run.breakHardLinks = options.breakHardLinks;
  run.summary = options.summary == SummaryMode::Always ||
                (options.summary == SummaryMode::Terminal && standardErrorIsTerminal());
  run.countFixes = run.summary && run.fixMode == FixMode::None;
  run.statistics = options.statistics;
  run.quiet = options.summary == SummaryMode::Never;
  if (run.fixMode == FixMode::Fix && run.count == 1 && run.paths[0] == "-") run.reportStream = stderr;
  run.window = (size_t)jobs * 8;
  if (jobs > 1) {
    run.places.reset(new Place[run.window]);
    for (size_t i = 0; i < run.window; ++i) run.places[i].turn = i;
  }
  return runChecks(run, jobs);
}
