/*
 * Takes a batch of message bodies and drives the session with them. A first pass collects the ids
 * the batch cancels; a second parses each body, checks its envelope and hands it to the method's
 * handler as the session's state allows; pending diagnostics are published once at the end.
 * Everything lasting lives in the Session, so the handlers and this dispatcher see the same state.
 */
#include "Server.h"

#include <algorithm>

#include "Handlers.h"
#include "Methods.h"
#include "ParseMessage.h"

Server::Server(Send send, void* context, SettingsFiles* settings) : m_session(new Session(send, context, settings)) {}
// Defined here because destroying the unique_ptr needs the whole Session type, which the header
// only declares.
Server::~Server() {}

bool Server::exited() const { return m_session->state == Session::State::Exited; }
int Server::exitStatus() const { return m_session->shutDown ? 0 : 1; }

// A null id is refused too, so "id": null is an invalid request and not a notification.
static bool idIsValid(const Json& id) { return id.is_string() || id.is_number_integer(); }

void Server::handle(const std::string& body, const std::vector<std::string>& cancelled)
{
  Session& session = *m_session;
  Json message = parseMessage(body);
  if (message.is_discarded()) return session.fail(nullptr, ErrorCode::ParseError, "The message is not JSON.");
  const Json* id = member(message, "id");
  const std::string* method = stringMember(message, "method");
  if (!message.is_object() || (id != NULL && !idIsValid(*id)))
    return session.fail(nullptr, ErrorCode::InvalidRequest, "The message is not a request or a notification.");
  if (method == NULL) {
    // A response: to the server's own requests, whose answers it does not await.
    if (id != NULL && (member(message, "result") != NULL || member(message, "error") != NULL)) return;
    return session.fail(id != NULL ? *id : Json(nullptr), ErrorCode::InvalidRequest, "The message has no method.");
  }
  // Not const: a document's text is moved out of it.
  Json noParams = Json::object();
  // When params are missing, handlers still get an object they can look into.
  Json& params = message.contains("params") ? message["params"] : noParams;

  // Tested before the state, so exit works even before initialize, and it is not answered even if
  // it carries an id.
  if (*method == "exit") {
    session.state = Session::State::Exited;
    return;
  }
  // Ids are compared as JSON text, so the number 7 and the string "7" stay different.
  if (id != NULL && std::find(cancelled.begin(), cancelled.end(), dump(*id)) != cancelled.end())
    return session.fail(*id, ErrorCode::RequestCancelled, "The request was cancelled.");
  const Method* known = findMethod(*method);
  switch (session.state) {
  case Session::State::Uninitialized:
    if (id == NULL) return;
    // known is not tested here, so the method table must hold initialize.
    if (*method == "initialize") return known->handle(session, id, params);
    return session.fail(*id, ErrorCode::ServerNotInitialized, "The server is not initialized.");
  case Session::State::ShuttingDown:
    if (id != NULL) session.fail(*id, ErrorCode::InvalidRequest, "The server is shutting down.");
    return;
  case Session::State::Running:
    if (id == NULL) {
      // An unknown notification, or a request's method without an id: nothing to do, and none is answered.
      if (known != NULL && !known->request) known->handle(session, NULL, params);
      return;
    }
    if (*method == "initialize") return session.fail(*id, ErrorCode::InvalidRequest, "The server is already initialized.");
    if (known == NULL || !known->request) return session.fail(*id, ErrorCode::MethodNotFound, "Unknown method.");
    return known->handle(session, id, params);
  case Session::State::Exited:
    return;
  }
}

void Server::badHeader() { m_session->fail(nullptr, ErrorCode::ParseError, "The message's header is damaged."); }

void Server::handleBatch(const std::vector<std::string>& bodies)
{
  m_session->batchStart = monotonicMicroseconds();
  // The batch's cancellations, as their ids' JSON.
  std::vector<std::string> cancelled;
  for (const std::string& body : bodies) {
    // A cheap search that spares parsing large bodies twice. The words may also stand inside a
    // document's text, so the method itself is checked below.
    if (body.find("$/cancelRequest") == std::string::npos) continue;
    Json message = parseMessage(body);
    const std::string* method = stringMember(message, "method");
    const Json* params = objectMember(message, "params");
    const Json* id = params != NULL ? member(*params, "id") : NULL;
    if (method != NULL && *method == "$/cancelRequest" && id != NULL && idIsValid(*id)) cancelled.push_back(dump(*id));
  }
  for (const std::string& body : bodies) {
    // After exit the rest of the batch is dropped and nothing is published.
    if (exited()) return;
    handle(body, cancelled);
  }
  publishPending(*m_session);
}
