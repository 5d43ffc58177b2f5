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

// Whether an allocation has failed since the check began. A check that runs
// out of memory ends in ordalint's panic or in abort, neither of which comes
// back here; the worker then asks this to tell that stop from any other.
// The C library's allocator functions are weak, so these take their place
// and call its own.
static bool allocationFailed = false;

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* pointer, size_t size);

void* malloc(size_t size)
{
  void* p = __libc_malloc(size);
  if (p == NULL) allocationFailed = true;
  return p;
}

void* calloc(size_t count, size_t size)
{
  void* p = __libc_calloc(count, size);
  if (p == NULL) allocationFailed = true;
  return p;
}

void* realloc(void* pointer, size_t size)
{
  void* p = __libc_realloc(pointer, size);
  if (p == NULL && size != 0) allocationFailed = true;
  return p;
}
}

// text[size] must be NUL. Returns the exit status ordalint would give.
extern "C" EMSCRIPTEN_KEEPALIVE int ordalint_check(const char* text, size_t size, const char* displayPath)
{
  allocationFailed = false;
  CheckOptions options;
  options.hints = true;
  Report report = checkConfig(text, size, displayPath, options);
  textOut.clear();
  jsonOut.clear();
  writeText(report, textOut);
  writeJson(&report, 1, jsonOut);
  return report.exitStatus();
}

// After a check that did not return: 1 when it stopped for want of memory.
extern "C" EMSCRIPTEN_KEEPALIVE int ordalint_ran_out_of_memory() { return allocationFailed ? 1 : 0; }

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
