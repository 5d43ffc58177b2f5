#include "Framing.h"

#include <string.h>

#include "AsciiCase.h"

static const char contentLength[] = "Content-Length:";

MessageReader::Result MessageReader::damaged()
{
  // Resynchronise on the next header that names a length; the bytes before it
  // are the damaged message's.
  ++m_start;
  m_resync = true;
  return Result::BadHeader;
}

MessageReader::Result MessageReader::next(std::string* body)
{
  for (;;) {
    // Bytes already read are dropped now and then, not on every message.
    if (m_start > 0 && (m_start == m_buffer.size() || m_start >= ((size_t)1 << 16))) {
      m_buffer.erase(0, m_start);
      m_start = 0;
    }
    if (m_resync) {
      size_t next = m_buffer.find(contentLength, m_start);
      if (next == std::string::npos) {
        // What may be the start of the name stays for the next bytes.
        size_t keep = sizeof contentLength - 2;
        if (m_buffer.size() - m_start > keep) m_start = m_buffer.size() - keep;
        return Result::None;
      }
      m_start = next;
      m_resync = false;
    }
    if (m_inBody) {
      if (m_buffer.size() - m_start < m_bodyLength) return Result::None;
      body->assign(m_buffer, m_start, m_bodyLength);
      m_start += m_bodyLength;
      m_inBody = false;
      return Result::Message;
    }
    size_t end = m_buffer.find("\r\n\r\n", m_start);
    if (end == std::string::npos) {
      if (m_buffer.size() - m_start > maxHeader) return damaged();
      return Result::None;
    }
    if (end - m_start > maxHeader) return damaged();
    bool haveLength = false;
    size_t length = 0;
    for (size_t line = m_start; line < end;) {
      size_t lineEnd = m_buffer.find("\r\n", line);
      if (lineEnd == std::string::npos || lineEnd > end) lineEnd = end;
      const char* s = m_buffer.data() + line;
      size_t n = lineEnd - line;
      const char* colon = (const char*)memchr(s, ':', n);
      if (colon == NULL) return damaged();
      size_t nameLength = (size_t)(colon - s);
      const char* value = colon + 1;
      const char* valueEnd = s + n;
      while (value < valueEnd && (*value == ' ' || *value == '\t')) ++value;
      while (valueEnd > value && (valueEnd[-1] == ' ' || valueEnd[-1] == '\t')) --valueEnd;
      if (asciiEqualIgnoringCase(std::string_view(s, nameLength), "Content-Length")) {
        if (haveLength || value == valueEnd) return damaged();
        length = 0;
        for (const char* d = value; d < valueEnd; ++d) {
          if (*d < '0' || *d > '9') return damaged();
          length = length * 10 + (size_t)(*d - '0');
          if (length > maxBody) return damaged();
        }
        haveLength = true;
      }
      // Other headers (Content-Type) are read over: the body is UTF-8 JSON.
      line = lineEnd + 2;
    }
    if (!haveLength) return damaged();
    m_start = end + 4;
    m_bodyLength = length;
    m_inBody = true;
  }
}
