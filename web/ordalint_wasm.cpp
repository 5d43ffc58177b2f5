// The engine of the web page, in its worker: the language server, handed the
// messages of the page's editor in batches (the native server's reading
// thread cannot run in a page opened from disk, and needs none here: the
// worker is the loop); one check of a text's bytes, its report as JSON (with
// hints) and as ordalint's own text for "copy report", with the findings
// whose fix is sure; one finding's fix, or all of them, made as
// ordalint-each --fix makes them; the redacted text; two texts compared as
// ordalint-each --compare compares them; and the schema's description for
// the key reference.
#include <emscripten/emscripten.h>
#include <stddef.h>
#include <stdint.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "AssistedCheck.h"
#include "Configuration.h"
#include "Fixes.h"
#include "Redact.h"
#include "Report.h"
#include "Writers.h"
#include "SchemaDescription.h"
#include "Server.h"

static std::string textOut;
static std::string jsonOut;
static std::vector<uint32_t> fixableOut;
static std::string fixedOut;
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

// The outputs of one report of text: the page shows a fix button on the
// findings listed in fixableOut (their indexes, in the order of the text).
static int writeOutputs(const Report& report)
{
  textOut.clear();
  jsonOut.clear();
  writeText(report, textOut);
  writeJson(&report, 1, jsonOut);
  fixableOut.clear();
  // In the order of the text, as the fixes are made one by one.
  std::vector<std::pair<uint32_t, uint32_t>> sure;
  for (size_t i = 0; i < report.findings.size(); ++i)
    if (report.findings[i].hasSureFix()) sure.emplace_back(report.findings[i].fix()->edits[0].begin, (uint32_t)i);
  std::stable_sort(sure.begin(), sure.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& fix : sure) fixableOut.push_back(fix.second);
  return report.exitStatus();
}

// The fixes need the hints, which the page shows anyway.
static Assistance pageAssistance()
{
  Assistance assistance;
  assistance.hints = true;
  return assistance;
}

// text[size] must be NUL. Returns the exit status ordalint would give.
extern "C" EMSCRIPTEN_KEEPALIVE int ordalint_check(const char* text, size_t size, const char* displayPath)
{
  allocationFailed = false;
  Report report = checkConfig(text, size, displayPath, CheckOptions(), pageAssistance());
  return writeOutputs(report);
}

// The fix of the finding at index finding of text's report (the one
// ordalint_check gives), made only when it is sure and adds no finding: then
// the fixed text is ordalint_fixed and the outputs are its report's, and the
// return is that report's exit status. -1 when no fix is made, the outputs
// then left as they were. text[size] must be NUL.
extern "C" EMSCRIPTEN_KEEPALIVE int ordalint_fix(const char* text, size_t size, const char* displayPath, size_t finding)
{
  allocationFailed = false;
  std::string_view original(text, size);
  Report before = checkConfig(text, size, displayPath, CheckOptions(), pageAssistance());
  if (finding >= before.findings.size() || !before.findings[finding].hasSureFix()) return -1;
  FixResult fixed = fixText(original, before, { *before.findings[finding].fix() }, CheckOptions(), pageAssistance());
  if (fixed.made != 1) return -1;
  fixedOut = std::move(fixed.text);
  return writeOutputs(fixed.after);
}

// After a check that did not return: 1 when it stopped for want of memory.
extern "C" EMSCRIPTEN_KEEPALIVE int ordalint_ran_out_of_memory() { return allocationFailed ? 1 : 0; }

extern "C" EMSCRIPTEN_KEEPALIVE const char* ordalint_text() { return textOut.data(); }
extern "C" EMSCRIPTEN_KEEPALIVE size_t ordalint_text_size() { return textOut.size(); }
extern "C" EMSCRIPTEN_KEEPALIVE const char* ordalint_json() { return jsonOut.data(); }
extern "C" EMSCRIPTEN_KEEPALIVE size_t ordalint_json_size() { return jsonOut.size(); }
extern "C" EMSCRIPTEN_KEEPALIVE const uint32_t* ordalint_fixable() { return fixableOut.data(); }
extern "C" EMSCRIPTEN_KEEPALIVE size_t ordalint_fixable_count() { return fixableOut.size(); }
extern "C" EMSCRIPTEN_KEEPALIVE const char* ordalint_fixed() { return fixedOut.data(); }
extern "C" EMSCRIPTEN_KEEPALIVE size_t ordalint_fixed_size() { return fixedOut.size(); }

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

