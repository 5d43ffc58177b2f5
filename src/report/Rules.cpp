// The message forms as the reports list them: a view of the reader's table,
// a short description of each, its conversions named by their roles, and
// the explanations of the rules as texts.
#include <string.h>

#include "Report.h"
#include "RuleHelp.h"

namespace {

// Entry i stands for messageForms[i]. ruleDescription turns an entry's position back into its
// form, so the order must stay the same.
struct Rules
{
  MessageRule all[messageFormCount];
  Rules()
  {
    for (size_t i = 0; i < messageFormCount; ++i) {
      const MessageForm& form = messageForms[i];
      all[i] = { form.id, form.format, form.kind == MessageKind::Markup ? FindingKind::Markup : FindingKind::Schema,
                 form.severity == MessageSeverity::Error ? Severity::Error : Severity::Warning };
    }
  }
};

const Rules& rules()
{
  // Built on the first call and kept until the program ends, so pointers into it stay valid.
  static const Rules table;
  return table;
}

} // namespace

const MessageRule* messageRules(size_t* count)
{
  *count = messageFormCount;
  return rules().all;
}

std::string ruleDescription(const MessageRule& rule)
{
  // The index comes from the address: rule must be an element of the array messageRules returns,
  // as a copy would give a meaningless index.
  const MessageForm& form = messageForms[&rule - rules().all];
  // The finding's path is its last: a Path, with the Key after its '/'.
  int pathAt = -1;
  for (int i = 0; i < form.roleCount; ++i)
    if (form.roles[i] == MessageRole::Path) pathAt = i;
  bool lineSeen = false, columnSeen = false;
  std::string out;
  // Counts conversions, not printf arguments: "%.*s" takes two arguments but has one role.
  int k = 0;
  for (const char* f = form.format; *f != 0;) {
    if (*f != '%') {
      out += *f++;
      continue;
    }
    if (f[1] == '%') {
      out += '%';
      f += 2;
      continue;
    }
    // Steps over '%', then any '.', '*' and 'l', then one conversion letter, so "%.*s" and "%ld"
    // are each consumed whole. Digits or flags in a format would need handling here.
    ++f;
    while (*f == '.' || *f == '*' || *f == 'l') ++f;
    ++f;
    MessageRole role = form.roles[k];
    if (k == pathAt) {
      out += "PATH";
    } else if (k == pathAt + 1 && role == MessageRole::Key && pathAt >= 0 && out.size() >= 5 &&
               out.compare(out.size() - 5, 5, "PATH/") == 0) {
      // For "%s/%.*s" out ends in "PATH/" when the key comes up; dropping the '/' leaves "PATH"
      // for both conversions. The pathAt >= 0 test keeps a form without a path, where pathAt + 1
      // is 0, from matching its first conversion.
      out.pop_back(); // "%s/%.*s" is one path
    } else if (role == MessageRole::Line && !lineSeen) {
      // Only the first line and the first column get names of their own; later ones become N like
      // other numbers.
      out += "LINE";
      lineSeen = true;
    } else if (role == MessageRole::Column && !columnSeen) {
      out += "COLUMN";
      columnSeen = true;
    } else if (role == MessageRole::Number || role == MessageRole::Line || role == MessageRole::Column) {
      out += "N";
    } else if (role == MessageRole::Char) {
      out += "C";
    } else {
      out += "TEXT";
    }
    ++k;
  }
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

const char* ruleFixName(MessageFix fix)
{
  switch (fix) {
    case MessageFix::Never: return "never";
    case MessageFix::Sometimes: return "sometimes";
    case MessageFix::Always: return "always";
  }
  // Reached only by a value outside the enumerators.
  return "never";
}

namespace {

const char* severityName(const MessageHelp& help)
{
  return messageForm(help.id).severity == MessageSeverity::Error ? "error" : "warning";
}

// Where the examples stand, as their heading says it.
const char* exampleWhere(MessageExampleShape shape)
{
  switch (shape) {
    case MessageExampleShape::Entries: return "in the top-level dictionary";
    case MessageExampleShape::FileEnd: return "at the end of the file";
    case MessageExampleShape::WholeFile: return "the whole file";
  }
  return "";
}

std::string fixSentence(const MessageHelp& help)
{
  return help.fixText == NULL ? std::string("Not fixable with --fix.") : std::string("Fixable with --fix: ") + help.fixText;
}

// The words of text in lines of at most width columns (a longer word alone).
void wrap(const std::string& text, size_t width, std::string& out)
{
  // Width 0 leaves the text as it is, runs of spaces included, and only ends the line.
  if (width == 0) {
    out += text;
    out += '\n';
    return;
  }
  size_t column = 0;
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find(' ', at);
    if (end == std::string::npos) end = text.size();
    size_t length = end - at;
    if (length > 0) {
      // The 1 is the space before the word. At width 10, a word of 5 after 4 columns fits (4 + 1 +
      // 5 = 10), and a further word of 2 starts a new line. Columns are bytes.
      if (column > 0 && column + 1 + length > width) {
        out += '\n';
        column = 0;
      }
      if (column > 0) {
        out += ' ';
        ++column;
      }
      out.append(text, at, length);
      column += length;
    }
    // After the last word this is one past the size, which ends the loop; an empty stretch between
    // two spaces adds nothing, so runs of spaces collapse.
    at = end + 1;
  }
  out += '\n';
}

void indented(const char* example, std::string& out)
{
  for (const char* line = example; *line != 0;) {
    const char* end = strchr(line, '\n');
    if (end == NULL) end = line + strlen(line);
    // Empty lines get no indent, which avoids trailing spaces.
    if (end > line) out += "    ";
    out.append(line, end);
    out += '\n';
    // Without a final '\n', end is at the NUL and must not be stepped over; the line has still
    // been given its '\n'.
    line = *end == '\n' ? end + 1 : end;
  }
}

// A text as Markdown shows it as it is: its marks escaped.
std::string markdownText(const std::string& text)
{
  std::string out;
  size_t from = 0;
  // The backslash is in the set too, so one already in the text is doubled instead of escaping
  // what follows it: "a_b" becomes "a\_b".
  for (size_t at; (at = text.find_first_of("\\`*_[]<>&#", from)) != std::string::npos; from = at + 1) {
    out.append(text, from, at - from);
    out += '\\';
    out += text[at];
  }
  out.append(text, from, std::string::npos);
  return out;
}

void fenced(const char* example, std::string& out)
{
  out += "```xml\n";
  out += example;
  // The closing fence needs a line of its own. Testing for an empty example first keeps the index
  // from falling before its start.
  if (*example != 0 && example[strlen(example) - 1] != '\n') out += '\n';
  out += "```\n";
}

} // namespace

