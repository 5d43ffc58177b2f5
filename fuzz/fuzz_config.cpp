// Validates one arbitrary byte buffer exactly as main does a file: a copy with
// a terminating NUL, the parser set over it, the schema root's parse, and a
// walk over every message. Nothing is printed.
//
// A panic ends the process with exit(1); libFuzzer reports that as "fuzz
// target exited" with the stack and keeps the input, so a panic counts as a
// finding.
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "ConfigPlist.h"

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/)
{
  // libFuzzer leaves with _Exit, which would drop a panic's buffered text.
  setvbuf(stdout, NULL, _IONBF, 0);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  char* buffer = (char*)malloc(size + 1);
  if (buffer == NULL) return 0;
  if (size > 0) memcpy(buffer, data, size);
  buffer[size] = 0;

  ConfigPlist configPlist;
  XmlLiteParser parser;
  bool copied = parser.tryInit(buffer, size);
  free(buffer);
  if (!copied) return 0;
  bool ok = configPlist.parse(&parser, XString8());

  // Reading every text through to its NUL is what printing it would do.
  const XObjArray<XmlParserMessage>& messages = parser.getMessages();
  size_t total = 0;
  bool anyError = false;
  for (size_t i = 0; i < messages.size(); ++i) {
    const XmlParserMessage& message = messages[i];
    if (message.type > 1) __builtin_trap();
    if (message.type == 1) anyError = true;
    total += strlen(message.msg.c_str());
  }
  // A file refused without a single error would leave its user guessing.
  if (!ok && !anyError) __builtin_trap();
  volatile size_t sink = total;
  (void)sink;
  return 0;
}