// All the sure fixes of text, round after round, as ordalint-each --fix makes
// them: the fixed text is ordalint_fixed and the outputs are its report's.
// Returns how many fixes were made (the outputs then left as they were when
// none was). text[size] must be NUL.
extern "C" EMSCRIPTEN_KEEPALIVE int ordalint_fix_all(const char* text, size_t size, const char* displayPath)
{
  allocationFailed = false;
  Report before = checkConfig(text, size, displayPath, CheckOptions(), pageAssistance());
  FixResult fixed = fixAll(std::string_view(text, size), before, CheckOptions(), pageAssistance());
  if (fixed.made == 0) return 0;
  fixedOut = std::move(fixed.text);
  writeOutputs(fixed.after);
  return (int)fixed.made;
}

// The text with every value that identifies one machine replaced, as
// ordalint-each --redact writes it (ordalint_redacted); returns how many
// values were replaced.
static std::string redactedOut;

extern "C" EMSCRIPTEN_KEEPALIVE int ordalint_redact(const char* text, size_t size)
{
  allocationFailed = false;
  Redaction redaction = redactText(std::string_view(text, size));
  redactedOut = std::move(redaction.text);
  return (int)redaction.count;
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* ordalint_redacted() { return redactedOut.data(); }
extern "C" EMSCRIPTEN_KEEPALIVE size_t ordalint_redacted_size() { return redactedOut.size(); }

// Two texts compared as ordalint-each --compare OLD NEW compares them, in its
// text (json 0) or JSON: what it prints, on standard output or, when a read
// stopped, on standard error, is ordalint_compared. Returns its exit status.
// Each text[size] must be NUL.
static std::string comparedOut;

extern "C" EMSCRIPTEN_KEEPALIVE int ordalint_compare(const char* oldText, size_t oldSize, const char* oldPath,
                                                     const char* newText, size_t newSize, const char* newPath, int json)
{
  allocationFailed = false;
  // The check the page's other calls make, without hints: the same report
  // as ordalint-each's plain one, and a module 10 KB smaller compressed than
  // with a second way into the check (inlined apart).
  Report older = checkConfig(oldText, oldSize, oldPath, configurationCheck(), Assistance());
  Report newer = checkConfig(newText, newSize, newPath, configurationCheck(), Assistance());
  std::string err;
  comparedOut.clear();
  int status = writeComparison(older, newer, json != 0, comparedOut, err);
  if (status == 2) comparedOut = std::move(err);
  return status;
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* ordalint_compared() { return comparedOut.data(); }
extern "C" EMSCRIPTEN_KEEPALIVE size_t ordalint_compared_size() { return comparedOut.size(); }

// -- the language server

static Server* server = NULL;
static std::vector<std::string> batch;
// What the server sent while it handled the last batch: each message's body
// followed by a line feed, which no JSON text it writes holds.
static std::string sent;

static void collect(const std::string& body, void*)
{
  sent += body;
  sent += '\n';
}

// Room for the next message of the batch, of size bytes: the worker writes
// its body there.
extern "C" EMSCRIPTEN_KEEPALIVE char* ordalint_server_message(size_t size)
{
  batch.emplace_back(size, '\0');
  return &batch.back()[0];
}

// Handles the messages given since the last call as one batch, as the native
// server handles what arrived together; returns the size of what it sent
// (ordalint_server_sent), -1 once it has exited.
extern "C" EMSCRIPTEN_KEEPALIVE int ordalint_server_handle()
{
  allocationFailed = false;
  if (server == NULL) server = new Server(collect, NULL);
  sent.clear();
  std::vector<std::string> bodies;
  bodies.swap(batch);
  server->handleBatch(bodies);
  return server->exited() ? -1 : (int)sent.size();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* ordalint_server_sent() { return sent.data(); }
