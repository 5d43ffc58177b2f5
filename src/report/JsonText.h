// Pieces that several writers share: JSON strings and numbers, a finding's
// message without its final line feeds and with its hint as a sentence.
#pragma once

#include <string>
#include <string_view>

#include "Writers.h"

// A JSON string. A byte that is not part of valid UTF-8 becomes the lone
// surrogate \udcXX, which no valid text produces, so the bytes can be recovered.
void jsonString(std::string_view text, std::string& out);
void jsonNumber(long long value, std::string& out);
// One member: its key (with the comma before it) and its value.
void jsonField(const char* key, std::string_view value, std::string& out);
void jsonField(const char* key, long long value, std::string& out);
// A hint as the second sentence of a message.
std::string hintSentence(const std::string& hint);
// A message's text without the line feeds some of the reader's messages end
// in (a view of text: keep text alive while it is used).
std::string_view messageOf(std::string_view text);
// A finding's text without the line feeds some of the reader's messages end
// in, its hint after it as a second sentence.
std::string messageWithHint(const Finding& finding);

// The formats' writers, for the table.
FormatWriter* makeTextWriter();
FormatWriter* makeJsonWriter();
FormatWriter* makeSarifWriter();
FormatWriter* makeGithubWriter();
FormatWriter* makeGnuWriter();
