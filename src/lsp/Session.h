// The server's state between messages, and the messages it sends: what the
// handlers of each feature (Handlers.h) work with.
#pragma once

#include <stdint.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "Document.h"
#include "Protocol.h"
#include "Settings.h"

// Microseconds of the monotonic clock, for the trace of each publication's time.
int64_t monotonicMicroseconds();

class Session
{
public:
  // Called with each message's JSON body to send.
  typedef void (*Send)(const std::string& body, void* context);
  Session(Send send, void* context, SettingsFiles* files) : settings(files), m_send(send), m_context(context) {}

  // The messages: each envelope written around its result or params.
  void respond(const Json& id, const Json& result);
  void respondWith(const Json& id, std::string_view resultJson);
  void fail(const Json& id, ErrorCode code, const char* text);
  void notify(const char* method, const Json& params);
  void notifyWith(const char* method, std::string_view paramsJson);
  // A request of the server's own (its answer is not awaited).
  void ask(const char* method, const Json& params);

  Document* document(const std::string& uri);

  enum class State { Uninitialized, Running, ShuttingDown, Exited };
  State state = State::Uninitialized;
  bool shutDown = false;
  InitializeParams client; // what the client can do
  uint64_t checks = 0;      // checks made, for the pulled reports' ids
  int64_t batchStart = 0;   // when the batch began, in microseconds of the monotonic clock
  std::map<std::string, std::unique_ptr<Document>> documents;
  Settings settings;

private:
  Send m_send;
  void* m_context;
  uint64_t m_asked = 0;
};
