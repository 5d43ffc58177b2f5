// Validates every prefix of each file named on the command line, in this one
// process, exactly as the front end validates a whole file: a copy with a
// terminating NUL, the parser over it, the root's parse and every message.
// A crash, a sanitizer report or a hang shows as this program failing; on top
// of that, a prefix whose parse fails must say why (at least one error, and
// no message empty), and a prefix cut before the root dictionary's closing
// tag must not pass.
// Usage: robust_prefixes [--shard=I/N] FILE...
// With a shard, only the prefix lengths equal to I modulo N are checked, so
// that N processes share the work. Exit status 0 when every prefix behaved.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "ConfigPlist.h"

namespace {

bool readFile(const char* path, std::string* text)
{
  FILE* f = fopen(path, "rb");
  if (f == NULL) return false;
  char chunk[65536];
  size_t got;
  while ((got = fread(chunk, 1, sizeof chunk, f)) > 0) text->append(chunk, got);
  bool ok = !ferror(f);
  fclose(f);
  return ok;
}

// Offset just past the last "</dict>": no shorter prefix holds a complete root
// (0, no limit, when the root is written otherwise).
size_t rootEnd(const std::string& text)
{
  size_t at = text.rfind("</dict>");
  return at == std::string::npos ? 0 : at + 7;
}

// Returns an empty string when the prefix behaved, else what went wrong.
std::string checkPrefix(const std::string& text, size_t length, size_t completeFrom)
{
  char* buffer = (char*)malloc(length + 1);
  if (buffer == NULL) return "cannot allocate the buffer";
  memcpy(buffer, text.data(), length);
  buffer[length] = 0;
  ConfigPlist configPlist;
  XmlLiteParser parser;
  parser.init(buffer, length);
  free(buffer);
  bool ok = configPlist.parse(&parser, XString8());
  const XmlParserMessageList& messages = parser.getMessages();
  bool anyError = false;
  for (size_t i = 0; i < messages.size(); ++i) {
    if (messages[i].type == 1) anyError = true;
    // Every message is a sentence: an empty one would print as a bare "Error: ".
    if (messages[i].text().empty()) return "an empty message";
  }
  if (!ok && !anyError) return "the parse failed without an error message";
  if (ok && length < completeFrom) return "a prefix cut before the root's closing tag passed";
  return std::string();
}

} // namespace

int main(int argc, char** argv)
{
  size_t shard = 0, shards = 1;
  int first = 1;
  if (argc > 1 && strncmp(argv[1], "--shard=", 8) == 0) {
    if (sscanf(argv[1] + 8, "%zu/%zu", &shard, &shards) != 2 || shards == 0 || shard >= shards) {
      fprintf(stderr, "bad shard '%s'\n", argv[1]);
      return 2;
    }
    first = 2;
  }
  if (argc <= first) {
    fprintf(stderr, "usage: robust_prefixes [--shard=I/N] FILE...\n");
    return 2;
  }
  int failures = 0;
  for (int a = first; a < argc; ++a) {
    std::string text;
    if (!readFile(argv[a], &text)) {
      fprintf(stderr, "cannot read '%s'\n", argv[a]);
      return 2;
    }
    // The reader stops at the first NUL, as it does for a file.
    size_t nul = text.find('\0');
    size_t completeFrom = rootEnd(nul == std::string::npos ? text : text.substr(0, nul));
    size_t passed = 0;
    int fileFailures = 0;
    for (size_t length = shard; length <= text.size(); length += shards) {
      std::string fault = checkPrefix(text, length, completeFrom);
      if (fault.empty()) {
        ++passed;
        continue;
      }
      if (++fileFailures <= 5) printf("%s: prefix of %zu bytes: %s\n", argv[a], length, fault.c_str());
    }
    printf("%s: %zu prefixes behaved, %d did not\n", argv[a], passed, fileFailures);
    failures += fileFailures;
  }
  return failures == 0 ? 0 : 1;
}
