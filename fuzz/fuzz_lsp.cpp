// The language server fed arbitrary input, in one of three ways the first
// byte chooses: a stream of raw bytes after a valid start (initialize, a
// document opened), read through the framing in pieces of changing size; a
// document and a sequence of edits and requests made from the bytes, in
// batches, with a settings file made from the bytes too; or a stream of
// good messages and damaged headers made from the bytes, fed in pieces to
// the inbox while a slow server takes what waits now and then. Every message
// the server sends must be a JSON object of the protocol, and every range
// it gives must not end before it starts; every body read must parse as the
// library parses it; and from the made stream every good message must
// arrive, whole and in order, with one damaged header before it for each
// damaged one.
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ConfigFile.h"
#include "Framing.h"
#include "Inbox.h"
#include "ParseMessage.h"
#include "Server.h"
#include "Settings.h"

using Json = nlohmann::json;

static void checkSent(const std::string& body, void*)
{
  // With exceptions turned off, text that is not JSON gives a discarded value, which is no object
  // and so traps on the next line.
  Json message = Json::parse(body, nullptr, false);
  if (!message.is_object() || message.find("jsonrpc") == message.end()) __builtin_trap();
  auto method = message.find("method");
  if (method == message.end() || *method != "textDocument/publishDiagnostics") return;
  for (const Json& diagnostic : message["params"]["diagnostics"]) {
    const Json& start = diagnostic["range"]["start"];
    const Json& end = diagnostic["range"]["end"];
    // The parser stores a negative number as signed, so a line below 0 traps here as well as one
    // that is no integer.
    if (!start["line"].is_number_unsigned() || !end["line"].is_number_unsigned()) __builtin_trap();
    // Lines are compared first, characters only on the same line: 3:10 to 4:2 passes, 3:10 to 3:9
    // traps. An empty range passes.
    if (start["line"] > end["line"] || (start["line"] == end["line"] && start["character"] > end["character"]))
      __builtin_trap();
  }
}

// The fast parse of a body against the library's own.
static void checkParse(const std::string& body)
{
  Json want = Json::parse(body, nullptr, false);
  Json got = parseMessage(body);
  if (want.is_discarded() != got.is_discarded() || (!want.is_discarded() && want != got)) __builtin_trap();
}

// One settings file above the document, its text made from the bytes: read
// as the disk's would be, so that what it sets aside and the actions that
// edit it are fed too.
struct MadeSettings final : SettingsFiles
{
  bool present = false;
  std::string text;
  bool find(const std::string&, std::string* found, std::string*) override
  {
    *found = present ? "/fuzz/.ordalint.json" : "";
    return true;
  }
  bool load(const std::string& path, SetAside* settings, std::string* error) override
  {
    return readConfigFile(path, text, settings, error);
  }
  bool read(const std::string&, std::string* out) override
  {
    *out = text;
    return present;
  }
  const char* fileName() override { return configFileName; }
};

// Document text made from fuzz bytes may be invalid UTF-8, on which dump would throw by default;
// the replace handler writes U+FFFD instead.
static std::string dump(const Json& message) { return message.dump(-1, ' ', false, Json::error_handler_t::replace); }

static const char uri[] = "file:///fuzz/config.plist";

static Json initialize(bool utf8, bool pull, bool watch = false)
{
  Json capabilities = Json::object();
  if (utf8) capabilities["general"]["positionEncodings"] = { "utf-8", "utf-16" };
  if (pull) capabilities["textDocument"]["diagnostic"] = Json::object();
  if (watch) {
    capabilities["workspace"]["didChangeWatchedFiles"]["dynamicRegistration"] = true;
    capabilities["workspace"]["workspaceEdit"] = { { "documentChanges", true }, { "resourceOperations", { "create" } } };
  }
  return { { "jsonrpc", "2.0" }, { "id", 0 }, { "method", "initialize" }, { "params", { { "capabilities", capabilities } } } };
}

static Json open(const std::string& text)
{
  return { { "jsonrpc", "2.0" },
           { "method", "textDocument/didOpen" },
           { "params", { { "textDocument", { { "uri", uri }, { "languageId", "xml" }, { "version", 1 }, { "text", text } } } } } };
}

