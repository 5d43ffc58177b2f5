// The language server: the protocol's messages in, messages out, over the
// report and the schema description. It knows nothing of standard input and
// output: main.cpp reads the framing and hands each batch of messages that
// arrived together to handleBatch, which the fuzz target does too.
#pragma once

#include <stdint.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Outline.h"
#include "Report.h"
#include "Text.h"

class Server
{
public:
  // Called with each message's JSON body to send.
  typedef void (*Send)(const std::string& body, void* context);
  Server(Send send, void* context);
  ~Server();

  // Handles messages in order; a request cancelled by a later message of the
  // same batch is answered as cancelled. Then checks each document that
  // changed, once, at its newest text, and publishes its diagnostics.
  void handleBatch(const std::vector<std::string>& bodies);
  // A header that could not be read: answered as a parse error.
  void badHeader();

  bool exited() const { return m_state == State::Exited; }
  // The process's status after exit: 0 when shutdown came first.
  int exitStatus() const { return m_shutDown ? 0 : 1; }

  struct Document;

private:
  enum class State { Uninitialized, Running, ShuttingDown, Exited };
  void handle(const std::string& body, const std::vector<std::string>& cancelled);
  void publishPending();

  Send m_send;
  void* m_context;
  State m_state = State::Uninitialized;
  bool m_shutDown = false;
  bool m_pull = false;     // the client pulls diagnostics: none are pushed
  bool m_markdown = false; // the client shows hovers as Markdown
  uint64_t m_checks = 0;   // checks made, for the pulled reports' ids
  bool m_trace = false;    // the client asked for $/logTrace: each publication's time is logged
  int64_t m_batchStart = 0; // when the batch began, in microseconds of the monotonic clock
  PositionEncoding m_encoding = PositionEncoding::Utf16;
  std::map<std::string, std::unique_ptr<Document>> m_documents;

  friend struct Handlers;
};
