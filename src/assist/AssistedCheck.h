// The check of ordalint-each, the web page and the language server:
// ordalint's findings, what is set aside dropped, and, when asked, each
// finding's hint and fix.
#pragma once

#include <stdio.h>

#include "Report.h"
#include "SetAside.h"

struct Assistance
{
  // Each finding's hint, and its fix as edits of the text with whether it is
  // sure; worked out only when there are findings.
  bool hints = false;
  // Dropped from the report (after the hints, which read every finding).
  const SetAside* aside = NULL;
};

// As the report layer's checks, with the assistance asked for.
Report checkConfig(const char* text, size_t size, const char* displayPath, const CheckOptions& options,
                   const Assistance& assistance);
Report checkFile(const char* path, const CheckOptions& options, const Assistance& assistance);
Report checkStream(FILE* stream, const char* displayPath, const CheckOptions& options, const Assistance& assistance);
