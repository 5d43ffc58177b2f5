// ordalint-lsp: the validator as a language server, over standard input and
// output. A thread reads the messages; the main thread takes whatever has
// arrived as one batch, so that of several queued edits only the newest text
// is checked.
#include <locale.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Framing.h"
#include "OutOfMemory.h"
#include "ProgramEntry.h"
#include "Report.h"
#include "Server.h"
#include "Stdio.h"

static const char usageText[] =
  "Usage: ordalint-lsp [--stdio]\n"
  "       ordalint-lsp --version\n"
  "\n"
  "A language server (LSP 3.17) for boot loader configuration files: started\n"
  "by an editor, it reads the protocol's messages on standard input and\n"
  "answers on standard output.\n";

struct Inbox
{
  std::mutex mutex;
  std::condition_variable arrived;
  std::vector<std::string> bodies;
  size_t badHeaders = 0;
  bool ended = false;
};

static void readMessages(Inbox* inbox)
{
  MessageReader reader;
  std::vector<char> buffer((size_t)1 << 16);
  for (;;) {
    size_t n = readInput(buffer.data(), buffer.size());
    std::lock_guard<std::mutex> lock(inbox->mutex);
    if (n == 0) {
      inbox->ended = true;
      inbox->arrived.notify_one();
      return;
    }
    reader.feed(buffer.data(), n);
    std::string body;
    for (MessageReader::Result result; (result = reader.next(&body)) != MessageReader::Result::None;) {
      if (result == MessageReader::Result::Message) inbox->bodies.push_back(std::move(body));
      else inbox->bodies.push_back(std::string()); // an empty body stands for a damaged header
    }
    inbox->arrived.notify_one();
  }
}

static void sendMessage(const std::string& body, void*)
{
  std::string message = "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
  message += body;
  writeOutput(message.data(), message.size());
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
    // Editors start servers with --stdio: the only way this one talks.
    if (strcmp(argv[i], "--stdio") != 0) {
      fprintf(stderr, "ordalint-lsp: unknown argument '%s'\n%s", argv[i], usageText);
      return 2;
    }
  }
  installOutOfMemoryHandler();
  useBinaryStdio();

  Inbox inbox;
  Server server(sendMessage, NULL);
  // The reader may be blocked in a read when the server exits: it is left to
  // the process's end.
  std::thread(readMessages, &inbox).detach();
  std::vector<std::string> batch;
  for (;;) {
    bool ended;
    {
      std::unique_lock<std::mutex> lock(inbox.mutex);
      inbox.arrived.wait(lock, [&] { return !inbox.bodies.empty() || inbox.ended; });
      batch.swap(inbox.bodies);
      ended = inbox.ended;
    }
    std::vector<std::string> messages;
    for (std::string& body : batch) {
      if (!body.empty()) {
        messages.push_back(std::move(body));
        continue;
      }
      server.handleBatch(messages);
      messages.clear();
      server.badHeader();
    }
    server.handleBatch(messages);
    batch.clear();
    if (server.exited()) break;
    // The client went away without exit: 0 only after a shutdown, as for exit.
    if (ended) break;
  }
  fflush(stdout);
  _Exit(server.exitStatus());
}
