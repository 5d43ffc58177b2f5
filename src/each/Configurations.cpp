#include "Configurations.h"

#include <errno.h>
#include <stdio.h>
#include <string.h>

#include <string>

#include "Configuration.h"
#include "JsonText.h"
#include "Report.h"
#include "Writers.h"

namespace {

// A path as ordalint-each reads it, standard input for "-".
Report readConfiguration(const Options& options, const char* path)
{
  CheckOptions check;
  check.effective = true;
  check.findPlaces = true;
  if (strcmp(path, "-") == 0)
    return checkStream(stdin, options.stdinName != NULL ? options.stdinName : "<stdin>", check);
  return checkFile(path, check);
}

// What keeps the configuration from being the file's: said on standard
// error, as the check's text format says it.
bool readWhole(const Report& report)
{
  if (report.readToEnd()) return true;
  std::string err;
  if (report.refused()) {
    writeEachRefusal(report, err);
  } else {
    for (const Finding& finding : report.findings)
      if (finding.kind == FindingKind::Markup) err += report.path + ": Error: " + std::string(messageOf(finding.text())) + "\n";
    err += "ordalint-each: " + report.path + ": the read stopped: the configuration holds only what was read before\n";
  }
  fputs(err.c_str(), stderr);
  return false;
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
  bool oldWhole = readWhole(older), newWhole = readWhole(newer);
  if (!oldWhole || !newWhole) return 2;
  ConfigurationComparison comparison = compareConfigurations(older, newer);
  std::string out;
  if (options.configurationFormat == ConfigurationFormat::Json) writeComparisonJson(older, newer, comparison, out);
  else writeComparisonText(older, newer, comparison, out);
  return written(out, comparison.same() ? 0 : 1, 2);
}
