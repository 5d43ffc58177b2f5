/*
 * Formats printf-style text and hands it to a callback in chunks of at most 200 units, as bytes or
 * as wide characters. One PrintfParams holds the state of a call: the text gathered so far, the
 * directive being read and the line options. The format goes character by character through
 * printf_handle_format_char, whose conversions store their output by way of printCharFunction, or
 * as whole runs when nothing has to be added to lines. A full buffer is sent at once and the rest
 * at the end of the call. The caller's newline flag outlasts the call, so line starts are tracked
 * from one call to the next. BufferPrint is a callback that fills a fixed buffer, on which the
 * snprintf-like functions are built.
 */
#include "printf_lite.h"

#include "MonotonicClock.h"

#include <limits.h>
#include <string.h>

extern "C" {

// Must stay at 255 or less: bufIndex is a uint8_t and has to reach this value for the buffer to be
// sent.
#define PRINTF_LITE_BUF_SIZE 200

typedef struct PrintfParams PrintfParams;
// Stores one output unit: a byte for 8-bit output, a wchar_t for wide output. A character of
// several UTF-8 bytes takes several calls.
typedef void (*printCharFunctionType)(int c, PrintfParams* printfParams);

struct PrintfParams {
  // unicodeOutput decides which member of this union, and of the callback union below, is in use.
  union {
    char buf[PRINTF_LITE_BUF_SIZE];
    wchar_t wbuf[PRINTF_LITE_BUF_SIZE];
  } buf;
  // Units waiting in the buffer. Below 200 whenever a character is about to be stored, since a
  // full buffer is sent at once.
  uint8_t bufIndex;
  union {
    transmitBufCallBackType transmitBufCallBack;
    transmitWBufCallBackType transmitWBufCallBack;
  } transmitCallback;
  int unicodeOutput;
  printCharFunctionType printCharFunction;
  int inDirective;
  // Starts at 10; each h takes one off and each l adds one. So hh is 8, h is 9, l is 11 and ll is
  // 12.
  int lengthModifier;
  int zModifier;
  // Set once a width digit from 1 to 9 has been read, so that a later 0 counts as a digit and not
  // as the zero-padding flag.
  int widthSpecified;
  // Least length of a number's field; zero or a negative value pads nothing.
  int width;
  int inPrecision;
  // -1 when none was given, -2 when a * asks for it to come from the arguments.
  int precision;
  char padChar;
  // The caller's flag, nonzero when the next character starts a line; NULL turns line tracking
  // off, and the stamps with it.
  int* newlinePtr;
  int timestamp;
  int uppercase;
  int emitCR;
  void* context;
};

static uint64_t uptime_in_milliseconds(void)
{
  mach_timebase_info_data_t timebase;
  mach_timebase_info(&timebase);
  // Ticks times numer over denom are nanoseconds. With a ratio of 125/3, 24000 ticks make 1000000
  // ns, which is 1 ms. Multiplying first keeps the fraction from being lost early.
  return mach_absolute_time() * timebase.numer / timebase.denom / 1000000u;
}

uint64_t getUptimeInMilliseconds(void)
{
  return uptime_in_milliseconds();
}

static void print_ulonglong(unsigned long long value, unsigned int base, int negative, PrintfParams* printfParams);

// Prints the uptime as hours, minutes, seconds and milliseconds: 3723004 ms gives "001:02:03.004 -
// ". Hours take more than three digits when they need them, as the width is only a minimum.
static void print_timestamp(PrintfParams* printfParams)
{
  uint32_t ms = (uint32_t)uptime_in_milliseconds();
  // A line can start in the middle of a directive, at the first padding character of a number for
  // instance. Without saving and restoring these two, that number would go on with the stamp's
  // padding.
  char savedPadChar = printfParams->padChar;
  int savedWidth = printfParams->width;

  printfParams->padChar = '0';
  printfParams->width = 3;
  print_ulonglong(ms / 3600000u, 10, 0, printfParams);
  printfParams->printCharFunction(':', printfParams);
  printfParams->width = 2;
  print_ulonglong(ms / 60000u % 60u, 10, 0, printfParams);
  printfParams->printCharFunction(':', printfParams);
  print_ulonglong(ms / 1000u % 60u, 10, 0, printfParams);
  printfParams->printCharFunction('.', printfParams);
  printfParams->width = 3;
  print_ulonglong(ms % 1000u, 10, 0, printfParams);
  printfParams->printCharFunction(' ', printfParams);
  printfParams->printCharFunction('-', printfParams);
  printfParams->printCharFunction(' ', printfParams);

  printfParams->padChar = savedPadChar;
  printfParams->width = savedWidth;
}

// Line start: the flag is cleared before the stamp is printed, so the stamp's
// own characters do not start another one.
static void handle_line_start(PrintfParams* printfParams)
{
  if (printfParams->newlinePtr != NULL && *printfParams->newlinePtr) {
    *printfParams->newlinePtr = 0;
    // The flag is cleared even when no stamp is wanted, so it keeps telling the truth about the
    // line.
    if (printfParams->timestamp) print_timestamp(printfParams);
  }
}

// The buffer, full, to the callback in its own unit.
static void transmit_full(PrintfParams* printfParams)
{
  if (printfParams->unicodeOutput)
    printfParams->transmitCallback.transmitWBufCallBack(printfParams->buf.wbuf, PRINTF_LITE_BUF_SIZE, printfParams->context);
  else
    printfParams->transmitCallback.transmitBufCallBack(printfParams->buf.buf, PRINTF_LITE_BUF_SIZE, printfParams->context);
  // The buffer is reused from its start, so a callback that needs the text later has to copy it
  // before returning.
  printfParams->bufIndex = 0;
}

// After a character is stored: a line feed starts a line, a full buffer goes.
static inline void after_char(int c, PrintfParams* printfParams)
{
  // Only the flag is set here. The stamp waits for the next character, maybe in a later call, so
  // none trails after the last line.
  if (c == '\n' && printfParams->newlinePtr != NULL) *printfParams->newlinePtr = 1;
  if (printfParams->bufIndex == PRINTF_LITE_BUF_SIZE) transmit_full(printfParams);
}

static void print_utf8_char(int c, PrintfParams* printfParams)
{
  handle_line_start(printfParams);
  // The line start is handled before this, so an empty line gets its stamp ahead of the carriage
  // return. The nested call goes no deeper, as '\r' is not '\n'.
  if (c == '\n' && printfParams->emitCR) print_utf8_char('\r', printfParams);
  printfParams->buf.buf[printfParams->bufIndex++] = (char)c;
  after_char(c, printfParams);
}

// 8-bit output without line decorations stores bytes as they are, so runs of
// them are copied at once; the callback still gets the same 200-byte chunks.
static inline int is_plain_output(const PrintfParams* printfParams)
{
  // The timestamp option needs no test: without a newline flag no stamp is ever printed.
  return !printfParams->unicodeOutput && printfParams->newlinePtr == NULL && !printfParams->emitCR;
}

// Copies a run into the buffer, sending it each time it fills. With 190 bytes waiting and 25 to
// add, 10 complete a chunk and 15 begin the next.
static void put_plain_run(const char* s, size_t n, PrintfParams* printfParams)
{
  while (n > 0) {
    // At least 1, because a full buffer has already been sent; each turn therefore makes progress.
    size_t room = PRINTF_LITE_BUF_SIZE - printfParams->bufIndex;
    size_t k = n < room ? n : room;
    memcpy(printfParams->buf.buf + printfParams->bufIndex, s, k);
    printfParams->bufIndex = (uint8_t)(printfParams->bufIndex + k);
    s += k;
    n -= k;
    if (printfParams->bufIndex == PRINTF_LITE_BUF_SIZE) transmit_full(printfParams);
  }
}

static void print_wchar(int c, PrintfParams* printfParams)
{
  handle_line_start(printfParams);
  if (c == '\n' && printfParams->emitCR) print_wchar('\r', printfParams);
  printfParams->buf.wbuf[printfParams->bufIndex++] = (wchar_t)c;
  after_char(c, printfParams);
}

static void flush_buf(PrintfParams* printfParams)
{
  // The callback is not called for nothing: a call that prints no text never reaches it.
  if (printfParams->bufIndex == 0) return;
  if (printfParams->unicodeOutput) {
    printfParams->transmitCallback.transmitWBufCallBack(printfParams->buf.wbuf, printfParams->bufIndex,
                                                        printfParams->context);
  } else {
    printfParams->transmitCallback.transmitBufCallBack(printfParams->buf.buf, printfParams->bufIndex,
                                                       printfParams->context);
  }
  printfParams->bufIndex = 0;
}

// Prints the digits of value, padded on the left to the current width. For 42 with negative set
// and a width of 5, zero padding gives "-0042" and space padding "  -42". The base must lie
// between 2 and 16, the size of the alphabet.
static void print_ulonglong(unsigned long long value, unsigned int base, int negative, PrintfParams* printfParams)
{
  // 64 binary digits is the most any base of ours can need.
  char digits[64];
  int nbDigits = 0;
  const char* alphabet = printfParams->uppercase ? "0123456789ABCDEF" : "0123456789abcdef";
  // The test comes last so that zero still yields one digit.
  do {
    digits[nbDigits++] = alphabet[value % base];
    value /= base;
  } while (value != 0);

  int fieldLength = nbDigits + (negative ? 1 : 0);
  // The sign goes before zeros but after spaces, hence the two places where it may be printed.
  if (negative && printfParams->padChar == '0') printfParams->printCharFunction('-', printfParams);
  while (fieldLength < printfParams->width) {
    printfParams->printCharFunction(printfParams->padChar, printfParams);
    fieldLength++;
  }
  if (negative && printfParams->padChar != '0') printfParams->printCharFunction('-', printfParams);
  if (is_plain_output(printfParams)) {
    // Digits were produced from the lowest up, so they are turned round before being copied as one
    // run. The run lands in the same buffer as the sign and padding, which keeps the order.
    char ordered[64];
    for (int i = 0; i < nbDigits; ++i) ordered[i] = digits[nbDigits - 1 - i];
    put_plain_run(ordered, (size_t)nbDigits, printfParams);
    return;
  }
  while (nbDigits > 0) printfParams->printCharFunction(digits[--nbDigits], printfParams);
}

// The magnitude is taken in unsigned arithmetic so that the smallest value prints.
static void print_longlong(long long value, unsigned int base, PrintfParams* printfParams)
{
  if (value < 0) {
    // For -5 the cast gives 2^64 - 5, and taking that from 0 wraps round to 5.
    print_ulonglong(0ull - (unsigned long long)value, base, 1, printfParams);
  } else {
    print_ulonglong((unsigned long long)value, base, 0, printfParams);
  }
}

// Used for 8-bit output only, one byte per call of printCharFunction. 0x20AC takes the three-byte
// branch and becomes E2 82 AC.
static void print_char32_as_utf8_string(uint32_t c, PrintfParams* printfParams)
{
  if (c < 0x80) {
    printfParams->printCharFunction((int)c, printfParams);
  } else if (c < 0x800) {
    printfParams->printCharFunction((int)(0xC0 | (c >> 6)), printfParams);
    printfParams->printCharFunction((int)(0x80 | (c & 0x3F)), printfParams);
  } else if (c <= 0xFFFF) {
    printfParams->printCharFunction((int)(0xE0 | (c >> 12)), printfParams);
    printfParams->printCharFunction((int)(0x80 | ((c >> 6) & 0x3F)), printfParams);
    printfParams->printCharFunction((int)(0x80 | (c & 0x3F)), printfParams);
  } else {
    printfParams->printCharFunction((int)(0xF0 | ((c >> 18) & 0x07)), printfParams);
    printfParams->printCharFunction((int)(0x80 | ((c >> 12) & 0x3F)), printfParams);
    printfParams->printCharFunction((int)(0x80 | ((c >> 6) & 0x3F)), printfParams);
    printfParams->printCharFunction((int)(0x80 | (c & 0x3F)), printfParams);
  }
}

// `s` points at a byte of 0x80 or above. On return, *valid tells whether *c
// holds a character; the result is where decoding goes on, or NULL when a
// NUL cut the sequence short (the text ends there).
static const unsigned char* decode_utf8_sequence(const unsigned char* s, uint32_t* c, int* valid)
{
  unsigned char lead = *s;
  int nbContinuation;
  uint32_t value;
  // The longest form is tested first, since a lead of 0xF0 would also pass the 0xE0 test below.
  if ((lead & 0xF0) == 0xF0) {
    if ((lead & 0xF8) != 0xF0) {
      *valid = 0;
      // 0xF8 to 0xFF start no sequence: that one byte is skipped.
      return s + 1;
    }
    nbContinuation = 3;
    value = lead & 0x07;
  } else if ((lead & 0xE0) == 0xE0) {
    nbContinuation = 2;
    value = lead & 0x0F;
  } else {
    nbContinuation = 1;
    value = lead & 0x1F;
  }
  const unsigned char* q = s + 1;
  for (int i = 0; i < nbContinuation; ++i, ++q) {
    // *valid is left untouched here, so callers set it to 0 beforehand.
    if (*q == 0) return NULL;
    if ((*q & 0xC0) != 0x80) {
      *valid = 0;
      // Decoding resumes at the byte that did not fit, not after it, so no good character is
      // swallowed: C3 41 drops C3 and then yields "A".
      return q;
    }
    // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
    value = (value << 6) | (*q & 0x3F);
  }
  *c = value;
  *valid = 1;
  return q;
}

// A negative precision means no limit.
static void output_utf8_string_as_utf8(const char* s, int precision, PrintfParams* printfParams)
{
  if (is_plain_output(printfParams)) {
    // The precision counts bytes, not characters, and strnlen looks no further than that many.
    put_plain_run(s, precision < 0 ? strlen(s) : strnlen(s, (size_t)precision), printfParams);
    return;
  }
  // With line options on, each byte passes through printCharFunction so that stamps and carriage
  // returns are put in.
  for (; *s != 0 && precision != 0; ++s) {
    printfParams->printCharFunction((unsigned char)*s, printfParams);
    if (precision > 0) precision--;
  }
}

// Here the precision counts decoded characters, unlike the byte count of 8-bit output.
static void output_utf8_string_as_wchar(const char* str, int precision, PrintfParams* printfParams)
{
  const unsigned char* s = (const unsigned char*)str;
  while (s != NULL && *s != 0 && precision != 0) {
    if (*s < 0x80) {
      printfParams->printCharFunction(*s++, printfParams);
    } else {
      uint32_t c = 0;
      int valid = 0;
      s = decode_utf8_sequence(s, &c, &valid);
      // A malformed sequence prints nothing and uses up no precision. When a NUL cut it short, s
      // is now NULL and the loop ends.
      if (!valid) continue;
      printfParams->printCharFunction((int)c, printfParams);
    }
    if (precision > 0) precision--;
  }
}

// The precision counts wchar_t units of the source, even when each turns into several UTF-8 bytes.
static void output_wchar_string(const wchar_t* s, int precision, PrintfParams* printfParams)
{
  for (; *s != 0 && precision != 0; ++s) {
    if (printfParams->unicodeOutput) {
      printfParams->printCharFunction((int)*s, printfParams);
    } else {
      print_char32_as_utf8_string((uint32_t)*s, printfParams);
    }
    if (precision > 0) precision--;
  }
}

static void output_ascii(const char* s, PrintfParams* printfParams)
{
  while (*s != 0) printfParams->printCharFunction(*s++, printfParams);
}

static void print_double(double value, PrintfParams* printfParams)
{
  // Past this the integer part would not fit the 64-bit conversion; NaN can
  // be converted no better. Nothing more of the directive is printed.
  if (value >= 9.1e18 || value <= -9.1e18 || value != value) {
    // NaN compares false here and so gets no sign.
    if (value < 0) printfParams->printCharFunction('-', printfParams);
    output_ascii("<large double>", printfParams);
    return;
  }
  // The sign is settled before rounding, so -0.001 with two decimals prints as "-0.00".
  int negative = value < 0;
  if (negative) value = -value;
  int precision = printfParams->precision < 0 ? 6 : printfParams->precision;

  double rounding = 0.5;
  for (int i = 0; i < precision; ++i) rounding /= 10;
  value += rounding;

  unsigned long long integerPart = (unsigned long long)value;
  // What the decimals and the point leave for the integer part: "%8.2f" leaves 8 - 2 - 1 = 5, so
  // 3.14159 prints as four spaces and "3.14". Reckoned in 64 bits, as a long precision could take
  // an int out of range.
  long long width = (long long)printfParams->width - precision - (precision != 0 ? 1 : 0);
  printfParams->width = width < INT_MIN ? INT_MIN : (int)width;
  print_ulonglong(integerPart, 10, negative, printfParams);

  if (precision > 0) {
    printfParams->printCharFunction('.', printfParams);
    double fraction = value - (double)integerPart;
    for (int i = 0; i < precision; ++i) {
      // Moves the next decimal in front of the point, where the cast to int picks it off.
      fraction *= 10;
      int digit = (int)fraction;
      printfParams->printCharFunction('0' + digit, printfParams);
      fraction -= digit;
    }
  }
}

// The list comes by pointer so that each argument taken moves it on for the directives that
// follow. The type read must match what the caller passed, or later arguments are misread.
static void print_unsigned_directive(unsigned int base, va_list* valist, PrintfParams* printfParams)
{
  unsigned long long value;
  // z is looked at first and overrides any h or l.
  if (printfParams->zModifier) {
    value = va_arg(*valist, size_t);
  } else if (printfParams->lengthModifier >= 12) {
    value = va_arg(*valist, unsigned long long);
  } else if (printfParams->lengthModifier == 11) {
    value = va_arg(*valist, unsigned long);
  } else if (printfParams->lengthModifier == 10) {
    value = va_arg(*valist, unsigned int);
  } else if (printfParams->lengthModifier == 9) {
    // Shorter types arrive promoted to int, so they are read as such and then cut: 0x12345 under
    // %hx prints 2345.
    value = (uint16_t)va_arg(*valist, unsigned int);
  } else {
    value = (uint8_t)va_arg(*valist, unsigned int);
  }
  print_ulonglong(value, base, 0, printfParams);
}

static void print_signed_directive(va_list* valist, PrintfParams* printfParams)
{
  long long value;
  // h and hh do not narrow d: the value is printed as the int it was promoted to.
  if (printfParams->zModifier) {
    // The signed counterpart of size_t, as %zd means everywhere else.
    value = (long long)(ptrdiff_t)va_arg(*valist, size_t);
  } else if (printfParams->lengthModifier >= 12) {
    value = va_arg(*valist, long long);
  } else if (printfParams->lengthModifier == 11) {
    value = va_arg(*valist, long);
  } else {
    value = va_arg(*valist, int);
  }
  print_longlong(value, 10, printfParams);
}

static void print_string_directive(va_list* valist, PrintfParams* printfParams)
{
  // Taken before the string because the arguments come in that order. A negative value means no
  // limit.
  if (printfParams->precision == -2) printfParams->precision = va_arg(*valist, int);
  if (printfParams->lengthModifier >= 11) {
    const wchar_t* s = va_arg(*valist, const wchar_t*);
    if (s != NULL) output_wchar_string(s, printfParams->precision, printfParams);
  } else {
    const char* s = va_arg(*valist, const char*);
    // NULL prints as nothing, though its argument has been used up.
    if (s == NULL) return;
    if (printfParams->unicodeOutput) {
      output_utf8_string_as_wchar(s, printfParams->precision, printfParams);
    } else {
      output_utf8_string_as_utf8(s, printfParams->precision, printfParams);
    }
  }
}

// An absurdly long width or precision stops growing instead of overflowing.
static int append_digit(int value, int digit)
{
  // With a 32-bit int, 214748363 still takes another digit and 214748364 stays as it is. The lower
  // bound matters for a width, which a * makes negative.
  if (value > (INT_MAX - 9) / 10 || value < (INT_MIN + 9) / 10) return value;
  return value * 10 + digit;
}

// Takes one character of the format. Outside a directive it is printed, or opens one if it is '%';
// inside, it either adjusts the directive and returns, or ends it with a conversion.
static void printf_handle_format_char(char c, va_list* valist, PrintfParams* printfParams)
{
  if (!printfParams->inDirective) {
    if (c == '%') {
      printfParams->inDirective = 1;
      // Each directive starts from defaults, since the previous one left its own width, padding
      // and precision behind.
      printfParams->lengthModifier = 10;
      printfParams->zModifier = 0;
      printfParams->widthSpecified = 0;
      printfParams->width = 0;
      printfParams->inPrecision = 0;
      printfParams->precision = -1;
      printfParams->padChar = ' ';
    } else {
      // The cast keeps bytes from 0x80 up from turning negative where char is signed.
      printfParams->printCharFunction((unsigned char)c, printfParams);
    }
    return;
  }

  switch (c) {
    case '1': case '2': case '3': case '4': case '5': case '6': case '7': case '8': case '9':
      if (printfParams->inPrecision) {
        printfParams->precision = append_digit(printfParams->precision, c - '0');
      } else {
        printfParams->widthSpecified = 1;
        printfParams->width = append_digit(printfParams->width, c - '0');
      }
      return;
    case '0':
      // A 0 has three meanings, told apart by what came before it: in "%10d" a width digit, in
      // "%.10f" a precision digit, in "%05d" the padding flag.
      if (printfParams->widthSpecified) {
        printfParams->width = append_digit(printfParams->width, 0);
      } else if (printfParams->inPrecision) {
        printfParams->precision = append_digit(printfParams->precision, 0);
      } else {
        printfParams->padChar = '0';
      }
      return;
    case '.':
      printfParams->inPrecision = 1;
      printfParams->precision = 0;
      // Ends the width, so that the 0 in "%5.10f" goes to the precision.
      printfParams->widthSpecified = 0;
      return;
    case '*':
      // No argument is taken for a width: it only turns padding off.
      if (printfParams->inPrecision) {
        printfParams->precision = -2;
      } else {
        printfParams->width = -1;
      }
      return;
    case 'h':
      printfParams->lengthModifier--;
      return;
    case 'l':
      printfParams->lengthModifier++;
      return;
    case 'z':
      printfParams->zModifier = 1;
      return;
    default:
      break;
  }

  // Everything below closes the directive.
  printfParams->inDirective = 0;
  switch (c) {
    case 'd':
      print_signed_directive(valist, printfParams);
      break;
    case 'u':
      printfParams->uppercase = 0;
      print_unsigned_directive(10, valist, printfParams);
      break;
    case 'x':
      // A '%' does not reset uppercase, so x and X each set it; otherwise an x after an X would
      // print capitals.
      printfParams->uppercase = 0;
      print_unsigned_directive(16, valist, printfParams);
      break;
    case 'X':
      printfParams->uppercase = 1;
      print_unsigned_directive(16, valist, printfParams);
      break;
    case 'c': {
      int value = va_arg(*valist, int);
      if (printfParams->unicodeOutput) {
        printfParams->printCharFunction(value, printfParams);
      } else if (printfParams->lengthModifier >= 11) {
        // %lc to 8-bit output writes the character as UTF-8, so one argument can give up to four
        // bytes.
        print_char32_as_utf8_string((uint32_t)value, printfParams);
      } else {
        printfParams->printCharFunction((unsigned char)value, printfParams);
      }
      break;
    }
    case 's':
      print_string_directive(valist, printfParams);
      break;
    case 'f':
      print_double(va_arg(*valist, double), printfParams);
      break;
    case '%':
      printfParams->printCharFunction('%', printfParams);
      break;
    default:
      // An unknown conversion is printed as it stands and takes no argument: "%q" gives "%q", and
      // the next directive still finds its own argument.
      printfParams->printCharFunction('%', printfParams);
      printfParams->printCharFunction((unsigned char)c, printfParams);
      break;
  }
}

// Sets everything but the callback. The caller must store that afterwards, in the union member
// that matches unicodeOutput, before anything is printed.
static void init_params(PrintfParams* printfParams, int unicodeOutput, void* context, int* newline, int timestamp,
                        int emitCR)
{
  printfParams->bufIndex = 0;
  printfParams->unicodeOutput = unicodeOutput;
  printfParams->printCharFunction = unicodeOutput ? print_wchar : print_utf8_char;
  printfParams->inDirective = 0;
  printfParams->lengthModifier = 10;
  printfParams->zModifier = 0;
  printfParams->widthSpecified = 0;
  printfParams->width = 0;
  printfParams->inPrecision = 0;
  printfParams->precision = -1;
  printfParams->padChar = ' ';
  printfParams->newlinePtr = newline;
  printfParams->timestamp = timestamp;
  printfParams->uppercase = 0;
  printfParams->emitCR = emitCR;
  printfParams->context = context;
}

void vprintf_with_callback_timestamp_emitcr(const char* format, va_list valist,
                                            transmitBufCallBackType transmitBufCallBack, void* context,
                                            int* newline, int timestamp, int emitCR)
{
  PrintfParams printfParams;
  init_params(&printfParams, 0, context, newline, timestamp, emitCR);
  printfParams.transmitCallback.transmitBufCallBack = transmitBufCallBack;

  va_list args;
  // Works on a copy, which leaves the caller's list where it was. It also gives a real va_list to
  // take the address of: where that type is an array, a parameter of it is only a pointer.
  va_copy(args, valist);
  // Worked out once, since nothing changes the line options during the call.
  int plain = is_plain_output(&printfParams);
  const char* s = format;
  while (s != NULL && *s != 0) {
    if (plain && !printfParams.inDirective && *s != '%') {
      // Text up to the next '%' or the end is copied in one go. The run is never empty here, as *s
      // is neither, so the loop always moves on.
      size_t run = strcspn(s, "%");
      put_plain_run(s, run, &printfParams);
      s += run;
      continue;
    }
    printf_handle_format_char(*s++, &args, &printfParams);
  }
  va_end(args);
  // A directive still open here is dropped.
  flush_buf(&printfParams);
}

void vprintf_with_callback(const char* format, va_list valist,
                           transmitBufCallBackType transmitBufCallBack, void* context)
{
  // Neither a newline flag nor carriage returns, so this takes the faster path that copies runs.
  vprintf_with_callback_timestamp_emitcr(format, valist, transmitBufCallBack, context, NULL, 0, 0);
}

void vprintf_with_callback_timestamp(const char* format, va_list valist,
                                     transmitBufCallBackType transmitBufCallBack, void* context,
                                     int* newline, int timestamp)
{
  vprintf_with_callback_timestamp_emitcr(format, valist, transmitBufCallBack, context, newline, timestamp, 0);
}

void vprintf_with_callback_emitcr(const char* format, va_list valist,
                                  transmitBufCallBackType transmitBufCallBack, void* context, int emitCR)
{
  vprintf_with_callback_timestamp_emitcr(format, valist, transmitBufCallBack, context, NULL, 0, emitCR);
}

void printf_with_callback(const char* format, transmitBufCallBackType transmitBufCallBack, void* context, ...)
{
  va_list valist;
  va_start(valist, context);
  vprintf_with_callback_timestamp_emitcr(format, valist, transmitBufCallBack, context, NULL, 0, 0);
  va_end(valist);
}

void printf_with_callback_timestamp_emitcr(const char* format, transmitBufCallBackType transmitBufCallBack,
                                           void* context, int* newline, int timestamp, int emitCR, ...)
{
  va_list valist;
  va_start(valist, emitCR);
  vprintf_with_callback_timestamp_emitcr(format, valist, transmitBufCallBack, context, newline, timestamp, emitCR);
  va_end(valist);
}

// The format is 8-bit even for wide output: bytes below 0x80 go through the directive reader, the
// others are decoded to characters first.
void vwprintf_with_callback_timestamp(const char* format, va_list valist,
                                      transmitWBufCallBackType transmitWBufCallBack, void* context,
                                      int* newline, int timestamp)
{
  PrintfParams printfParams;
  init_params(&printfParams, 1, context, newline, timestamp, 0);
  printfParams.transmitCallback.transmitWBufCallBack = transmitWBufCallBack;

  va_list args;
  va_copy(args, valist);
  // Multi-byte characters of the format are text, never part of a directive.
  const unsigned char* s = (const unsigned char*)format;
  while (s != NULL && *s != 0) {
    if (*s < 0x80) {
      printf_handle_format_char((char)*s++, &args, &printfParams);
    } else {
      uint32_t c = 0;
      int valid = 0;
      // A malformed sequence in the format is dropped. One cut short by the NUL makes s NULL,
      // which ends the loop.
      s = decode_utf8_sequence(s, &c, &valid);
      if (valid) print_wchar((int)c, &printfParams);
    }
  }
  va_end(args);
  flush_buf(&printfParams);
}

void wprintf_with_callback(const char* format, transmitWBufCallBackType transmitWBufCallBack, void* context,
                           int* newline, int timestamp, ...)
{
  va_list valist;
  va_start(valist, timestamp);
  vwprintf_with_callback_timestamp(format, valist, transmitWBufCallBack, context, newline, timestamp);
  va_end(valist);
}

} // extern "C"

