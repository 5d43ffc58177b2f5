// The server driven through handleBatch, as a client drives it: incremental
// edits must leave the server with the text the editor has (the protocol's
// lines end at CR, LF or CRLF; characters are UTF-16 units or bytes), and
// every point the server names must be the one the report names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ConfigFile.h"
#include "Server.h"
#include "Settings.h"

namespace {

using Json = nlohmann::json;

const char uri[] = "file:///w/config.plist";

// One settings file above every document, of the text given.
struct OneSettingsFile final : SettingsFiles
{
  bool present = false;
  std::string text;
  int loads = 0;
  bool find(const std::string&, std::string* found, std::string*) override
  {
    *found = present ? "/w/.ordalint.json" : "";
    return true;
  }
  bool load(const std::string& path, SetAside* settings, std::string* error) override
  {
    ++loads;
    return readConfigFile(path, text, settings, error);
  }
  bool read(const std::string&, std::string* out) override
  {
    *out = text;
    return present;
  }
  const char* fileName() override { return configFileName; }
};

// A client: what it sends goes through handleBatch, what the server sends is kept.
struct Client
{
  std::vector<Json> received;
  OneSettingsFile settings;
  Server server{ receive, this, &settings };

  static void receive(const std::string& body, void* context)
  {
    ((Client*)context)->received.push_back(Json::parse(body, nullptr, false));
  }

  explicit Client(const Json& capabilities = Json::object())
  {
    send({ { { "jsonrpc", "2.0" }, { "id", 0 }, { "method", "initialize" }, { "params", { { "capabilities", capabilities } } } },
           { { "jsonrpc", "2.0" }, { "method", "initialized" }, { "params", Json::object() } } });
  }

  void send(const std::vector<Json>& messages)
  {
    std::vector<std::string> bodies;
    for (const Json& message : messages) bodies.push_back(message.dump());
    server.handleBatch(bodies);
  }

  void open(const std::string& text)
  {
    send({ { { "jsonrpc", "2.0" },
             { "method", "textDocument/didOpen" },
             { "params", { { "textDocument", { { "uri", uri }, { "languageId", "xml" }, { "version", 1 }, { "text", text } } } } } } });
  }

  // The diagnostics last published.
  Json diagnostics() const
  {
    for (auto m = received.rbegin(); m != received.rend(); ++m)
      if ((*m)["method"] == "textDocument/publishDiagnostics") return (*m)["params"]["diagnostics"];
    return Json();
  }
};

struct Change
{
  uint32_t line, character, endLine, endCharacter;
  const char* text;
};

// UTF-8 to UTF-16 and back, for valid text: the editor's side of the test.
std::u16string utf16(const std::string& s)
{
  std::u16string out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = s[i];
    size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    uint32_t code = n == 1 ? c : c & (0xFF >> (n + 1));
    for (size_t k = 1; k < n; ++k) code = code << 6 | (s[i + k] & 0x3F);
    if (code >= 0x10000) {
      out += (char16_t)(0xD800 + ((code - 0x10000) >> 10));
      out += (char16_t)(0xDC00 + ((code - 0x10000) & 0x3FF));
    } else {
      out += (char16_t)code;
    }
    i += n;
  }
  return out;
}

std::string utf8(const std::u16string& s)
{
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    uint32_t code = s[i];
    if (code >= 0xD800 && code < 0xDC00) code = 0x10000 + ((code - 0xD800) << 10) + (s[++i] - 0xDC00);
    if (code < 0x80) {
      out += (char)code;
    } else if (code < 0x800) {
      out += (char)(0xC0 | code >> 6);
      out += (char)(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      out += (char)(0xE0 | code >> 12);
      out += (char)(0x80 | (code >> 6 & 0x3F));
      out += (char)(0x80 | (code & 0x3F));
    } else {
      out += (char)(0xF0 | code >> 18);
      out += (char)(0x80 | (code >> 12 & 0x3F));
      out += (char)(0x80 | (code >> 6 & 0x3F));
      out += (char)(0x80 | (code & 0x3F));
    }
  }
  return out;
}

