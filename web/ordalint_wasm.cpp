// The engine of the web page: one check of a text, its report as JSON for
// the page and as ordalint's own text for "copy report".
#include <emscripten/emscripten.h>
#include <stddef.h>

#include <string>

#include "Report.h"

static std::string textOut;
static std::string jsonOut;

// text[size] must be NUL. Returns the exit status ordalint would give.
extern "C" EMSCRIPTEN_KEEPALIVE int ordalint_check(const char* text, size_t size, const char* displayPath)
{
  Report report = checkConfig(text, size, displayPath);
  textOut.clear();
  jsonOut.clear();
  writeText(report, textOut);
  writeJson(&report, 1, jsonOut);
  return report.exitStatus();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* ordalint_text() { return textOut.data(); }
extern "C" EMSCRIPTEN_KEEPALIVE size_t ordalint_text_size() { return textOut.size(); }
extern "C" EMSCRIPTEN_KEEPALIVE const char* ordalint_json() { return jsonOut.data(); }
extern "C" EMSCRIPTEN_KEEPALIVE size_t ordalint_json_size() { return jsonOut.size(); }
