#include "Framing.h"

#include <string.h>

#include <algorithm>

#include "AsciiCase.h"

static const char contentLength[] = "Content-Length";
static const size_t contentLengthSize = sizeof contentLength - 1;

static const size_t largeBody = (size_t)1 << 16;

static bool namesKnownHeader(std::string_view name)
{
  return asciiEqualIgnoringCase(name, contentLength) || asciiEqualIgnoringCase(name, "Content-Type");
}

MessageReader::Result MessageReader::damaged(size_t resumeAt)
{
  // The bytes before resumeAt are the damaged message's; so are those up to
  // the next header that names a length.
  m_start = resumeAt;
  m_resync = true;
  return Result::BadHeader;
}

void MessageReader::dropReadBytes()
{
  // Bytes already read are dropped now and then, not on every message.
  if (m_start > 0 && (m_start == m_buffer.size() || m_start >= ((size_t)1 << 16))) {
    m_buffer.erase(0, m_start);
    m_start = 0;
  }
}

bool MessageReader::resync()
{
  // "Content-Length:" in any case: each colon is looked behind.
  const char* s = m_buffer.data();
  for (size_t from = m_start + contentLengthSize; from < m_buffer.size();) {
    const char* colon = (const char*)memchr(s + from, ':', m_buffer.size() - from);
    if (colon == NULL) break;
    size_t at = (size_t)(colon - s) - contentLengthSize;
    if (asciiEqualIgnoringCase(std::string_view(s + at, contentLengthSize), contentLength)) {
      m_start = at;
      m_resync = false;
      return true;
    }
    from = (size_t)(colon - s) + 1;
  }
  // What may be the start of the name stays for the next bytes.
  if (m_buffer.size() - m_start > contentLengthSize) m_start = m_buffer.size() - contentLengthSize;
  return false;
}

MessageReader::Result MessageReader::takeBody(std::string* body)
{
  if (m_buffer.size() - m_start < m_bodyLength) return Result::None;
  m_inBody = false;
  if (m_start == 0 && m_bodyLength >= largeBody) {
    // The buffer becomes the body; only what follows it is copied.
    std::string rest(m_buffer, m_bodyLength);
    m_buffer.resize(m_bodyLength);
    body->swap(m_buffer);
    m_buffer.swap(rest);
    return Result::Message;
  }
  body->assign(m_buffer, m_start, m_bodyLength);
  m_start += m_bodyLength;
  return Result::Message;
}

// Digits only, and no more than the server accepts.
static bool readLength(const char* value, const char* valueEnd, size_t* length)
{
  if (value == valueEnd) return false;
  size_t n = 0;
  for (const char* d = value; d < valueEnd; ++d) {
    if (*d < '0' || *d > '9') return false;
    n = n * 10 + (size_t)(*d - '0');
    if (n > MessageReader::maxBody) return false;
  }
  *length = n;
  return true;
}

bool MessageReader::headerLength(size_t end, size_t* length) const
{
  bool haveLength = false;
  for (size_t line = m_start; line < end;) {
    size_t lineEnd = std::min(m_buffer.find("\r\n", line), end);
    const char* s = m_buffer.data() + line;
    size_t n = lineEnd - line;
    const char* colon = (const char*)memchr(s, ':', n);
    if (colon == NULL) return false;
    std::string_view name(s, (size_t)(colon - s));
    const char* value = colon + 1;
    const char* valueEnd = s + n;
    while (value < valueEnd && isBlank(*value)) ++value;
    while (valueEnd > value && isBlank(valueEnd[-1])) --valueEnd;
    if (asciiEqualIgnoringCase(name, contentLength)) {
      if (haveLength || !readLength(value, valueEnd, length)) return false;
      haveLength = true;
    }
    // Other headers (Content-Type) are read over: the body is UTF-8 JSON.
    line = lineEnd + 2;
  }
  return haveLength;
}

size_t MessageReader::resumeAfterDamage(size_t end) const
{
  // A damaged header that begins with a header the server knows is one
  // message's: the next begins after its empty line, never at a second
  // length within it. One that begins otherwise begins with stray bytes.
  size_t firstEnd = std::min(m_buffer.find("\r\n", m_start), end);
  const char* first = m_buffer.data() + m_start;
  const char* firstColon = (const char*)memchr(first, ':', firstEnd - m_start);
  bool known = firstColon != NULL && namesKnownHeader(std::string_view(first, (size_t)(firstColon - first)));
  return known ? end + 4 : m_start + 1;
}

MessageReader::Result MessageReader::readHeader()
{
  // A header too long, with or without its end, is stray bytes: a header
  // may begin within it.
  size_t end = m_buffer.find("\r\n\r\n", m_start);
  if (end == std::string::npos) {
    if (m_buffer.size() - m_start > maxHeader) return damaged(m_start + 1);
    return Result::None;
  }
  if (end - m_start > maxHeader) return damaged(m_start + 1);
  size_t length = 0;
  if (!headerLength(end, &length)) return damaged(resumeAfterDamage(end));
  m_start = end + 4;
  m_bodyLength = length;
  m_inBody = true;
  // A large body still to come (a document's text) is gathered from the
  // buffer's start, so that it can be handed over without a copy.
  if (length >= largeBody && m_buffer.size() - m_start < length) {
    m_buffer.erase(0, m_start);
    m_start = 0;
  }
  return Result::None;
}

MessageReader::Result MessageReader::next(std::string* body)
{
  for (;;) {
    dropReadBytes();
    if (m_resync && !resync()) return Result::None;
    if (m_inBody) return takeBody(body);
    // A header read leaves a body awaited; otherwise its result stands.
    Result result = readHeader();
    if (!m_inBody) return result;
  }
}