// A position's index in the UTF-16 text, as an editor takes it: lines end at
// CR, LF or CRLF, and a character past the line's end is its end.
size_t indexOf(const std::u16string& text, uint32_t line, uint32_t character)
{
  size_t at = 0;
  for (uint32_t l = 0; l < line && at < text.size(); ++l) {
    while (at < text.size() && text[at] != '\r' && text[at] != '\n') ++at;
    if (at < text.size()) at += text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n' ? 2 : 1;
  }
  size_t end = at;
  while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
  return at + character < end ? at + character : end;
}

std::string applied(const std::string& text, const Change& c)
{
  std::u16string units = utf16(text);
  size_t begin = indexOf(units, c.line, c.character), end = indexOf(units, c.endLine, c.endCharacter);
  return utf8(units.substr(0, begin) + utf16(c.text) + units.substr(end));
}

const std::string head = "<?xml version=\"1.0\"?>\n<plist version=\"1.0\">\n<dict>\n";

struct EditCase
{
  const char* what;
  std::string text;
  std::vector<Change> changes;
};

// The server's diagnostics after the edits are those of the editor's text opened whole.
TEST(LspServer, IncrementalEditsLeaveTheEditorsText)
{
  const EditCase cases[] = {
    { "a lone CR ends a line", head + "<key>A\r</key><true/>\n<key>Boot</key>\n<dict/>\n</dict>\n</plist>\n",
      { { 4, 0, 4, 0, "Q" } } },
    { "lone CRs and CRLFs, an edit on each side",
      "<?xml version=\"1.0\"?>\r<plist version=\"1.0\">\r\n<dict>\r<key>Boot</key>\r\n<dict>\r<key>Timeout</key>\r"
      "<integer>5</integer>\r\n</dict>\r</dict>\r\n</plist>\r",
      { { 6, 0, 6, 20, "<string>x</string>" }, { 5, 5, 5, 12, "Timeuot" } } },
    { "a line ended by CRLF: a character past its end is its end, before the CR",
      head + "<key>Boot</key>\r\n<dict>\r\n<key>Timeout</key>\r\n<integer>5</integer>\r\n</dict>\r\n</dict>\r\n</plist>\r\n",
      { { 5, 99, 6, 0, "<key>Fast</key><true/>" } } },
    { "UTF-16 units after an emoji",
      head + "<key>#\xF0\x9F\x98\x80</key><string>\xC3\xB6</string><key>Boot</key><dict><key>Timeout</key><integer>5</integer></dict>\n</dict>\n</plist>\n",
      { { 3, 58, 3, 65, "Timeuot" } } },
  };
  for (const EditCase& c : cases) {
    Client edited;
    edited.open(c.text);
    std::string text = c.text;
    int version = 1;
    for (const Change& change : c.changes) {
      Json range = { { "start", { { "line", change.line }, { "character", change.character } } },
                     { "end", { { "line", change.endLine }, { "character", change.endCharacter } } } };
      edited.send({ { { "jsonrpc", "2.0" },
                      { "method", "textDocument/didChange" },
                      { "params",
                        { { "textDocument", { { "uri", uri }, { "version", ++version } } },
                          { "contentChanges", { { { "range", range }, { "text", change.text } } } } } } } });
      text = applied(text, change);
    }
    Client whole;
    whole.open(text);
    EXPECT_FALSE(whole.diagnostics().empty()) << c.what << ": the edits are meant to bring findings";
    EXPECT_EQ(edited.diagnostics(), whole.diagnostics()) << c.what << "\n" << text;
  }
}

struct PointCase
{
  const char* what;
  std::string line; // the fourth line of a file, the one where the read stops
  Json utf16, utf8; // the stop's position in each encoding
};

