// Replays a recorded stream of the protocol's messages through the server,
// each message a batch of its own, and throws the answers away: the server's
// work without the pipe and the threads, for callgrind.
//
//   bench_lsp_replay STREAM
//   valgrind --tool=callgrind build-bench/bench/bench_lsp_replay STREAM
//
// STREAM is what a client writes: Content-Length headers and bodies.
#include <stdio.h>

#include <string>
#include <vector>

#include "Framing.h"
#include "Server.h"

static void discard(const std::string& body, void* context) { *(size_t*)context += body.size(); }

int main(int argc, char** argv)
{
  if (argc != 2) {
    fputs("usage: bench_lsp_replay STREAM\n", stderr);
    return 2;
  }
  FILE* file = fopen(argv[1], "rb");
  if (file == NULL) {
    perror(argv[1]);
    return 1;
  }
  MessageReader reader;
  std::vector<char> chunk((size_t)1 << 16);
  for (size_t n; (n = fread(chunk.data(), 1, chunk.size(), file)) > 0;) reader.feed(chunk.data(), n);
  fclose(file);
  size_t sent = 0;
  Server server(discard, &sent);
  std::string body;
  size_t messages = 0;
  for (MessageReader::Result result; (result = reader.next(&body)) != MessageReader::Result::None;) {
    if (result != MessageReader::Result::Message) continue;
    server.handleBatch({ body });
    ++messages;
  }
  printf("%zu messages in, %zu bytes out\n", messages, sent);
  return 0;
}
