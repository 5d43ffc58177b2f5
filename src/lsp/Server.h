// The language server: the protocol's messages in, messages out, over the
// report and the schema description. It knows nothing of standard input and
// output, and runs no thread: a program hands it each batch of messages that
// arrived together (handleBatch) and is called back with each message to
// send (Send), as main.cpp does over standard input and output, the fuzz
// target over made-up bytes, and a worker over its own messages.
#pragma once

#include <memory>
#include <string>
#include <vector>

class Session;
class SettingsFiles;

class Server
{
public:
  // Called with each message's JSON body to send.
  typedef void (*Send)(const std::string& body, void* context);
  // settings: where the documents' settings files are read (diskSettingsFiles()); NULL: none are.
  Server(Send send, void* context, SettingsFiles* settings = NULL);
  ~Server();

  // Handles messages in order; a request cancelled by a later message of the
  // same batch is answered as cancelled. Then checks each document that
  // changed, once, at its newest text, and publishes its diagnostics.
  void handleBatch(const std::vector<std::string>& bodies);
  // A header that could not be read: answered as a parse error.
  void badHeader();

  bool exited() const;
  // The process's status after exit: 0 when shutdown came first.
  int exitStatus() const;

private:
  void handle(const std::string& body, const std::vector<std::string>& cancelled);
  std::unique_ptr<Session> m_session;
};
