// Every message the program can print yields its line, and its column and tag
// path where it names them. The forms are read from the sources themselves:
// each add*(..., S8Printf("...", args)) call, with the arguments telling which
// conversion is the path (tagPath), the line and the column. A message added
// in a new form, with no rule for it, fails here.
#include <ctype.h>
#include <dirent.h>
#include <stdint.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Report.h"

namespace {

struct Call
{
  std::string where;    // file:line
  std::string function; // addWarning, addError or addXmlError
  std::string format;   // the literal, unescaped
  std::vector<std::string> args;
};

std::string readWhole(const std::string& path)
{
  std::string text;
  FILE* f = fopen(path.c_str(), "rb");
  if (f == NULL) return text;
  char chunk[65536];
  size_t n;
  while ((n = fread(chunk, 1, sizeof chunk, f)) > 0) text.append(chunk, n);
  fclose(f);
  return text;
}

void listSources(const std::string& dir, std::vector<std::string>* files)
{
  DIR* d = opendir(dir.c_str());
  if (d == NULL) return;
  while (struct dirent* e = readdir(d)) {
    std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    std::string path = dir + "/" + name;
    if (e->d_type == DT_DIR) listSources(path, files);
    else if (name.size() > 4 && (name.compare(name.size() - 4, 4, ".cpp") == 0 || name.compare(name.size() - 2, 2, ".h") == 0))
      files->push_back(path);
  }
  closedir(d);
}

size_t skipSpace(const std::string& s, size_t i)
{
  while (i < s.size() && isspace((unsigned char)s[i])) ++i;
  return i;
}

// Adjacent string literals from s[i], unescaped; i moves past them.
bool readLiterals(const std::string& s, size_t* i, std::string* out)
{
  bool any = false;
  for (*i = skipSpace(s, *i); *i < s.size() && s[*i] == '"'; *i = skipSpace(s, *i)) {
    any = true;
    for (++*i; *i < s.size() && s[*i] != '"'; ++*i) {
      char c = s[*i];
      if (c == '\\') {
        c = s[++*i];
        if (c == 'n') c = '\n';
      }
      *out += c;
    }
    ++*i;
  }
  return any;
}

std::vector<Call> messageCalls()
{
  std::vector<std::string> files;
  listSources(ORDALINT_SOURCE_DIR, &files);
  std::vector<Call> calls;
  for (const std::string& file : files) {
    std::string s = readWhole(file);
    for (const char* function : { "addWarning(", "addError(", "addXmlError(" }) {
      for (size_t at = s.find(function); at != std::string::npos; at = s.find(function, at + 1)) {
        if (at > 0 && (isalnum((unsigned char)s[at - 1]) || s[at - 1] == ':')) continue; // a definition
        size_t comma = s.find(',', at);
        size_t printf = skipSpace(s, comma + 1);
        if (comma == std::string::npos || s.compare(printf, 9, "S8Printf(") != 0) continue;
        Call call;
        call.where = file.substr(strlen(ORDALINT_SOURCE_DIR) + 1) + ":" +
                     std::to_string(1 + std::count(s.begin(), s.begin() + (long)at, '\n'));
        call.function.assign(function, strlen(function) - 1);
        size_t i = printf + 9;
        if (!readLiterals(s, &i, &call.format)) continue;
        int depth = 0;
        std::string arg;
        for (i = skipSpace(s, i); i < s.size(); ++i) {
          char c = s[i];
          if (c == '(') ++depth;
          if (c == ')' && depth-- == 0) break;
          if (c == ',' && depth == 0) {
            if (!arg.empty()) call.args.push_back(arg);
            arg.clear();
          } else if (!isspace((unsigned char)c)) {
            arg += c;
          }
        }
        if (!arg.empty()) call.args.push_back(arg);
        calls.push_back(call);
      }
    }
  }
  return calls;
}

// A sample text for the call: every conversion filled in, the path with the
// quotes, colons, digits and brackets a key may hold.
struct Sample
{
  std::string text, path;
  int32_t line = 0, column = 0;
};

Sample sampleOf(const Call& call, bool* ok)
{
  static const char path[] = "/ACPI/Odd'Key:77'/DSDT/Patches[0]/Find";
  Sample sample;
  size_t arg = 0;
  *ok = true;
  const std::string& f = call.format;
  for (size_t i = 0; i < f.size(); ++i) {
    if (f[i] != '%') {
      sample.text += f[i];
      continue;
    }
    std::string spec;
    while (++i < f.size() && strchr(".*lz", f[i]) != NULL) spec += f[i];
    char conversion = f[i];
    if (spec == ".*") ++arg; // the length comes first
    const std::string& a = arg < call.args.size() ? call.args[arg] : "";
    ++arg;
    if (conversion == 's' && a.find("tagPath") != std::string::npos) {
      sample.text += path;
      sample.path = path;
    } else if (conversion == 's' && spec == ".*" && a.find("key") != std::string::npos) {
      sample.text += "Key:9"; // the key after the path of an unknown key
      sample.path += "/Key:9";
    } else if (conversion == 's') {
      sample.text += "wo'rd:5";
    } else if (conversion == 'c') {
      sample.text += '\'';
    } else if (conversion == 'd' && a.find("col") != std::string::npos) {
      sample.text += "56";
      sample.column = 56;
    } else if (conversion == 'd' && a.find("line") != std::string::npos) {
      sample.text += "1234";
      sample.line = 1234;
    } else if (conversion == 'd') {
      sample.text += "7";
    } else if (conversion == 'u') {
      sample.text += "18446744073709551615";
    } else {
      *ok = false;
    }
  }
  return sample;
}

const MessageRule* ruleFor(const std::string& format)
{
  size_t count;
  const MessageRule* rules = messageRules(&count);
  for (size_t i = 0; i < count; ++i)
    if (format == rules[i].format) return &rules[i];
  return NULL;
}

TEST(ReportTable, EveryMessageFormYieldsItsPlace)
{
  std::vector<Call> calls = messageCalls();
  // The scan itself must have found the program's messages (59 calls when this was
  // written: a floor well under it catches a scan that finds next to none).
  ASSERT_GE(calls.size(), 50u);
  for (const Call& call : calls) {
    const MessageRule* rule = ruleFor(call.format);
    ASSERT_TRUE(rule != NULL) << call.where << ": no rule in src/report for the message form \"" << call.format << "\"";
    EXPECT_EQ(rule->kind == FindingKind::Markup, call.function == "addXmlError") << call.where;
    EXPECT_EQ(rule->severity == Severity::Warning, call.function == "addWarning") << call.where;

    bool ok;
    Sample sample = sampleOf(call, &ok);
    ASSERT_TRUE(ok) << call.where << ": a conversion the table test does not know";
    EXPECT_GT(sample.line, 0) << call.where << ": the message names no line";
    Finding finding;
    finding.severity = Severity::Error;
    finding.kind = FindingKind::Schema;
    finding.setText(sample.text);
    classifyFinding(&finding);
    EXPECT_EQ(finding.rule(), rule->id) << call.where << ": " << sample.text;
    EXPECT_EQ(finding.kind, rule->kind) << call.where;
    EXPECT_EQ(finding.line, sample.line) << call.where << ": " << sample.text;
    EXPECT_EQ(finding.column, sample.column) << call.where << ": " << sample.text;
    EXPECT_EQ(finding.path(), sample.path) << call.where << ": " << sample.text;
  }
}

TEST(ReportTable, RulesAreUniqueAndUsed)
{
  std::vector<Call> calls = messageCalls();
  size_t count;
  const MessageRule* rules = messageRules(&count);
  for (size_t i = 0; i < count; ++i) {
    for (size_t j = 0; j < i; ++j) {
      EXPECT_STRNE(rules[i].id, rules[j].id);
      EXPECT_STRNE(rules[i].format, rules[j].format);
    }
    bool used = strcmp(rules[i].id, "other") == 0;
    for (const Call& call : calls) used = used || call.format == rules[i].format;
    EXPECT_TRUE(used) << "rule " << rules[i].id << " matches no message of the program";
    std::string description = ruleDescription(rules[i]);
    EXPECT_EQ(description.find('%'), std::string::npos) << description;
  }
}

TEST(ReportTable, TextsOfNoFormAndOddPlaces)
{
  struct Case
  {
    const char* text;
    const char* rule;
    int32_t line, column;
    const char* path;
  };
  const Case cases[] = {
    { "a message with no place in it", "other", 0, 0, "" },
    { "Unknown key '/A\n:1'B/C:3'. Skipped.", "unknown-key", 3, 0, "/A\n:1'B/C" },
    { "Unknown key '/x:12'. Skipped.", "unknown-key", 12, 0, "/x" },
    { "Language '/x:1' is unknown at line 26. Ignored.", "unknown-language", 26, 0, "" },
    { "Unexpected char ':' at line 3 col 4 while looking for closing char '>'\n", "expecting-tag-end", 3, 4, "" },
    // The generic form must not take the texts of the forms that spell out what they expect.
    { "Expecting an integer or \"Min\" or \"Max\" for tag '/GUI/Scale:9'.", "integer-min-or-max", 9, 0, "/GUI/Scale" },
    { "Expecting <string> for tag '/K:2'", "expecting-type", 2, 0, "/K" },
    { "Tag '/A:1' was already defined with the new name 'B'. Previous value ignored.", "defined-under-new-name", 1, 0, "/A" },
    { "Expecting an integer between -5 and 18446744073709551615 for tag '/I:8'.", "integer-range", 8, 0, "/I" },
    { "Unexpected end of file at line 1 col 1\n", "end-of-file", 1, 1, "" },
    // A line too large for 32 bits is capped, never wrapped.
    { "Expecting tag 'x' at line 99999999999.", "expecting-tag", INT32_MAX, 0, "" },
  };
  for (const Case& c : cases) {
    Finding finding;
    finding.severity = Severity::Warning;
    finding.kind = FindingKind::Schema;
    finding.setText(c.text);
    classifyFinding(&finding);
    EXPECT_EQ(finding.rule(), c.rule) << c.text;
    EXPECT_EQ(finding.line, c.line) << c.text;
    EXPECT_EQ(finding.column, c.column) << c.text;
    EXPECT_EQ(finding.path(), c.path) << c.text;
  }
}

} // namespace