// Where the read stops: in UTF-16 units a point inside a character is that
// character's start (as SARIF's column is), in bytes the byte itself (as
// the reports' columns are); a point inside a CRLF is its line's end.
TEST(LspServer, StopsArePointsOfTheText)
{
  const PointCase cases[] = {
    { "inside an emoji", "<key>A</key><\xF0\x9F\x98\x80/>\n", { { "line", 3 }, { "character", 13 } },
      { { "line", 3 }, { "character", 14 } } },
    { "at the LF of a CRLF", "<key>A</key><\r\n", { { "line", 3 }, { "character", 13 } },
      { { "line", 3 }, { "character", 13 } } },
    { "after an accent", "<key>\xC3\xA9</key><\xF0\x9F\x98\x80/>\n", { { "line", 3 }, { "character", 13 } },
      { { "line", 3 }, { "character", 15 } } },
  };
  for (const PointCase& c : cases) {
    for (const char* encoding : { "utf-16", "utf-8" }) {
      Json capabilities = { { "general", { { "positionEncodings", Json::array({ encoding }) } } } };
      Client client(capabilities);
      client.open(head + c.line + "</dict>\n</plist>\n");
      Json stop;
      for (const Json& d : client.diagnostics())
        if (d["code"] == "expecting-tag-end") stop = d["range"];
      ASSERT_TRUE(stop.is_object()) << c.what;
      Json want = encoding[4] == '1' ? c.utf16 : c.utf8;
      EXPECT_EQ(stop["start"], want) << c.what << ", " << encoding;
      EXPECT_EQ(stop["end"], want) << c.what << ", " << encoding;
    }
  }
}

Json request(int id, const char* method, Json params)
{
  return { { "jsonrpc", "2.0" }, { "id", id }, { "method", method }, { "params", std::move(params) } };
}

Json cancel(int id) { return { { "jsonrpc", "2.0" }, { "method", "$/cancelRequest" }, { "params", { { "id", id } } } }; }

// The answer to the request of that id, last received.
Json answerTo(const Client& client, int id)
{
  for (auto m = client.received.rbegin(); m != client.received.rend(); ++m)
    if (m->contains("id") && (*m)["id"] == id) return *m;
  return Json();
}

// A request cancelled by a message of its own batch is answered as
// cancelled, before or after it in the batch; one cancelled by a later
// batch was answered already, and the cancellation is passed over.
TEST(LspServer, CancellationWithinABatch)
{
  Client client;
  client.open(head + "<key>Boot</key><dict/>\n</dict>\n</plist>\n");
  Json hover = { { "textDocument", { { "uri", uri } } }, { "position", { { "line", 3 }, { "character", 6 } } } };
  client.send({ request(1, "textDocument/hover", hover), cancel(1), request(2, "textDocument/hover", hover) });
  EXPECT_EQ(answerTo(client, 1)["error"]["code"], -32800);
  EXPECT_TRUE(answerTo(client, 2)["result"].is_object());
  client.send({ cancel(3), request(3, "textDocument/hover", hover) });
  EXPECT_EQ(answerTo(client, 3)["error"]["code"], -32800);
  client.send({ request(4, "textDocument/hover", hover) });
  size_t answered = client.received.size();
  client.send({ cancel(4) });
  EXPECT_TRUE(answerTo(client, 4)["result"].is_object());
  EXPECT_EQ(client.received.size(), answered);
}

// Of the changes of one batch, only the newest text is checked: one
// publication, of the last version.
TEST(LspServer, ABatchChecksItsNewestText)
{
  Client client;
  client.open(head + "</dict>\n</plist>\n");
  size_t before = client.received.size();
  std::vector<Json> changes;
  for (int version = 2; version <= 6; ++version) {
    std::string text = head + "<key>Unknown" + std::to_string(version) + "</key><true/>\n</dict>\n</plist>\n";
    changes.push_back({ { "jsonrpc", "2.0" },
                        { "method", "textDocument/didChange" },
                        { "params",
                          { { "textDocument", { { "uri", uri }, { "version", version } } },
                            { "contentChanges", { { { "text", text } } } } } } });
  }
  client.send(changes);
  ASSERT_EQ(client.received.size(), before + 1);
  const Json& published = client.received.back();
  EXPECT_EQ(published["params"]["version"], 6);
  EXPECT_EQ(published["params"]["diagnostics"][0]["message"], "Unknown key '/Unknown6:4'. Skipped.");
}

