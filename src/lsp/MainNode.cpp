// ordalint-lsp under Node.js, where no thread waits on standard input: the
// launcher (npm/lib/run.js) hands over each chunk as Node's event loop reads
// it, and once the loop has read every chunk that was waiting, has what they
// held handled as one batch, so that of several queued edits only the
// newest text is checked, as main.cpp's reading thread has it. Any argument
// but --stdio goes to main.cpp's programMain instead.
#include <emscripten.h>
#include <locale.h>
#include <stdio.h>

#include <string>
#include <vector>

#include "Framing.h"
#include "OutOfMemory.h"
#include "Server.h"
#include "Stdio.h"

static MessageReader* reader;
static Server* server;
static std::vector<char> input;
// What arrived since the last batch; an empty body stands for a damaged header.
static std::vector<std::string> bodies;

static void sendMessage(const std::string& body, void*)
{
  std::string message = "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
  message += body;
  writeOutput(message.data(), message.size());
}

extern "C" {

EMSCRIPTEN_KEEPALIVE void ordalint_lsp_start()
{
  setlocale(LC_ALL, "en_US");
  installOutOfMemoryHandler();
  useBinaryStdio();
  reader = new MessageReader;
  server = new Server(sendMessage, NULL);
}

// Where the launcher copies a chunk of size bytes.
EMSCRIPTEN_KEEPALIVE char* ordalint_lsp_input(size_t size)
{
  if (input.size() < size) input.resize(size);
  return input.data();
}

EMSCRIPTEN_KEEPALIVE void ordalint_lsp_feed(size_t size)
{
  reader->feed(input.data(), size);
  std::string body;
  for (MessageReader::Result result; (result = reader->next(&body)) != MessageReader::Result::None;) {
    if (result == MessageReader::Result::Message) bodies.push_back(std::move(body));
    else bodies.push_back(std::string());
  }
}

// The batch of what arrived; ended when the input has ended. The process's
// exit status once the server is done, else -1.
EMSCRIPTEN_KEEPALIVE int ordalint_lsp_handle(int ended)
{
  std::vector<std::string> batch;
  batch.swap(bodies);
  std::vector<std::string> messages;
  for (std::string& body : batch) {
    if (!body.empty()) {
      messages.push_back(std::move(body));
      continue;
    }
    server->handleBatch(messages);
    messages.clear();
    server->badHeader();
  }
  server->handleBatch(messages);
  // The client went away without exit: 0 only after a shutdown, as for exit.
  if (server->exited() || ended) {
    fflush(stdout);
    return server->exitStatus();
  }
  return -1;
}

} // extern "C"
