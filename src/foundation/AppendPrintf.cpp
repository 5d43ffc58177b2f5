/*
 * Passes each chunk the printf engine produces to a callback that appends it to a string or a
 * TextSink, so no whole message is built in between. Separately, it turns 64-bit magnitudes into
 * decimal digits, written backwards from an end the caller gives.
 */
#include "AppendPrintf.h"

#include <string.h>

#include "printf_lite.h"

// The engine's chunks as S8Printf keeps them: each up to its first NUL.
static void appendChunk(const char* buf, unsigned int count, void* context)
{
  ((std::string*)context)->append(buf, strnlen(buf, count));
}

void vAppendPrintf(std::string& out, const char* format, va_list va)
{
  // The context travels as void*, so what is passed here must be the very type the callback casts
  // back to.
  vprintf_with_callback(format, va, appendChunk, &out);
}

// The same chunks into a sink.
static void sinkChunk(const char* buf, unsigned int count, void* context)
{
  ((TextSink*)context)->put(buf, strnlen(buf, count));
}

void sinkPrintf(TextSink& sink, const char* format, ...)
{
  va_list va;
  va_start(va, format);
  vprintf_with_callback(format, va, sinkChunk, &sink);
  va_end(va);
}

void appendPrintf(std::string& out, const char* format, ...)
{
  va_list va;
  va_start(va, format);
  vAppendPrintf(out, format, va);
  va_end(va);
}

// The digits of n stand at 2n: 42 is at bytes 84 and 85.
const char printfDetail::decimalPairs[201] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                                             "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                                             "8081828384858687888990919293949596979899";

// Needs up to 21 writable bytes before end, 20 digits and the sign; no NUL is added.
char* printfDetail::decimalBefore64(char* end, unsigned long long magnitude, bool negative)
{
  const char* pairs = decimalPairs;
  char* p = end;
  // 12345 writes 45, then 23, and leaves 1 for the step below.
  while (magnitude >= 100) {
    unsigned pair = (unsigned)(magnitude % 100) * 2;
    magnitude /= 100;
    p -= 2;
    p[0] = pairs[pair];
    p[1] = pairs[pair + 1];
  }
  // At most 99 is left; a single digit goes alone to avoid a leading zero, and 0 still prints one
  // digit.
  if (magnitude >= 10) {
    p -= 2;
    p[0] = pairs[magnitude * 2];
    p[1] = pairs[magnitude * 2 + 1];
  } else {
    *--p = (char)('0' + magnitude);
  }
  if (negative) *--p = '-';
  return p;
}
