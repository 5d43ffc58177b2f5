/*
 * Writes the JSON-RPC envelopes and passes each finished body to the send callback. Results and
 * params are spliced in as JSON text, so those that are already serialized are not parsed again.
 */
#include "Session.h"

#include <chrono>

#include "JsonOut.h"

// The clock's starting point is arbitrary, so only differences between two readings mean anything.
int64_t monotonicMicroseconds()
{
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
    .count();
}

void Session::respond(const Json& id, const Json& result) { respondWith(id, dump(result)); }

// The text goes in as it is and must be one complete JSON value.
void Session::respondWith(const Json& id, std::string_view resultJson)
{
  std::string body = "{\"id\":" + dump(id) + ",\"jsonrpc\":\"2.0\",\"result\":";
  body += resultJson;
  body += '}';
  m_send(body, m_context);
}

void Session::fail(const Json& id, ErrorCode code, const char* text)
{
  std::string body;
  JsonOut out(body);
  out.object().key("error").object().key("code").number((int)code).key("message").string(text).endObject();
  out.key("id").raw(dump(id)).key("jsonrpc").string("2.0").endObject();
  m_send(body, m_context);
}

void Session::notify(const char* method, const Json& params) { notifyWith(method, dump(params)); }

// The method name is not escaped, so it must hold no quotes, backslashes or control characters.
void Session::notifyWith(const char* method, std::string_view paramsJson)
{
  std::string body = "{\"jsonrpc\":\"2.0\",\"method\":\"";
  body += method;
  body += "\",\"params\":";
  body += paramsJson;
  body += '}';
  m_send(body, m_context);
}

void Session::ask(const char* method, const Json& params)
{
  // Counted up before use: ordalint-1, then ordalint-2.
  std::string id = "ordalint-" + std::to_string(++m_asked);
  std::string body = "{\"id\":\"" + id + "\",\"jsonrpc\":\"2.0\",\"method\":\"";
  body += method;
  // Params are an object or an array when there are any.
  body += params.is_null() ? std::string("\"}") : "\",\"params\":" + dump(params) + '}';
  m_send(body, m_context);
}

// The map keeps ownership; the pointer lasts until the entry is removed.
Document* Session::document(const std::string& uri)
{
  auto found = documents.find(uri);
  return found == documents.end() ? NULL : found->second.get();
}
