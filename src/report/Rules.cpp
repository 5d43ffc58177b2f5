// The message forms as the reports list them: a view of the reader's table,
// and a short description of each, its conversions named by their roles.
#include <string.h>

#include "Report.h"

namespace {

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
  const MessageForm& form = messageForms[&rule - rules().all];
  // The finding's path is its last: a Path, with the Key after its '/'.
  int pathAt = -1;
  for (int i = 0; i < form.roleCount; ++i)
    if (form.roles[i] == MessageRole::Path) pathAt = i;
  bool lineSeen = false, columnSeen = false;
  std::string out;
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
    ++f;
    while (*f == '.' || *f == '*' || *f == 'l') ++f;
    ++f;
    MessageRole role = form.roles[k];
    if (k == pathAt) {
      out += "PATH";
    } else if (k == pathAt + 1 && role == MessageRole::Key && pathAt >= 0 && out.size() >= 5 &&
               out.compare(out.size() - 5, 5, "PATH/") == 0) {
      out.pop_back(); // "%s/%.*s" is one path
    } else if (role == MessageRole::Line && !lineSeen) {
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
