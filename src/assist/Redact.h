// A configuration made fit to show others: the value of every key that
// identifies one machine (IdentifyingKeys.h), of every key whose name is
// near one of theirs at the same place (a misspelt or unknown key, by the
// hints' nearness), and every other value equal to one of those or quoting
// one, replaced by a placeholder of the same shape, so that the text checks as it did but
// for those values. ordalint-each --redact and the web page call it.
#pragma once

#include <stddef.h>

#include <string>
#include <string_view>

struct Redaction
{
  std::string text; // the text with the placeholders; every other byte as it was
  size_t count = 0; // the values replaced
};

Redaction redactText(std::string_view text);

// The placeholder of a value: in Base64 (data), each digit of it 'A' (the
// same length of zero bytes); in text, each hexadecimal digit '0' when the
// value is hexadecimal digits and dashes (a UUID stays one), else each
// letter 'X' and each digit '0'; every other byte kept.
std::string placeholderOf(std::string_view value, bool base64);