// A request that reads the check (a code action, a hover) in the batch of a
// change: the change's diagnostics are published all the same.
TEST(LspServer, ARequestOfTheBatchKeepsItsPublication)
{
  for (const char* method : { "textDocument/codeAction", "textDocument/hover" }) {
    Client client;
    client.open(head + "</dict>\n</plist>\n");
    std::string text = head + "<key>Unknown</key><true/>\n</dict>\n</plist>\n";
    Json range = { { "start", { { "line", 3 }, { "character", 6 } } }, { "end", { { "line", 3 }, { "character", 6 } } } };
    Json params = { { "textDocument", { { "uri", uri } } }, { "position", range["start"] }, { "range", range },
                    { "context", { { "diagnostics", Json::array() } } } };
    client.send({ { { "jsonrpc", "2.0" },
                    { "method", "textDocument/didChange" },
                    { "params",
                      { { "textDocument", { { "uri", uri }, { "version", 2 } } },
                        { "contentChanges", { { { "text", text } } } } } } },
                  request(1, method, params) });
    EXPECT_EQ(client.received.back()["params"]["version"], 2) << method;
    EXPECT_EQ(client.diagnostics()[0]["code"], "unknown-key") << method;
  }
}

size_t count(const Client& client, const char* method)
{
  size_t n = 0;
  // An answer has no method: a const json's [] of a missing key is undefined.
  for (const Json& m : client.received) n += m.contains("method") && m["method"] == method;
  return n;
}

Json notification(const char* method, Json params)
{
  return { { "jsonrpc", "2.0" }, { "method", method }, { "params", std::move(params) } };
}

// A client that watches the settings file for the server and pulls the
// diagnostics: the file is read once, again when it changes, and the
// client is then asked to pull again; an error is said once.
TEST(LspServer, SettingsFileWatchedAndPulled)
{
  Json capabilities = { { "workspace",
                          { { "didChangeWatchedFiles", { { "dynamicRegistration", true } } },
                            { "diagnostics", { { "refreshSupport", true } } } } },
                        { "textDocument", { { "diagnostic", Json::object() } } } };
  Client client(capabilities);
  EXPECT_EQ(count(client, "client/registerCapability"), 1u);
  client.settings.present = true;
  client.settings.text = R"({"ignore": ["unknown-key"]})";
  client.open(head + "<key>Unknown</key><true/>\n</dict>\n</plist>\n");
  Json pull = { { "textDocument", { { "uri", uri } } } };
  client.send({ request(1, "textDocument/diagnostic", pull), request(2, "textDocument/diagnostic", pull) });
  EXPECT_EQ(answerTo(client, 1)["result"]["items"], Json::array());
  EXPECT_EQ(client.settings.loads, 1);

  client.settings.text = "{}";
  Json changed = { { "changes", { { { "uri", "file:///w/.ordalint.json" }, { "type", 2 } } } } };
  client.send({ notification("workspace/didChangeWatchedFiles", changed) });
  EXPECT_EQ(count(client, "workspace/diagnostic/refresh"), 1u);
  client.send({ request(3, "textDocument/diagnostic", pull) });
  EXPECT_EQ(answerTo(client, 3)["result"]["items"][0]["code"], "unknown-key");

  client.settings.text = R"({"ignore": ["no-such-rule"]})";
  for (int i = 0; i < 2; ++i) client.send({ notification("workspace/didChangeWatchedFiles", changed), request(4 + i, "textDocument/diagnostic", pull) });
  EXPECT_EQ(count(client, "window/showMessage"), 1u);
  EXPECT_EQ(answerTo(client, 5)["result"]["items"][0]["code"], "unknown-key");
}

} // namespace
