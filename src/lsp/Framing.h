// The protocol's framing: a header of "Name: value" lines, an empty line,
// then Content-Length bytes of JSON. Fed bytes as they come; gives whole
// message bodies, and says when a header was damaged so that the server can
// answer it. After damage it looks for the next Content-Length header.
#pragma once

#include <stddef.h>

#include <string>

class MessageReader
{
public:
  enum class Result { None, Message, BadHeader };
  void feed(const char* bytes, size_t size) { m_buffer.append(bytes, size); }
  // The next body in *body, or BadHeader once for each damaged header, or
  // None when more bytes are needed.
  Result next(std::string* body);
  // What the server accepts as one message.
  static constexpr size_t maxBody = (size_t)1 << 30;
  static constexpr size_t maxHeader = 4096;

private:
  Result damaged(size_t resumeAt);
  void dropReadBytes();
  // After damage: true once the next Content-Length header is found.
  bool resync();
  Result takeBody(std::string* body);
  // Reads a header when all of it is there; a body is then awaited.
  Result readHeader();
  // The length a whole header (up to end) gives, false when it is damaged.
  bool headerLength(size_t end, size_t* length) const;
  size_t resumeAfterDamage(size_t end) const;
  std::string m_buffer;
  size_t m_start = 0;        // the unread bytes begin here
  size_t m_bodyLength = 0;   // while a body is awaited
  bool m_inBody = false;
  bool m_resync = false;     // after damage, until the next Content-Length header
};
