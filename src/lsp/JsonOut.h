// JSON written straight into a string, for what the server sends in bulk
// (the diagnostics of thousands of findings, a large outline): building the
// library's objects for each member costs several times the text itself.
// Members are written in the order given; the writer adds the commas.
#pragma once

#include <stdint.h>

#include <string>
#include <string_view>

class JsonOut
{
public:
  explicit JsonOut(std::string& out) : m_out(out) {}

  JsonOut& object();
  JsonOut& endObject();
  JsonOut& array();
  JsonOut& endArray();
  // A member's name, written as it is; its value follows.
  JsonOut& key(const char* name);
  // A name made of any text (a document's URI), escaped.
  JsonOut& key(std::string_view name);
  JsonOut& string(std::string_view text);
  JsonOut& number(long long value);
  JsonOut& boolean(bool value);
  JsonOut& null();
  // JSON text made elsewhere, as one value.
  JsonOut& raw(std::string_view json);

  std::string& text() { return m_out; }

private:
  void value();
  std::string& m_out;
  bool m_comma = false; // a value came before, in the same object or array
};

// A JSON string of text as the protocol carries it: valid UTF-8 as it is,
// each byte that is not part of a valid sequence replaced by U+FFFD.
void protocolString(std::string_view text, std::string& out);
