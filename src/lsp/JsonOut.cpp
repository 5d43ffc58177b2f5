#include "JsonOut.h"

#include <nlohmann/json.hpp>

#include "JsonText.h"
#include "Utf8Sequence.h"

void JsonOut::value()
{
  if (m_comma) m_out += ',';
  m_comma = true;
}

JsonOut& JsonOut::object()
{
  value();
  m_out += '{';
  m_comma = false;
  return *this;
}

JsonOut& JsonOut::endObject()
{
  m_out += '}';
  m_comma = true;
  return *this;
}

JsonOut& JsonOut::array()
{
  value();
  m_out += '[';
  m_comma = false;
  return *this;
}

JsonOut& JsonOut::endArray()
{
  m_out += ']';
  m_comma = true;
  return *this;
}

JsonOut& JsonOut::key(const char* name)
{
  value();
  m_out += '"';
  m_out += name;
  m_out += "\":";
  m_comma = false;
  return *this;
}

JsonOut& JsonOut::key(std::string_view name)
{
  value();
  protocolString(name, m_out);
  m_out += ':';
  m_comma = false;
  return *this;
}

JsonOut& JsonOut::string(std::string_view text)
{
  value();
  protocolString(text, m_out);
  return *this;
}

JsonOut& JsonOut::number(long long n)
{
  value();
  jsonNumber(n, m_out);
  return *this;
}

JsonOut& JsonOut::boolean(bool b)
{
  value();
  m_out += b ? "true" : "false";
  return *this;
}

JsonOut& JsonOut::null()
{
  value();
  m_out += "null";
  return *this;
}

JsonOut& JsonOut::raw(std::string_view json)
{
  value();
  m_out += json;
  return *this;
}

void protocolString(std::string_view text, std::string& out)
{
  const unsigned char* s = (const unsigned char*)text.data();
  size_t n = text.size(), i = 0;
  while (i < n) {
    size_t length = s[i] < 0x80 ? 1 : utf8SequenceLength(s + i, n - i);
    if (length == 0) break;
    i += length;
  }
  // The report's escaping keeps a byte that is not UTF-8 as a lone
  // surrogate; the protocol's text must be UTF-8, which the library's
  // replacement gives. Such a byte is rare: only then is the library asked.
  if (i == n) jsonString(text, out);
  else out += nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}
