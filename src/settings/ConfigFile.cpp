// .ordalint.json read with nlohmann's JSON parser: the document as values,
// and, for text that is not JSON, the parser's events for where it failed.
#include "ConfigFile.h"

#include <nlohmann/json.hpp>

const char configFileName[] = ".ordalint.json";

namespace {

using json = nlohmann::json;

// Only the error of a parse: the place where the text stopped being JSON.
struct ErrorOnly : nlohmann::json_sax<json>
{
  size_t position = 0;
  std::string message;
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
  bool parse_error(std::size_t at, const std::string&, const nlohmann::detail::exception& ex) override
  {
    position = at;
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
      *error = path + ": \"" + member + "\" must be a list of strings, not hold " + item.dump();
      return false;
    }
    out->push_back(item.get<std::string>());
  }
  return true;
}

} // namespace

bool readConfigFile(const std::string& path, const std::string& text, SetAside* settings, std::string* error)
{
  json document = json::parse(text, nullptr, false);
  if (document.is_discarded()) {
    ErrorOnly events;
    json::sax_parse(text, &events);
    // "[json.exception.parse_error.101] parse error at line 1, column 2: ..."
    std::string message = events.message;
    size_t colon = message.find(": ");
    if (message.compare(0, 16, "[json.exception.") == 0 && colon != std::string::npos) message.erase(0, colon + 2);
    *error = placeOf(path, text, events.position) + "not JSON: " + message;
    return false;
  }
  if (!document.is_object()) {
    *error = path + ": the settings must be one JSON object, such as {\"ignore\": [\"unknown-key\"]}";
    return false;
  }
  for (auto member = document.begin(); member != document.end(); ++member) {
    if (member.key() != "ignore" && member.key() != "ignoreKeys") {
      *error = path + ": unknown member \"" + member.key() + "\" (the members are \"ignore\" and \"ignoreKeys\")";
      return false;
    }
  }
  SetAside read;
  if (!readList(document, "ignore", path, &read.rules, error)) return false;
  if (!readList(document, "ignoreKeys", path, &read.keys, error)) return false;
  for (const std::string& rule : read.rules) {
    if (!knownRule(rule)) {
      *error = path + ": \"ignore\" names the rule \"" + rule + "\", which does not exist (a --format sarif log lists every rule)";
      return false;
    }
  }
  for (const std::string& key : read.keys) {
    if (!validKeyPattern(key)) {
      *error = path + ": \"ignoreKeys\" holds \"" + key + "\", which is no tag path (it starts with '/', as /ACPI/**/Foo)";
      return false;
    }
  }
  settings->add(read);
  return true;
}
