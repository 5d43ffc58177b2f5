/*
 * Turns the text of an <integer> or <string> element into a magnitude and a sign, checked against
 * bounds the caller passes. parseXmlInteger fetches the element and hands it to integerOfElement,
 * where an element already read enters directly. The digit loops only say what went wrong;
 * integerOfElement picks the message. The probes accept an <integer> by its tag alone and try a
 * <string> with the same code, messages off.
 */
#include "XmlInteger.h"

#include "XmlElementAtOnce.h"

// With messages off, && stops before tagPath.c_str(), so the path is not formatted for nothing.
static bool rangeError(XmlLiteParser* parser, const XmlPath& tagPath, const XmlElementRead& element, int64_t minimum,
                       uint64_t maximum, bool generateErrors)
{
  return generateErrors && parser->addErrorAbout<MessageId::IntegerRange>(generateErrors, textOf(element), (long long)minimum,
                                                                           (unsigned long long)maximum, tagPath.c_str(), element.line);
}

static inline int hexDigit(char c)
{
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// What a run of digits came to: the first fault in the text's order is the
// one reported, a digit too many or a character that is not one.
enum class Digits { Read, NotADigit, TooLarge };

// The digits after "0x".
static Digits hexDigits(const char* text, size_t length, uint64_t* value)
{
  uint64_t sum = 0;
  for (size_t i = 2; i < length; ++i) {
    int digit = hexDigit(text[i]);
    if (digit < 0) return Digits::NotADigit;
    // A bit set in the top four would be lost when multiplying by 16. Sixteen F digits pass, as
    // the sum is 0x0FFFFFFFFFFFFFFF before the last; a seventeenth fails. Leading zeros use up
    // none of this room.
    if (sum & 0xF000000000000000ull) return Digits::TooLarge;
    sum = sum * 16 + (uint64_t)digit;
  }
  *value = sum;
  return Digits::Read;
}

static Digits decimalDigits(const char* text, size_t length, uint64_t* value)
{
  uint64_t sum = 0;
  for (size_t i = 0; i < length; ++i) {
    char c = text[i];
    if (c < '0' || c > '9') return Digits::NotADigit;
    uint64_t digit = (uint64_t)(c - '0');
    // From 1844674407370955162 on, ten times the sum exceeds UINT64_MAX. With 1844674407370955161
    // the product is 18446744073709551610, and the test below lets a last digit of 5 through but
    // refuses 6 before the addition could wrap.
    if (sum >= 1844674407370955162ull) return Digits::TooLarge;
    sum *= 10;
    if (sum > UINT64_MAX - digit) return Digits::TooLarge;
    sum += digit;
  }
  *value = sum;
  return Digits::Read;
}

// Union probes read values silently, most of them not integers: a message
// that would not be recorded is not formatted either.
bool XmlInteger::parseXmlInteger(XmlLiteParser* parser, const XmlPath& tagPath, uint64_t* magnitude, bool* negative,
                                 int64_t minimum, uint64_t maximum, bool generateErrors)
{
  // The tag is preset because getElementAtOnce is given only the text to fill in; getSimpleTag
  // overwrites it with the tag it finds. The line is taken before either read moves the parser.
  XmlElementRead element = { "integer", 7, NULL, 0, parser->line() };
  resetIfAlreadyDefined(parser, tagPath);
  if (!parser->getElementAtOnce("integer", &element.text, &element.textLength) &&
      !parser->getSimpleTag(&element.tag, &element.tagLength, &element.text, &element.textLength, NULL, generateErrors)) {
    return false;
  }
  return integerOfElement(parser, tagPath, element, magnitude, negative, minimum, maximum, generateErrors);
}

// On false the outputs may be unwritten or half set (a lone minus leaves *negative true), so
// callers use them only on true.
bool XmlInteger::integerOfElement(XmlLiteParser* parser, const XmlPath& tagPath, const XmlElementRead& element,
                                  uint64_t* magnitude, bool* negative, int64_t minimum, uint64_t maximum,
                                  bool generateErrors)
{
  int32_t line = element.line;
  const char* tag = element.tag;
  size_t tagLength = element.tagLength;
  const char* text = element.text;
  size_t textLength = element.textLength;
  if (!tagIs(tag, tagLength, "integer") && !tagIs(tag, tagLength, "string")) {
    return generateErrors && parser->addError<MessageId::ExpectingIntegerElement>(generateErrors, tagPath.c_str(), tagPath.c_str(), line);
  }
  *magnitude = 0;
  *negative = false;
  if (textLength == 0) {
    return generateErrors && parser->addErrorAbout<MessageId::IntegerStart>(generateErrors, textOf(element), tagPath.c_str(), line);
  }

  uint64_t value = 0;
  if (textLength >= 2 && (text[1] == 'x' || text[1] == 'X')) {
    if (textLength == 2) {
      return generateErrors && parser->addErrorAbout<MessageId::IntegerNoDigit>(generateErrors, textOf(element), tagPath.c_str(), line);
    }
    Digits digits = hexDigits(text, textLength, &value);
    if (digits == Digits::NotADigit) {
      return generateErrors && parser->addErrorAbout<MessageId::IntegerHexDigits>(generateErrors, textOf(element), tagPath.c_str(), line);
    }
    if (digits == Digits::TooLarge) return rangeError(parser, tagPath, element, minimum, maximum, generateErrors);
  } else {
    size_t i = 0;
    if (text[0] == '-') {
      *negative = true;
      i = 1;
    } else if (text[0] < '0' || text[0] > '9') {
      return generateErrors && parser->addErrorAbout<MessageId::IntegerStart>(generateErrors, textOf(element), tagPath.c_str(), line);
    }
    if (i == textLength) {
      return generateErrors && parser->addErrorAbout<MessageId::IntegerNoDigit>(generateErrors, textOf(element), tagPath.c_str(), line);
    }
    Digits digits = decimalDigits(text + i, textLength - i, &value);
    if (digits == Digits::NotADigit) {
      return generateErrors && parser->addErrorAbout<MessageId::IntegerDecimalDigits>(generateErrors, textOf(element), tagPath.c_str(), line);
    }
    if (digits == Digits::TooLarge) return rangeError(parser, tagPath, element, minimum, maximum, generateErrors);
    if (*negative) {
      // The first test must come first: 18446744073709551615 would negate to 1 and pass the
      // second. For an int8, 128 becomes -128 and passes while 129 fails; with a minimum of 0, -1
      // fails but -0 passes.
      if (value > 9223372036854775808ull || (int64_t)(0 - value) < minimum) {
        return rangeError(parser, tagPath, element, minimum, maximum, generateErrors);
      }
      *magnitude = value;
      // Minus zero is accepted with a warning, and the sign is cleared so that callers see a plain
      // 0.
      if (value == 0) {
        if (generateErrors) parser->addWarningAbout<MessageId::IntegerMinusZero>(generateErrors, textOf(element), tagPath.c_str(), line);
        *negative = false;
      }
      return true;
    }
  }
  // The value has no sign here, so only a positive minimum can refuse it; a negative one cast to
  // uint64_t would become huge and refuse nearly everything.
  if ((minimum > 0 && value < (uint64_t)minimum) || value > maximum) {
    return rangeError(parser, tagPath, element, minimum, maximum, generateErrors);
  }
  *magnitude = value;
  return true;
}

bool XmlInteger::isTheNextTag(XmlLiteParser* parser)
{
  if (parser->nextTagIsOpeningTag("integer")) return true;
  XmlParserPosition pos = parser->getPosition();
  uint64_t magnitude;
  bool negative;
  // The bounds are the widest, not the width's own: a <string> holding 300 is claimed for a uint8
  // here and fails its range check when really read. The position is restored because the trial
  // read moves the parser.
  bool result = parseXmlInteger(parser, NullXString8, &magnitude, &negative, INT64_MIN, UINT64_MAX, false);
  parser->restorePosition(pos);
  return result;
}

// Decides as isTheNextTag does, but on an element already read, so there is no position to
// restore.
bool XmlInteger::wouldTakeElement(XmlLiteParser* parser, const XmlElementRead& element)
{
  if (tagIs(element.tag, element.tagLength, "integer")) return true;
  // Only a <string> can still hold an integer; others need no call.
  if (!tagIs(element.tag, element.tagLength, "string")) return false;
  uint64_t magnitude;
  bool negative;
  return integerOfElement(parser, NullXString8, element, &magnitude, &negative, INT64_MIN, UINT64_MAX, false);
}

bool XmlInteger::probeReadsElement(const char*, size_t, bool)
{
  return true;
}
