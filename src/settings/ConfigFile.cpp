// .ordalint.json read with nlohmann's JSON parser: the document as values,
// and, for text that is not JSON, the parser's events for where it failed.
#include "ConfigFile.h"

#include <stdio.h>

#include <nlohmann/json.hpp>

#include <set>

#include "WriteFile.h"

const char configFileName[] = ".ordalint.json";
const size_t configFileLimit = (size_t)1 << 20;

namespace {

using json = nlohmann::json;

// Only the error of a parse: the place where the text stopped being JSON.
struct ErrorOnly : nlohmann::json_sax<json>
{
  size_t position = 0;
  std::string message;
  std::string token; // the token read last, as the message quotes it
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return true; }
  bool key(string_t&) override { return true; }
  bool end_object() override { return true; }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }
  bool parse_error(std::size_t at, const std::string& last, const nlohmann::detail::exception& ex) override
  {
    position = at;
    token = last;
    message = ex.what();
    return false;
  }
};

// "PATH:LINE:COLUMN: " of a byte position (the parser counts from 1, the
// byte it stopped at included).
std::string placeOf(const std::string& path, const std::string& text, size_t position)
{
  size_t line = 1, column = 1;
  for (size_t i = 0; i + 1 < position && i < text.size(); ++i) {
    if (text[i] == '\n') ++line, column = 1;
    else ++column;
  }
  return path + ":" + std::to_string(line) + ":" + std::to_string(column) + ": ";
}

// What a message quotes of the file's own text: at most this many bytes,
// cut at a character's start, "..." after a cut. A bad value of a megabyte
// makes a line of a hundred bytes, not of a megabyte.
const size_t excerptBytes = 60;

std::string shortened(std::string text)
{
  if (text.size() <= excerptBytes) return text;
  size_t cut = excerptBytes;
  while (cut > 0 && ((unsigned char)text[cut] & 0xC0) == 0x80) --cut;
  text.resize(cut);
  return text + "...";
}

// A string of the file as a message quotes it: shortened, and a control
// character (a line feed in a rule's name) escaped as in JSON, so that the
// message stays one line.
std::string asQuoted(const std::string& text)
{
  std::string out;
  for (char c : shortened(text)) {
    if ((unsigned char)c < 0x20 || c == 0x7f) {
      char escape[8];
      snprintf(escape, sizeof escape, "\\u%04x", (unsigned)(unsigned char)c);
      out += escape;
    } else {
      out += c;
    }
  }
  return out;
}

// The start of a value as JSON. Not dump(), which recurses once per level
// (75,000 levels overflow the stack) and copies every byte: a walk with a
// stack of its own that stops once it has enough.
std::string excerptOf(const json& value)
{
  std::string out;
  struct Open
  {
    const json* container;
    json::const_iterator next;
  };
  std::vector<Open> open;
  const json* at = &value;
  for (;;) {
    if (at != NULL) {
      if (at->is_structured() && !at->empty()) {
        out += at->is_object() ? '{' : '[';
        open.push_back({ at, at->begin() });
      } else if (at->is_string()) {
        out += json(shortened(at->get<std::string>())).dump();
      } else {
        out += at->dump();
      }
    }
    if (out.size() > excerptBytes || open.empty()) break;
    Open& top = open.back();
    if (top.next == top.container->end()) {
      out += top.container->is_object() ? '}' : ']';
      open.pop_back();
      at = NULL;
      continue;
    }
    if (top.next != top.container->begin()) out += ',';
    if (top.container->is_object()) out += json(shortened(top.next.key())).dump() + ':';
    at = &*top.next;
    ++top.next;
  }
  return shortened(out);
}

const char* typeOf(const json& value)
{
  switch (value.type()) {
    case json::value_t::object: return "an object";
    case json::value_t::array: return "a list";
    case json::value_t::string: return "a string";
    case json::value_t::boolean: return "a boolean";
    case json::value_t::null: return "null";
    default: return "a number";
  }
}

