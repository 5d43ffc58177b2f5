// ordalint-lsp: the validator as a language server, over standard input and
// output. A thread reads the messages; the main thread takes whatever has
// arrived as one batch, so that of several queued edits only the newest text
// is checked. A client that closes its end of the output ends the server
// with status 1.
#include <locale.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <thread>
#include <vector>

#include "Inbox.h"
#include "OutOfMemory.h"
#include "ProgramEntry.h"
#include "Report.h"
#include "Server.h"
#include "Stdio.h"

static const char usageText[] =
  "Usage: ordalint-lsp [--stdio] [--clientProcessId=N]\n"
  "       ordalint-lsp --version\n"
  "\n"
  "A language server (LSP 3.17) for boot loader configuration files: started\n"
  "by an editor, it reads the protocol's messages on standard input and\n"
  "answers on standard output.\n";

static void readMessages(Inbox* inbox)
{
  std::vector<char> buffer((size_t)1 << 16);
  for (size_t n; (n = readInput(buffer.data(), buffer.size())) > 0;) {
    inbox->receive(buffer.data(), n);
    inbox->waitForRoom();
  }
  inbox->end();
}

// Written at once, blocking while the client does not read. Once a write
// has failed (the client closed its end) nothing more is sent.
static void sendMessage(const std::string& body, void* context)
{
  bool* lost = (bool*)context;
  if (*lost) return;
  std::string header = "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
  *lost = !writeOutput(header.data(), header.size()) || !writeOutput(body.data(), body.size());
}

int programMain(int argc, char** argv)
{
  setlocale(LC_ALL, "en_US");
  for (int i = 1; i < argc; ++i) {
    if (strcmp(argv[i], "--version") == 0) {
      printf("ordalint-lsp %s\n", ordalintVersion());
      return 0;
    }
    if (strcmp(argv[i], "-h") == 0 || strcmp(argv[i], "--help") == 0) {
      fputs(usageText, stdout);
      return 0;
    }
    // Many clients name their process so that the server can end with it:
    // this one ends when its input closes, so the number is taken and left.
    if (strncmp(argv[i], "--clientProcessId=", 18) == 0) continue;
    if (strcmp(argv[i], "--clientProcessId") == 0 && i + 1 < argc) {
      ++i;
      continue;
    }
    // Editors start servers with --stdio: the only way this one talks.
    if (strcmp(argv[i], "--stdio") != 0) {
      fprintf(stderr, "ordalint-lsp: unknown argument '%s'\n%s", argv[i], usageText);
      return 2;
    }
  }
  installOutOfMemoryHandler();
  setUpStdio();

  Inbox inbox;
  bool outputLost = false;
  Server server(sendMessage, &outputLost);
  // The reader may be blocked in a read when the server exits: it is left to
  // the process's end.
  std::thread(readMessages, &inbox).detach();
  std::vector<Incoming> batch;
  std::vector<std::string> messages;
  // The client going away without exit ends the loop too: 0 only after a
  // shutdown, as for exit.
  while (!server.exited() && !outputLost && inbox.take(&batch)) {
    messages.clear();
    for (Incoming& incoming : batch) {
      if (!incoming.damaged) {
        messages.push_back(std::move(incoming.body));
        continue;
      }
      server.handleBatch(messages);
      messages.clear();
      server.badHeader();
    }
    server.handleBatch(messages);
  }
  fflush(stdout);
  _Exit(outputLost ? 1 : server.exitStatus());
}