// A buffer of size units (the last for the NUL) that the formatter's chunks
// are copied into, as far as they fit; length counts them all.
template <class C> struct BufferPrint
{
  C* pos;
  size_t room;
  int length;
  // The room leaves out the NUL. With a size of 0 nothing is ever written, neither text nor NUL.
  BufferPrint(C* buf, size_t size) : pos(buf), room(size > 0 ? size - 1 : 0), length(0) {}
  static void transmit(const C* buf, unsigned int nbchar, void* context)
  {
    // The context must be a BufferPrint of the same character type, as the callback has no means
    // to check it.
    BufferPrint* print = (BufferPrint*)context;
    for (unsigned int i = 0; i < nbchar && print->room > 0; ++i) {
      *print->pos++ = buf[i];
      print->room--;
    }
    // Counts what did not fit as well: "hello" into a size of 4 stores "hel" and counts 5.
    print->length += (int)nbchar;
  }
  // Closes the text after the last stored unit. It takes the same size as the constructor, since
  // only a size above 0 has a place for the NUL.
  int end(size_t size)
  {
    if (size > 0) *pos = 0;
    return length;
  }
};

extern "C" {

// Returns the full length of the text without the NUL, so a result of size or more tells that it
// was cut.
int vsnprintfl(char* buf, size_t size, const char* format, va_list valist)
{
  BufferPrint<char> print(buf, size);
  vprintf_with_callback(format, valist, BufferPrint<char>::transmit, &print);
  return print.end(size);
}

int snprintfl(char* buf, size_t size, const char* format, ...)
{
  va_list valist;
  va_start(valist, format);
  int length = vsnprintfl(buf, size, format, valist);
  va_end(valist);
  return length;
}

// Both size and result count wchar_t units, not bytes.
int vsnwprintfl(wchar_t* buf, size_t size, const char* format, va_list valist)
{
  BufferPrint<wchar_t> print(buf, size);
  vwprintf_with_callback_timestamp(format, valist, BufferPrint<wchar_t>::transmit, &print, NULL, 0);
  return print.end(size);
}

int snwprintfl(wchar_t* buf, size_t size, const char* format, ...)
{
  va_list valist;
  va_start(valist, format);
  int length = vsnwprintfl(buf, size, format, valist);
  va_end(valist);
  return length;
}

} // extern "C"
