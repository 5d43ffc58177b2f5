// The protocol's framing on streams of good and damaged messages: every
// stream is fed whole, byte by byte, in pieces of seven and in pieces of
// 64 KiB as the server reads, and must give the same bodies and damaged
// headers ("!") in the same order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Framing.h"

namespace {

std::vector<std::string> framed(const std::string& stream, size_t piece)
{
  MessageReader reader;
  std::vector<std::string> out;
  std::string body;
  for (size_t at = 0; at < stream.size(); at += piece) {
    reader.feed(stream.data() + at, std::min(piece, stream.size() - at));
    for (MessageReader::Result r; (r = reader.next(&body)) != MessageReader::Result::None;)
      out.push_back(r == MessageReader::Result::Message ? body : "!");
  }
  return out;
}

struct Case
{
  const char* what;
  std::string stream;
  std::vector<std::string> want;
};

TEST(LspFraming, Streams)
{
  const std::string next = "Content-Length: 2\r\n\r\n{}";
  std::string large(70000, 'x');
  for (size_t i = 0; i < large.size(); i += 97) large[i] = (char)('a' + i % 26);
  const Case cases[] = {
    { "one message", next, { "{}" } },
    { "names in any case, another header, blanks around the value",
      "content-LENGTH:\t 2 \r\nContent-Type: application/vscode-jsonrpc; charset=utf-8\r\n\r\n[]", { "[]" } },
    { "an empty body is a message", "Content-Length: 0\r\n\r\n" + next, { "", "{}" } },
    // The second length is not the next header: the message after the block is.
    { "two lengths in one block", "Content-Length: 5\r\nContent-Length: 7\r\n\r\n" + next, { "!", "{}" } },
    { "two lengths, and the body of one", "Content-Length: 5\r\nContent-Length: 2\r\n\r\nabcde" + next, { "!", "{}" } },
    { "a bad length, its body passed over", "Content-Length: 1x\r\n\r\n{\"id\":1}" + next, { "!", "{}" } },
    { "an empty length", "Content-Length:\r\n\r\n" + next, { "!", "{}" } },
    { "a length over the limit", "Content-Length: 99999999999999\r\n\r\n" + next, { "!", "{}" } },
    { "no length", "Content-Type: text/plain\r\n\r\n" + next, { "!", "{}" } },
    { "a line without a colon after the length", "Content-Length: 2\r\nGarbage\r\n\r\n()" + next, { "!", "{}" } },
    // Stray bytes before a header (a body longer than its length said): the
    // header within the block is the next message's.
    { "stray bytes before a header", "Content-Length: 2\r\n\r\n{}}}" + next, { "{}", "!", "{}" } },
    { "stray line before a header", "Garbage\r\n" + next, { "!", "{}" } },
    { "a stray line, then two lengths", "xx\r\nContent-Length: 5\r\nContent-Length: 7\r\n\r\n" + next, { "!", "!", "{}" } },
    { "after damage, a header named in lower case", "Content-Length: 1x\r\n\r\n{}content-length: 2\r\n\r\n[]", { "!", "[]" } },
    { "a header without end, too long", "X: " + std::string(5000, 'a') + next, { "!", "{}" } },
    { "a message cut short is awaited", next + "Content-Length: 9\r\n\r\n{}", { "{}" } },
    // A body large enough to be handed over whole, with bytes before and after it.
    { "a large body between two messages", next + "Content-Length: 70000\r\n\r\n" + large + next, { "{}", large, "{}" } },
    { "a large body, then part of a header", "Content-Length: 70000\r\n\r\n" + large + "Content-Len", { large } },
  };
  for (const Case& c : cases) {
    for (size_t piece : { c.stream.size(), (size_t)1, (size_t)7, (size_t)65536 })
      EXPECT_EQ(framed(c.stream, piece), c.want) << c.what << ", pieces of " << piece;
  }
}

} // namespace