bool readList(const json& document, const char* member, const std::string& path, std::vector<std::string>* out,
              std::string* error)
{
  auto found = document.find(member);
  if (found == document.end()) return true;
  if (!found->is_array()) {
    *error = path + ": \"" + member + "\" must be a list of strings";
    return false;
  }
  for (const json& item : *found) {
    if (!item.is_string()) {
      *error = path + ": \"" + member + "\" must be a list of strings, not hold " +
               (item.is_structured() ? std::string(typeOf(item)) + " (" + excerptOf(item) + ")" : item.dump());
      return false;
    }
    out->push_back(item.get<std::string>());
  }
  return true;
}

} // namespace

bool readConfigFile(const std::string& path, const std::string& text, SetAside* settings, std::string* error)
{
  // A member given twice would otherwise let the last one silently win.
  std::string twice;
  std::set<std::string> members;
  json::parser_callback_t noteMembers = [&](int depth, json::parse_event_t event, json& parsed) {
    if (depth == 1 && event == json::parse_event_t::key && !members.insert(parsed.get<std::string>()).second &&
        twice.empty())
      twice = parsed.get<std::string>();
    return true;
  };
  json document = json::parse(text, noteMembers, false);
  if (document.is_discarded()) {
    ErrorOnly events;
    json::sax_parse(text, &events);
    // "[json.exception.parse_error.101] parse error at line 1, column 2: ..."
    std::string message = events.message;
    size_t colon = message.find(": ");
    if (message.compare(0, 16, "[json.exception.") == 0 && colon != std::string::npos) message.erase(0, colon + 2);
    // The token read last can be a whole long string: its start will do.
    std::string quotedToken = "; last read: '" + events.token + "'";
    size_t token = message.find(quotedToken);
    if (token != std::string::npos)
      message.replace(token, quotedToken.size(), "; last read: '" + shortened(events.token) + "'");
    *error = placeOf(path, text, events.position) + "not JSON: " + message;
    return false;
  }
  if (!document.is_object()) {
    *error = path + ": the settings must be one JSON object, such as {\"ignore\": [\"unknown-key\"]}";
    return false;
  }
  for (auto member = document.begin(); member != document.end(); ++member) {
    if (member.key() != "ignore" && member.key() != "ignoreKeys") {
      *error = path + ": unknown member \"" + asQuoted(member.key()) +
               "\" (the members are \"ignore\" and \"ignoreKeys\")";
      return false;
    }
  }
  if (!twice.empty()) {
    *error = path + ": the member \"" + asQuoted(twice) + "\" is given twice (one list holds them all)";
    return false;
  }
  SetAside read;
  if (!readList(document, "ignore", path, &read.rules, error)) return false;
  if (!readList(document, "ignoreKeys", path, &read.keys, error)) return false;
  for (const std::string& rule : read.rules) {
    if (!knownRule(rule)) {
      *error = path + ": \"ignore\" names the rule \"" + asQuoted(rule) + "\", which does not exist (a --format sarif log lists every rule)";
      return false;
    }
  }
  for (const std::string& key : read.keys) {
    if (!validKeyPattern(key)) {
      *error = path + ": \"ignoreKeys\" holds \"" + asQuoted(key) + "\", which is no tag path (it starts with '/', as /ACPI/**/Foo)";
      return false;
    }
  }
  settings->add(read);
  return true;
}

bool loadConfigFile(const std::string& path, SetAside* settings, std::string* error)
{
  std::string text;
  switch (readWholeFile(path.c_str(), configFileLimit, &text, error)) {
    case ReadWholeResult::Read: return readConfigFile(path, text, settings, error);
    case ReadWholeResult::TooLarge:
      *error = path + ": larger than 1 MB (" + std::to_string(configFileLimit) + " bytes), too large for a settings file";
      return false;
    case ReadWholeResult::Failed: break;
  }
  return false;
}