// The bytes as a stream of small numbers and slices.
struct Bytes
{
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  bool done() const { return at >= size; }
  // Past the end it gives 0 and does not advance, so callers may read without checking first.
  unsigned next() { return at < size ? data[at++] : 0; }
  std::string slice(size_t length)
  {
    // Cuts the length to what is left. Since at never passes size, the subtraction cannot wrap.
    if (length > size - at) length = size - at;
    std::string s((const char*)data + at, length);
    at += length;
    return s;
  }
};

static void rawStream(Bytes& bytes)
{
  Server server(checkSent, NULL);
  std::vector<std::string> start = { dump(initialize(bytes.next() & 1, false)), dump(open("<plist><dict></dict></plist>")) };
  server.handleBatch(start);
  MessageReader reader;
  while (!bytes.done() && !server.exited()) {
    size_t piece = 1 + bytes.next() % 64;
    std::string chunk = bytes.slice(piece);
    reader.feed(chunk.data(), chunk.size());
    std::vector<std::string> batch;
    std::string body;
    for (MessageReader::Result result; (result = reader.next(&body)) != MessageReader::Result::None;) {
      if (result == MessageReader::Result::Message) {
        checkParse(body);
        batch.push_back(body);
        continue;
      }
      server.handleBatch(batch);
      batch.clear();
      server.badHeader();
    }
    server.handleBatch(batch);
  }
}

static Json position(Bytes& bytes) { return { { "line", bytes.next() % 40 }, { "character", bytes.next() % 48 } }; }

static Json document() { return { { "uri", uri } }; }

static void edits(Bytes& bytes)
{
  unsigned flags = bytes.next();
  MadeSettings settings;
  Server server(checkSent, NULL, &settings);
  size_t length = bytes.next() * 4;
  std::vector<std::string> batch = { dump(initialize(flags & 1, flags & 2, flags & 4)),
                                     dump({ { "jsonrpc", "2.0" }, { "method", "initialized" }, { "params", Json::object() } }),
                                     dump(open(bytes.slice(length))) };
  int version = 1, id = 1;
  while (!bytes.done()) {
    unsigned op = bytes.next();
    Json message = { { "jsonrpc", "2.0" } };
    Json params = { { "textDocument", document() } };
    switch (op % 10) {
    case 0: {
      Json start = position(bytes);
      Json end = { { "line", start["line"].get<unsigned>() + bytes.next() % 3 }, { "character", bytes.next() % 48 } };
      params["textDocument"]["version"] = ++version;
      params["contentChanges"] = { { { "range", { { "start", start }, { "end", end } } }, { "text", bytes.slice(bytes.next() % 24) } } };
      message["method"] = "textDocument/didChange";
      break;
    }
    case 1:
      params["textDocument"]["version"] = ++version;
      params["contentChanges"] = { { { "text", bytes.slice(bytes.next() * 2) } } };
      message["method"] = "textDocument/didChange";
      break;
    case 2:
      params["position"] = position(bytes);
      message["method"] = "textDocument/hover";
      break;
    case 3:
      params["position"] = position(bytes);
      message["method"] = "textDocument/completion";
      break;
    case 4:
      params["range"] = { { "start", position(bytes) }, { "end", position(bytes) } };
      params["context"] = { { "diagnostics", Json::array() } };
      if (op & 16) params["context"]["only"] = { op & 32 ? "source.fixAll" : "quickfix" };
      message["method"] = "textDocument/codeAction";
      break;
    case 5:
      message["method"] = "textDocument/documentSymbol";
      break;
    case 6:
      message["method"] = "textDocument/diagnostic";
      break;
    case 7:
      message["method"] = "$/cancelRequest";
      params = { { "id", id - (int)(bytes.next() % 4) } };
      break;
    case 8:
      // A batch ends here: what came so far arrives together.
      server.handleBatch(batch);
      batch.clear();
      continue;
    case 9:
      // The settings file is made, changed or removed, and the client says so.
      settings.present = (op & 16) != 0;
      settings.text = bytes.slice(bytes.next() % 64);
      params = { { "changes", { { { "uri", "file:///fuzz/.ordalint.json" }, { "type", 2 } } } } };
      message["method"] = "workspace/didChangeWatchedFiles";
      break;
    }
    if (message["method"] != "textDocument/didChange" && message["method"] != "$/cancelRequest" &&
        message["method"] != "workspace/didChangeWatchedFiles")
      message["id"] = id++;
    message["params"] = params;
    batch.push_back(dump(message));
    checkParse(batch.back());
  }
  batch.push_back(dump({ { "jsonrpc", "2.0" }, { "id", id }, { "method", "shutdown" } }));
  server.handleBatch(batch);
}

