#include "ReadStream.h"

#include <errno.h>

// Through the stream itself, so that it is read from where it stands.
static long readFromStream(void* context, char* into, size_t length)
{
  FILE* stream = (FILE*)context;
  size_t got = fread(into, 1, length, stream);
  if (got > 0) return (long)got;
  return ferror(stream) ? -1 : 0;
}

ReadFileResult readStream(FILE* stream, const char* name, char** text, size_t* size, std::string* refusal)
{
  StreamSource source = { readFromStream, stream };
  return readStreamFrom(name, source, text, size, refusal);
}