std::string ruleHelpText(const MessageHelp& help, size_t width)
{
  std::string out = std::string(help.rule()) + ": " + help.name + " (" + severityName(help) + ")\n\n";
  wrap(help.text, width, out);
  // A rule without examples has wrong NULL. When wrong is set, right must be too, since indented
  // and fenced read it untested.
  if (help.wrong != NULL) {
    out += std::string("\nWrong, ") + exampleWhere(help.shape) + ":\n";
    indented(help.wrong, out);
    out += std::string("\nRight:\n");
    indented(help.right, out);
  }
  out += '\n';
  wrap(fixSentence(help), width, out);
  return out;
}

std::string ruleHelpMarkdown(const MessageHelp& help)
{
  std::string out = std::string("**") + markdownText(help.rule()) + "**: " + markdownText(help.name) + " (" +
                    severityName(help) + ")\n\n" + markdownText(help.text) + "\n";
  if (help.wrong != NULL) {
    out += std::string("\nWrong, ") + exampleWhere(help.shape) + ":\n\n";
    // The examples go in unescaped, because inside a code fence added backslashes would show.
    fenced(help.wrong, out);
    out += "\nRight:\n\n";
    fenced(help.right, out);
  }
  out += "\n" + markdownText(fixSentence(help)) + "\n";
  return out;
}
