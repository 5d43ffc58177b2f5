// The engine of the web page: one check of a text, its report as JSON for
// the page (with hints) and as ordalint's own text for "copy report"; and
// the schema's description for the key reference.
#include <emscripten/emscripten.h>
#include <stddef.h>

#include <string>

#include "Report.h"
#include "SchemaDescription.h"

static std::string textOut;
static std::string jsonOut;
static std::string schemaOut;

// text[size] must be NUL. Returns the exit status ordalint would give.
extern "C" EMSCRIPTEN_KEEPALIVE int ordalint_check(const char* text, size_t size, const char* displayPath)
{
  CheckOptions options;
  options.hints = true;
  Report report = checkConfig(text, size, displayPath, options);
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

// The description as ordalint-each --schema prints it; made on the first call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* ordalint_schema()
{
  if (schemaOut.empty()) writeSchemaJson(schemaOut);
  return schemaOut.data();
}
extern "C" EMSCRIPTEN_KEEPALIVE size_t ordalint_schema_size()
{
  ordalint_schema();
  return schemaOut.size();
}
