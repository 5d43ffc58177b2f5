// ordalint-lsp under Node.js, where no thread of the module waits on
// standard input: the launcher (npm/lib/run.js) reads it on Node's own
// thread and hands the chunks to this module's worker, which feeds them here
// and, once it has taken every chunk that was waiting, has what they hold
// handled as one batch, so that of several queued edits only the newest text
// is checked, as main.cpp's reading thread has it. The launcher reads no
// more while what it handed over and the worker has not taken reaches the
// inbox's capacity. Any argument but --stdio goes to main.cpp's programMain.
#include <emscripten.h>
#include <locale.h>
#include <stdio.h>

#include <string>
#include <vector>

#include "Inbox.h"
#include "OutOfMemory.h"
#include "Server.h"
#include "Settings.h"
#include "Stdio.h"

static Inbox* inbox;
static Server* server;
static bool outputLost = false;
static bool ended = false;
static std::vector<char> input;

// As main.cpp's: once a write has failed (the client closed its end) nothing
// more is sent.
static void sendMessage(const std::string& body, void* context)
{
  bool* lost = (bool*)context;
  if (*lost) return;
  std::string header = "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
  *lost = !writeOutput(header.data(), header.size()) || !writeOutput(body.data(), body.size());
}

extern "C" {

// The launcher's bound on what waits for the server, in bytes.
EMSCRIPTEN_KEEPALIVE size_t ordalint_lsp_start()
{
  setlocale(LC_ALL, "en_US");
  installOutOfMemoryHandler();
  setUpStdio();
  inbox = new Inbox;
  server = new Server(sendMessage, &outputLost, diskSettingsFiles());
  return Inbox::defaultCapacity;
}

// Where the launcher copies a chunk of size bytes.
EMSCRIPTEN_KEEPALIVE char* ordalint_lsp_input(size_t size)
{
  if (input.size() < size) input.resize(size);
  return input.data();
}

// The chunk copied, or with size 0 the input's end.
EMSCRIPTEN_KEEPALIVE void ordalint_lsp_feed(size_t size)
{
  if (size == 0) {
    ended = true;
    inbox->end();
  } else {
    inbox->receive(input.data(), size);
  }
}

// The batch of what arrived. The process's exit status once the server is
// done, else -1.
EMSCRIPTEN_KEEPALIVE int ordalint_lsp_handle()
{
  // Taken only when something waits, or at the end: otherwise the inbox
  // would wait for a reading thread that there is not.
  std::vector<Incoming> batch;
  if ((inbox->waiting() > 0 || ended) && inbox->take(&batch)) {
    std::vector<std::string> messages;
    for (Incoming& incoming : batch) {
      if (!incoming.damaged) {
        messages.push_back(std::move(incoming.body));
        continue;
      }
      server->handleBatch(messages);
      messages.clear();
      server->badHeader();
    }
    server->handleBatch(messages);
  }
  // The client going away without exit ends the server too: 0 only after a
  // shutdown, as for exit.
  if (server->exited() || outputLost || (ended && inbox->waiting() == 0)) {
    fflush(stdout);
    return outputLost ? 1 : server->exitStatus();
  }
  return -1;
}

} // extern "C"
