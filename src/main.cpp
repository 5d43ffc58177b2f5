// ordalint: validates one boot loader configuration file and prints what it found.
#include <errno.h>
#include <locale.h>
#include <stdio.h>
#include <string.h>

#include <string>

#include "FileAccess.h"
#include "OutOfMemory.h"
#include "ProgramEntry.h"
#include "Report.h"
#include "Writers.h"

int programMain(int argc, char** argv)
{
  setlocale(LC_ALL, "en_US");
  if (argc != 2) {
    fprintf(stderr, "Usage Ordalint path_to_config.plist\n");
    return -1;
  }
  // Writing the report needs memory too: the whole run names the file.
  installOutOfMemoryHandler();
  setCheckedFile(argv[1]);
  // One file, then the process ends: the heap may be tuned for it, and the
  // tree is left to the exit. The text needs no places of the findings, nor
  // findings made of the check's messages: it is written from those.
  CheckOptions options;
  options.growHeapForLargeFiles = true;
  options.keepTree = true;
  options.findPlaces = false;
  options.makeFindings = false;
  // Left to the exit like the tree.
  static Report* report;
  report = new Report(checkFile(argv[1], options));
  if (report->refused()) {
    fprintf(stderr, "%s\n", report->refusal.c_str());
    return 1;
  }
  // Written in pieces after the check, each message's text made as it is
  // written: a file of findings alone would otherwise hold them twice.
  std::string out;
  size_t next = 0;
  for (bool done = false; !done;) {
    out.clear();
    done = writeTextPiece(*report, &next, 1 << 16, out);
    // A report that could not be written (a full disk) must not pass for a success.
    if (!writeStandardOutput(out.data(), out.size())) {
      fprintf(stderr, "Cannot write the report to standard output. Errno %s\n", strerror(errno));
      return 1;
    }
  }
  return report->exitStatus();
}
