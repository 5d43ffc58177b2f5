// Times whole processes for bench/run: ordalint against xmllint --noout
// --stream on the same files, run in alternation, medians of the wall-clock
// and of the user + system times, and the children's peak resident memory.
// Prints figures only; it checks nothing and exits 0 whenever it could run
// the programs.
//
//   bench_timer ORDALINT XMLLINT TRUE DIR RUNS SMALL_RUNS
//
// DIR holds the files that bench/run generates (names below).
#include <fcntl.h>
#include <spawn.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

// Spawns each program on each generated file and turns the raw process times into a report. main
// builds the command lists and calls runOnce for one child at a time, so the runs never compete
// with each other. The samples gather per file and command, and only after the last round does
// summarise reduce them to the Result pairs that printRow and the closing tables divide. The
// report goes to standard output, while progress and errors go to standard error. The tables find
// their files by position, so the order of the names array, the fixed indices and firstWorst must
// change together.
extern char** environ;

namespace {

struct Sample
{
  double seconds;    // wall clock, start to reaped
  double cpuSeconds; // user + system time of the child
  // From ru_maxrss, which Linux gives in kilobytes; the ratios multiply by 1024 before dividing by
  // a size in bytes.
  long maxRssKb;
};

// One run of argv with standard output and error on /dev/null.
bool runOnce(const std::vector<std::string>& args, Sample* sample)
{
  // The pointers borrow from args, which must therefore hold at least the program and stay
  // unchanged until the spawn returns. The const_cast is there because posix_spawn takes char*
  // const[].
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(NULL);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  struct timespec start, end;
  // Read after the file actions are set up and just before the spawn, so the wall time includes
  // process creation but not this preparation. The monotonic clock keeps a change of the system
  // time out of the figures.
  clock_gettime(CLOCK_MONOTONIC, &start);
  pid_t pid;
  // Does no PATH search, so the programs must be given as paths. The error comes back as the
  // return value and not in errno, hence strerror(rc) below.
  int rc = posix_spawn(&pid, argv[0], &actions, NULL, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    fprintf(stderr, "bench_timer: cannot start %s: %s\n", argv[0], strerror(rc));
    return false;
  }
  int status;
  struct rusage usage;
  // wait4 gives the usage of this one child, where RUSAGE_CHILDREN would add up all children
  // reaped so far. The exit status is not looked at: a program that ends with a non-zero code
  // still counts as a run.
  if (wait4(pid, &status, 0, &usage) != pid) {
    perror("bench_timer: wait4");
    return false;
  }
  clock_gettime(CLOCK_MONOTONIC, &end);
  // The nanosecond part may be negative and still comes out right: from 1.9 s to 2.1 s is 1 +
  // (-0.8) = 0.2 s.
  sample->seconds = (double)(end.tv_sec - start.tv_sec) + (double)(end.tv_nsec - start.tv_nsec) / 1e9;
  sample->cpuSeconds = (double)(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                       (double)(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  sample->maxRssKb = usage.ru_maxrss;
  return true;
}

struct Result
{
  double seconds;    // median
  double cpuSeconds; // median
  long maxRssKb;     // largest of the runs
};

// Takes a copy because sorting reorders it. The list must not be empty; main ensures that by
// refusing run counts below 1. An even count averages the middle two: 1, 2, 4, 9 gives (2 + 4) / 2
// = 3.
double median(std::vector<double> values)
{
  std::sort(values.begin(), values.end());
  size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The two medians are taken separately, so wall and cpu time may come from different runs.
Result summarise(std::vector<Sample>& samples)
{
  std::vector<double> times, cpuTimes;
  long rss = 0;
  for (const Sample& s : samples) {
    times.push_back(s.seconds);
    cpuTimes.push_back(s.cpuSeconds);
    rss = std::max(rss, s.maxRssKb);
  }
  return Result{ median(times), median(cpuTimes), rss };
}

struct FileFigures
{
  std::string name;
  double bytes;
  Result ordalint;
  Result xmllint;
};

// In units of 10^6 bytes: 10,000,000 bytes in 0.05 s is 200 MB/s.
double megabytesPerSecond(double bytes, double seconds) { return bytes / 1e6 / seconds; }

void printRow(const FileFigures& f)
{
  double mb = f.bytes / 1e6;
  // The last two columns divide xmllint's time by ordalint's, so a value above 1 means ordalint
  // was faster.
  printf("%-20s %8.3f %9.2f ms %7.1f MB/s %9.2f ms %6.2f x %9.2f ms %7.1f MB/s %9.2f ms %6.2f x %6.2f %6.2f\n",
         f.name.c_str(), mb, f.ordalint.seconds * 1e3, megabytesPerSecond(f.bytes, f.ordalint.seconds),
         f.ordalint.cpuSeconds * 1e3, f.ordalint.maxRssKb * 1024.0 / f.bytes, f.xmllint.seconds * 1e3,
         megabytesPerSecond(f.bytes, f.xmllint.seconds), f.xmllint.cpuSeconds * 1e3, f.xmllint.maxRssKb * 1024.0 / f.bytes,
         f.xmllint.seconds / f.ordalint.seconds, f.xmllint.cpuSeconds / f.ordalint.cpuSeconds);
}

// Returns -1 when stat fails, which main's test for <= 0 treats like an empty file; no later ratio
// divides by a size of zero.
double fileSize(const std::string& path)
{
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return -1;
  return (double)st.st_size;
}

} // namespace

int main(int argc, char** argv)
{
  if (argc != 7) {
    fprintf(stderr, "usage: bench_timer ORDALINT XMLLINT TRUE DIR RUNS SMALL_RUNS\n");
    return 2;
  }
  std::string ordalint = argv[1], xmllint = argv[2], truePath = argv[3], dir = argv[4];
  // atoi gives 0 for text that is not a number, so the check below refuses that too.
  int runs = atoi(argv[5]), smallRuns = atoi(argv[6]);
  if (runs < 1 || smallRuns < 1) {
    fprintf(stderr, "bench_timer: RUNS and SMALL_RUNS must be at least 1\n");
    return 2;
  }

  static const char* const names[] = {
    "config-40k.plist", "config-1m.plist", "config-10m.plist", "config-100m.plist",
    "findings-100k.plist", "findings-1m.plist",
    "worst-dicts-10m.plist", "worst-dicts-100m.plist", "worst-strings-10m.plist", "worst-strings-100m.plist",
    "worst-pairs-10m.plist", "worst-pairs-100m.plist", "worst-nested-10m.plist", "worst-nested-100m.plist",
  };
  // Index of the first worst-* name. From here on the names come in pairs, 10m and then 100m of
  // the same shape.
  const size_t firstWorst = 6;
  // One command list per file: ordalint and xmllint, and /bin/true for the
  // small ones, which are run more often.
  std::vector<FileFigures> figures;
  // Indexed by file, then command, then argument; samples uses the same first two indices. Command
  // 0 is ordalint, 1 is xmllint, and 2, where present, is the true program.
  std::vector<std::vector<std::vector<std::string>>> commands;
  std::vector<int> wanted;
  for (const char* name : names) {
    std::string path = dir + "/" + name;
    FileFigures f;
    f.name = name;
    f.bytes = fileSize(path);
    if (f.bytes <= 0) {
      fprintf(stderr, "bench_timer: %s is missing or empty\n", path.c_str());
      return 1;
    }
    bool small = f.bytes < 1e6;
    commands.push_back({ { ordalint, path }, { xmllint, "--noout", "--stream", path } });
    if (small) commands.back().push_back({ truePath });
    wanted.push_back(small ? smallRuns : runs);
    figures.push_back(f);
  }

  // Round after round over every file, each command in turn (A B A B ...),
  // after one untimed warm-up round: a machine whose load drifts shifts all
  // files alike, so the ratios between them hold.
  std::vector<std::vector<std::vector<Sample>>> samples(commands.size());
  for (size_t i = 0; i < commands.size(); ++i) samples[i].resize(commands[i].size());
  int rounds = std::max(runs, smallRuns);
  // Round -1 is the warm-up. With 5 runs and 20 small runs, every file takes part in rounds -1 to
  // 4, and only the small ones go on to round 19.
  for (int round = -1; round < rounds; ++round) {
    if (round % 10 == 0) fprintf(stderr, "round %d of %d ...\n", round + 1, rounds);
    for (size_t i = 0; i < commands.size(); ++i) {
      if (round >= wanted[i]) continue;
      for (size_t c = 0; c < commands[i].size(); ++c) {
        Sample sample;
        // One failed start ends the program before any table is printed, so a report never rests
        // on partial samples.
        if (!runOnce(commands[i][c], &sample)) return 1;
        if (round >= 0) samples[i][c].push_back(sample);
      }
    }
  }
  double trueSeconds = 0;
  for (size_t i = 0; i < commands.size(); ++i) {
    figures[i].ordalint = summarise(samples[i][0]);
    figures[i].xmllint = summarise(samples[i][1]);
    // Each small file has its own samples of the true program; the last such file supplies the
    // figure. At least one file must be under 1 MB, or the divisor of the 40 KB row stays 0.
    if (samples[i].size() > 2) trueSeconds = summarise(samples[i][2]).seconds;
  }

  printf("Whole processes, output to /dev/null; medians of %d runs (%d for files under 1 MB), alternating\n", runs,
         smallRuns);
  printf("ordalint and xmllint on each file, and the files in rounds;\n");
  printf("MB = 10^6 bytes; wall = elapsed time, cpu = user + system time of the process;\n");
  printf("RSS = peak resident memory of the process as a multiple of the file size.\n\n");
  printf("%-20s %8s %12s %12s %12s %8s %12s %12s %12s %8s %6s %6s\n", "", "", "ordalint", "", "", "", "xmllint", "", "",
         "", "speed-up", "");
  printf("%-20s %8s %12s %12s %12s %8s %12s %12s %12s %8s %6s %6s\n", "file", "MB", "wall", "throughput", "cpu", "RSS",
         "wall", "throughput", "cpu", "RSS", "wall", "cpu");
  for (const FileFigures& f : figures) printRow(f);
  printf("(speed-up = xmllint --noout --stream time / ordalint time: how many times the throughput)\n\n");

  const FileFigures& c40k = figures[0];
  const FileFigures& c1m = figures[1];
  const FileFigures& c10m = figures[2];
  const FileFigures& c100m = figures[3];
  const FileFigures& f100k = figures[4];
  const FileFigures& f1m = figures[5];
  printf("Scaling (time ratios; 10 would be exactly linear for a tenfold file):\n");
  // A target of 11 allows ten percent over linear: 0.020 s growing to 0.210 s gives 10.5 and meets
  // it. The ratio is not corrected for the files' actual sizes.
  printf("  config    t(10 MB)/t(1 MB)     = %6.2f   (target <= 11; %.2f in cpu time)\n",
         c10m.ordalint.seconds / c1m.ordalint.seconds, c10m.ordalint.cpuSeconds / c1m.ordalint.cpuSeconds);
  printf("  config    t(100 MB)/t(10 MB)   = %6.2f   (target <= 11; %.2f in cpu time)\n",
         c100m.ordalint.seconds / c10m.ordalint.seconds, c100m.ordalint.cpuSeconds / c10m.ordalint.cpuSeconds);
  printf("  findings  t(1M)/t(100k)        = %6.2f   (target <= 11; %.2f in cpu time; files of %.1f MB and %.1f MB)\n",
         f1m.ordalint.seconds / f100k.ordalint.seconds, f1m.ordalint.cpuSeconds / f100k.ordalint.cpuSeconds,
         f1m.bytes / 1e6, f100k.bytes / 1e6);
  printf("  xmllint   t(10 MB)/t(1 MB)     = %6.2f,  t(100 MB)/t(10 MB) = %.2f\n\n",
         c10m.xmllint.seconds / c1m.xmllint.seconds, c100m.xmllint.seconds / c10m.xmllint.seconds);
  printf("Worst shapes (peak RSS as a multiple of the file; target <= 1.5; time ratio target <= 11):\n");
  double worstRss = 0;
  std::string worstRssAt;
  for (size_t i = firstWorst; i + 1 < figures.size(); i += 2) {
    const FileFigures& small = figures[i];
    const FileFigures& large = figures[i + 1];
    // Cuts the 6 characters of "worst-" and the 10 of "-10m.plist": "worst-dicts-10m.plist" has
    // 21, which leaves the 5 of "dicts".
    std::string shape = small.name.substr(6, small.name.size() - 6 - strlen("-10m.plist"));
    double smallRss = small.ordalint.maxRssKb * 1024.0 / small.bytes, largeRss = large.ordalint.maxRssKb * 1024.0 / large.bytes;
    printf("  %-8s RSS %6.2f x (10 MB) %6.2f x (100 MB)   t(100 MB)/t(10 MB) = %6.2f (%.2f in cpu time)\n", shape.c_str(),
           smallRss, largeRss, large.ordalint.seconds / small.ordalint.seconds,
           large.ordalint.cpuSeconds / small.ordalint.cpuSeconds);
    // The comma keeps both assignments under the one if, so the value and its label change
    // together. On a tie the earlier shape stays.
    if (smallRss > worstRss) worstRss = smallRss, worstRssAt = shape + ", 10 MB";
    if (largeRss > worstRss) worstRss = largeRss, worstRssAt = shape + ", 100 MB";
  }
  printf("\n");
  // The rows of the target table that a run measures, in the words bench/run
  // repeats at its end (it adds the instructions per byte).
  printf("Targets:\n");
  printf("  100 MB against xmllint --stream, wall = %6.2f x (target >= 7; %.2f x in cpu time)\n",
         c100m.xmllint.seconds / c100m.ordalint.seconds, c100m.xmllint.cpuSeconds / c100m.ordalint.cpuSeconds);
  printf("  memory, every other shape             = %6.2f x (target <= 1.5; the worst shapes' largest, %s)\n", worstRss,
         worstRssAt.c_str());
  printf("  100 MB peak RSS / file size           = %6.2f   (target <= 2)\n", c100m.ordalint.maxRssKb * 1024.0 / c100m.bytes);
  printf("  40 KB  ordalint / /bin/true           = %6.2f   (target <= 1.5; ordalint %.3f ms, /bin/true %.3f ms, xmllint %.3f ms)\n",
         c40k.ordalint.seconds / trueSeconds, c40k.ordalint.seconds * 1e3, trueSeconds * 1e3, c40k.xmllint.seconds * 1e3);
  return 0;
}
