/*
 * Runs the --effective and --compare modes: reads one or two configurations, has the result
 * written into a string, and turns how that went into an exit status. Both modes index
 * options.paths without looking at its size, so checkConfigurationMode must have accepted the
 * options first. Messages go to standard error, the result to standard output in one write at the
 * end.
 */
#include "Configurations.h"

#include <errno.h>
#include <stdio.h>
#include <string.h>

#include <string>

#include "Configuration.h"
#include "Report.h"

namespace {

// A path as ordalint-each reads it, standard input for "-".
Report readConfiguration(const Options& options, const char* path)
{
  CheckOptions check = configurationCheck();
  if (strcmp(path, "-") == 0)
    return checkStream(stdin, options.stdinName != NULL ? options.stdinName : "<stdin>", check);
  return checkFile(path, check);
}

// What keeps the configuration from being the file's, said on standard error.
bool readWhole(const Report& report)
{
  std::string err;
  bool whole = configurationReadWhole(report, err);
  fputs(err.c_str(), stderr);
  return whole;
}

// status, or errorStatus when the text could not be written.
int written(const std::string& out, int status, int errorStatus)
{
  if (fwrite(out.data(), 1, out.size(), stdout) != out.size() || fflush(stdout) != 0) {
    fprintf(stderr, "ordalint-each: cannot write to standard output. Errno %s\n", strerror(errno));
    return errorStatus;
  }
  return status;
}

} // namespace

int runEffective(const Options& options)
{
  Report report = readConfiguration(options, options.paths[0]);
  bool whole = readWhole(report);
  // A refused report prints nothing on standard output; one that is merely not whole is still
  // printed, with status 1.
  if (report.refused()) return 1;
  std::string out;
  if (options.configurationFormat == ConfigurationFormat::Json) writeConfigurationJson(report, out);
  else writeConfigurationPlist(report, out);
  return written(out, whole ? 0 : 1, 1);
}

int runCompare(const Options& options)
{
  Report older = readConfiguration(options, options.paths[0]);
  Report newer = readConfiguration(options, options.paths[1]);
  std::string out, err;
  int status = writeComparison(older, newer, options.configurationFormat == ConfigurationFormat::Json, out, err);
  fputs(err.c_str(), stderr);
  // A failed write gives 2 here, because 1 would read as "different".
  return status == 2 ? 2 : written(out, status, 2);
}