// A header block that the framing must refuse whole: it begins with a
// length (so that it is one message's, not stray bytes), and a bad value,
// a second length or a line without a colon damages it. No line is empty
// and none holds a CR or LF, so the block ends where it is meant to.
static std::string damagedHeader(Bytes& bytes)
{
  auto line = [&](size_t most) {
    std::string text = bytes.slice(bytes.next() % most);
    std::string kept = "x";
    for (char c : text)
      if (c != '\r' && c != '\n' && c != ':') kept += c;
    return kept;
  };
  std::string length = std::to_string(bytes.next());
  std::vector<std::string> lines;
  unsigned damage = bytes.next() % 4;
  switch (damage) {
  case 0: lines.push_back("Content-Length: " + length + line(8)); break; // not a number
  case 1: lines.push_back("Content-Length:  "); break;                  // no number
  default: lines.push_back("Content-Length: " + length); break;
  }
  for (unsigned n = bytes.next() % 4; n > 0; --n) lines.push_back("X-" + line(16) + ": " + line(16));
  size_t at = 1 + bytes.next() % lines.size();
  if (damage == 2) lines.insert(lines.begin() + at, "content-length: " + length);
  if (damage == 3) lines.insert(lines.begin() + at, line(24));
  std::string block;
  for (const std::string& l : lines) block += l + "\r\n";
  return block + "\r\n";
}

static void framing(Bytes& bytes)
{
  std::string stream;
  std::vector<Incoming> want;
  while (!bytes.done() && stream.size() < ((size_t)1 << 16)) {
    if (bytes.next() % 4 == 0) {
      stream += damagedHeader(bytes);
      want.emplace_back();
      want.back().damaged = true;
      continue;
    }
    std::string body = bytes.slice(bytes.next() * 2);
    unsigned header = bytes.next();
    if ((header & 24) == 24) body.append((size_t)1 << 16, 'x'); // a body the framing hands over whole
    std::string name = header & 1 ? "content-LENGTH" : "Content-Length";
    if (header & 2) stream += "Content-Type: application/vscode-jsonrpc; charset=utf-8\r\n";
    stream += name + ":" + (header & 4 ? "\t" : " ") + std::to_string(body.size()) + "\r\n\r\n" + body;
    want.emplace_back();
    want.back().body = body;
  }
  Inbox inbox(16 + bytes.next() * 4);
  std::vector<Incoming> got, batch;
  // The reader feeds a piece only when there is room; the server takes what
  // waits when the bytes say so, and always when the inbox is full.
  for (size_t at = 0; at < stream.size();) {
    if (inbox.waiting() == 0 || (!inbox.full() && bytes.next() % 3 != 0)) {
      size_t piece = std::min(stream.size() - at, (size_t)1 + bytes.next() % 97);
      inbox.receive(stream.data() + at, piece);
      at += piece;
      continue;
    }
    inbox.take(&batch);
    for (Incoming& incoming : batch) got.push_back(std::move(incoming));
  }
  inbox.end();
  while (inbox.take(&batch))
    for (Incoming& incoming : batch) got.push_back(std::move(incoming));
  if (got.size() != want.size()) __builtin_trap();
  for (size_t i = 0; i < got.size(); ++i)
    if (got[i].damaged != want[i].damaged || got[i].body != want[i].body) __builtin_trap();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  Bytes bytes{ data, size };
  switch (bytes.next() % 4) {
  case 0: rawStream(bytes); break;
  case 2: framing(bytes); break;
  default: edits(bytes); break;
  }
  return 0;
}
