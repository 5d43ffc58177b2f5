// A message's body as JSON. nlohmann-json reads a string one character at a
// time; a document's text (didOpen, a whole-text didChange) is millions of
// them. So the long strings are found and decoded here in runs, the rest of
// the message is parsed by the library, and the decoded strings are moved
// into their places: the same value as the library's own parse, for every
// body, valid or not (a body whose long string is not valid JSON is left to
// the library whole, to be refused as before).
#pragma once

#include <stddef.h>

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

// The parsed body, or a discarded value when it is not JSON.
nlohmann::json parseMessage(const std::string& body);

// A JSON string's contents (between its quotes) decoded into *out as the
// library decodes them; false when they are not a valid JSON string.
bool decodeJsonString(std::string_view raw, std::string* out);

// Strings shorter than this are left to the library.
constexpr size_t longJsonString = 1024;
