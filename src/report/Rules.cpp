// The message forms of the program, and the reading of a message's line,
// column and tag path from its text. The texts are matched against the forms
// from their end: the conversions that name places (":%d'", "line %d",
// "col %d") sit at fixed distances from it, while a tag path can hold any
// byte, quotes and colons included.
#include <string.h>

#include <algorithm>

#include "Report.h"

#define MARKUP(id, format) { id, format, FindingKind::Markup, Severity::Error }
#define ERROR(id, format) { id, format, FindingKind::Schema, Severity::Error }
#define WARNING(id, format) { id, format, FindingKind::Schema, Severity::Warning }

static const MessageRule rules[] = {
  // The reader's markup errors: each stops the read.
  MARKUP("expected-opening-tag", "Expected an opening tag at line %d col %d\n"),
  MARKUP("expected-closing-tag", "Expected closing tag '%.*s' at line %d col %d\n"),
  MARKUP("expecting-element", "Expecting a <%s> at line %d col %d\n"),
  MARKUP("expecting-closing-tag", "Expecting closing tag '%s' at line %d."),
  MARKUP("expecting-opening-tag", "Expecting opening tag '%s' at line %d."),
  MARKUP("expecting-tag", "Expecting tag '%s' at line %d."),
  MARKUP("text-and-tag", "Tag '%.*s' cannot contains text AND tag at line %d col %d\n"),
  MARKUP("text-after-tag", "Unexpected char '%c' at line %d col %d after the end of tag '%.*s'. The containing tag cannot have text abd tab\n"),
  MARKUP("expecting-tag-start", "Unexpected char '%c' at line %d col %d while looking for a tag that must start with '<'\n"),
  MARKUP("expecting-tag-end", "Unexpected char '%c' at line %d col %d while looking for closing char '>'\n"),
  MARKUP("unexpected-closing-tag", "Unexpected closing tag '%.*s' at line %d col %d. Was expecting <key>.\n"),
  MARKUP("end-of-file-in-tag", "Unexpected end of file at line %d col %d while looking for closing char '>'\n"),
  MARKUP("end-of-file", "Unexpected end of file at line %d col %d\n"),
  MARKUP("unexpected-tag", "Unexpected tag '%.*s' at line %d col %d. Was expecting <%s>.\n"),
  MARKUP("slash-after-self-closing", "unexpected '/' at line %d col %d. Tag like </true/> are illegal.\n"),
  MARKUP("expecting-boolean", "Expecting boolean value at line %d."),
  MARKUP("expecting-key", "Expecting a <key> tag in '%s' at line %d."),
  MARKUP("expecting-string", "Expecting a <string> tag following key '%s' at line %d."),
  // Values of the wrong type or out of range.
  ERROR("expecting-type", "Expecting %s for tag '%s:%d'"),
  ERROR("expecting-bool", "Expecting <true/> <false/> or <string> tag containing true, false, yes or no tag '%s:%d'"),
  ERROR("expecting-data", "Expecting a <data> tag following key '%s' at line %d."),
  ERROR("expecting-integer-element", "Expecting a <integer> tag following key '%s' for tag '%s:%d'."),
  ERROR("integer-range", "Expecting an integer between %lld and %llu for tag '%s:%d'."),
  ERROR("integer-start", "Expecting an integer starting with a decimal digit, a minus sign or '0x' for tag '%s:%d'."),
  ERROR("integer-no-digit", "Expecting at least one digit for integer for tag '%s:%d'."),
  ERROR("integer-decimal-digits", "Expecting decimal digits for tag '%s:%d'."),
  ERROR("integer-hex-digits", "Expecting hex digits for tag '%s:%d'."),
  ERROR("true-with-text", "Tag 'true' cannot contains text at line %d."),
  ERROR("false-with-text", "Tag 'false' cannot contains text at line %d."),
  ERROR("embedded-theme-type", "EmbeddedThemeType must \"Dark\" \"Light\" or \"Daytime\" at line %d."),
  ERROR("unknown-language", "Language '%s' is unknown at line %d. Ignored."),
  ERROR("subentries-too-deep", "SubEntries nested deeper than 32 levels in '%s:%d'. Skipped."),
  WARNING("integer-minus-zero", "Integer is -0. It's mathematically correct but looks like a mistake for tag '%s:%d'. Corrected to 0."),
  WARNING("custom-logo-value", "Expect a boolean or \"Apple\", \"Alternate\", \"Theme\" or an image pathname for tag '%s:%d'."),
  WARNING("boolean-or-always", "Expecting a boolean or \"Always\" for tag '%s:%d'."),
  WARNING("integer-detect-or-no", "Expecting an integer or \"Detect\" or \"No\" for tag '%s:%d'"),
  WARNING("integer-min-or-max", "Expecting an integer or \"Min\" or \"Max\" for tag '%s:%d'."),
  WARNING("inject-kexts-value", "InjectKexts must be a boolean or \"Detect\" in dict '%s:%d'"),
  WARNING("memory-type", "Type must be \"DDR\", \"DDR2\", \"DDR3\" or \"DDR4\" in dict '%s:%d'"),
  WARNING("slot-device-type", "Type must be \"ATI\", \"NVidia\", \"IntelGFX\", \"LAN\", \"WIFI\", \"Firewire\", \"HDMI\", \"USB\" or \"NVME\" in dict '%s:%d'"),
  // Keys.
  WARNING("unknown-key", "Unknown key '%s/%.*s:%d'. Skipped."),
  WARNING("already-defined", "Tag '%s:%d' is already defined. Previous value ignored."),
  WARNING("key-previously-defined", "Tag '%s:%d' is previously defined. Previous value ignored."),
  WARNING("defined-under-new-name", "Tag '%s:%d' was already defined with the new name '%s'. Previous value ignored."),
  WARNING("defined-under-old-name", "Tag '%s:%d' was already defined with the old name '%s'. Previous value ignored."),
  WARNING("was-already-defined", "Tag '%s:%d' was already defined. Previous value ignored."),
  // Rules that tie the keys of one dictionary together.
  WARNING("ati-data-without-controller", "ATIConnectorsData is ignored because ATIConnectorsController is not defined in dict '%s:%d'."),
  WARNING("ati-patch-without-controller", "ATIConnectorsPatch is ignored because ATIConnectorsController is not defined in dict '%s:%d'."),
  WARNING("ati-patch-empty", "ATIConnectorsPatch length is ignored length==0 in dict '%s:%d'."),
  WARNING("custom-without-inject", "Custom has to be defined if Inject is defined in dict '%s:%d'."),
  WARNING("custom-inject-false", "Custom is defined and will be ignored because Inject is false in dict '%s:%d'."),
  WARNING("custom-inject-undefined", "Custom is defined and will be ignored because Inject isn't defined '%s:%d'."),
  WARNING("custom-length", "Custom length must be modulo 128 in dict '%s:%d'."),
  WARNING("enabled-without-address", "Enabled is ignored because Address is not defined or 0 in dict '%s:%d'"),
  WARNING("find-or-replace", "One of Find or Replace has to be defined in dict '%s:%d'."),
  // Not a form of this program: whatever matches none of the above.
  { "other", "%s", FindingKind::Schema, Severity::Error },
};

const MessageRule* messageRules(size_t* count)
{
  *count = sizeof rules / sizeof rules[0];
  return rules;
}

namespace {

enum class TokenKind : uint8_t { Literal, Text, Number, Byte };

struct Token
{
  TokenKind kind;
  std::string literal; // for a literal
};

// One form, split at its conversions, with the roles of the conversions.
struct Form
{
  const MessageRule* rule;
  std::vector<Token> tokens;
  size_t literalBytes = 0;
  int lineToken = -1;
  int columnToken = -1;
  int pathFirst = -1; // tokens [pathFirst, pathLast] make the tag path
  int pathLast = -1;
};

bool endsWith(const std::string& s, const char* tail)
{
  size_t n = strlen(tail);
  return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

Form compile(const MessageRule& rule)
{
  Form form;
  form.rule = &rule;
  const char* f = rule.format;
  std::string literal;
  auto flush = [&]() {
    if (!literal.empty()) form.tokens.push_back({ TokenKind::Literal, literal });
    form.literalBytes += literal.size();
    literal.clear();
  };
  while (*f) {
    if (*f != '%') { literal += *f++; continue; }
    ++f;
    if (*f == '%') { literal += *f++; continue; }
    while (*f == '.' || *f == '*' || *f == 'l' || *f == 'z') ++f;
    char conversion = *f ? *f++ : 's';
    flush();
    TokenKind kind = conversion == 's' ? TokenKind::Text : conversion == 'c' ? TokenKind::Byte : TokenKind::Number;
    form.tokens.push_back({ kind, std::string() });
  }
  flush();

  // The roles, from the literal text around each conversion.
  const std::vector<Token>& t = form.tokens;
  for (int i = 0; i < (int)t.size(); ++i) {
    if (t[i].kind == TokenKind::Literal || i == 0 || t[i - 1].kind != TokenKind::Literal) continue;
    const std::string& before = t[i - 1].literal;
    bool quoteAfter = i + 1 < (int)t.size() && t[i + 1].kind == TokenKind::Literal && t[i + 1].literal[0] == '\'';
    if (t[i].kind == TokenKind::Number) {
      if (endsWith(before, "at line ") && form.lineToken < 0) form.lineToken = i;
      else if (endsWith(before, " col ") && form.columnToken < 0) form.columnToken = i;
      else if (before == ":" && quoteAfter && form.lineToken < 0) {
        // 'PATH:LINE': the path runs back to the quote that opens it.
        form.lineToken = i;
        int first = i - 2;
        while (first - 2 >= 0 && t[first - 1].literal.find('\'') == std::string::npos) first -= 2;
        form.pathFirst = first;
        form.pathLast = i - 2;
      }
    } else if (t[i].kind == TokenKind::Text && (endsWith(before, " in '") || endsWith(before, " key '")) && quoteAfter &&
               form.pathFirst < 0) {
      // "in 'PATH'" and "following key 'PATH'" name the tag by its path alone.
      form.pathFirst = form.pathLast = i;
    }
  }
  return form;
}

// The most specific forms first, so that "Expecting %s for tag" does not take
// the texts of the forms that spell out what they expect; and, since every
// form but the last opens with a literal, they are listed by that first byte,
// so that a text is matched against the few forms it can be.
struct Forms
{
  std::vector<Form> all;
  std::vector<const Form*> byFirstByte[256];
};

const Forms& forms()
{
  static const Forms compiled = [] {
    Forms f;
    for (const MessageRule& rule : rules) f.all.push_back(compile(rule));
    std::stable_sort(f.all.begin(), f.all.end(),
                     [](const Form& a, const Form& b) { return a.literalBytes > b.literalBytes; });
    for (const Form& form : f.all) {
      bool opensWithLiteral = !form.tokens.empty() && form.tokens[0].kind == TokenKind::Literal;
      for (int c = 0; c < 256; ++c) {
        if (!opensWithLiteral || (unsigned char)form.tokens[0].literal[0] == c) f.byFirstByte[c].push_back(&form);
      }
    }
    return f;
  }();
  return compiled;
}

struct Span
{
  size_t begin, end;
};

// Matches tokens [0, last] against text[0, end), from the right. A conversion
// of text takes the shortest tail that lets the rest match, except the first
// one, which takes all that the form's opening literal leaves: so a tag path,
// always the first text of its form, may hold anything.
bool matchFrom(const Form& form, int last, const char* text, size_t end, Span* spans)
{
  for (int i = last; i >= 0; --i) {
    const Token& token = form.tokens[(size_t)i];
    switch (token.kind) {
      case TokenKind::Literal: {
        size_t n = token.literal.size();
        if (n > end || memcmp(text + end - n, token.literal.data(), n) != 0) return false;
        end -= n;
        if (i == 0 && end != 0) return false;
        break;
      }
      case TokenKind::Number: {
        size_t begin = end;
        while (begin > 0 && text[begin - 1] >= '0' && text[begin - 1] <= '9') --begin;
        if (begin == end) return false;
        if (begin > 0 && text[begin - 1] == '-') --begin;
        spans[i] = { begin, end };
        end = begin;
        break;
      }
      case TokenKind::Byte:
        if (end == 0) return false;
        spans[i] = { end - 1, end };
        end -= 1;
        break;
      case TokenKind::Text: {
        if (i == 0) {
          spans[i] = { 0, end };
          return true;
        }
        const std::string& before = form.tokens[(size_t)i - 1].literal;
        if (i == 1 && form.tokens[0].kind == TokenKind::Literal) {
          if (end < before.size() || memcmp(text, before.data(), before.size()) != 0) return false;
          spans[i] = { before.size(), end };
          return true;
        }
        // Any conversion before this one is fixed by the program, not by the
        // file, so the nearest place where the literal before it ends is tried first.
        for (size_t begin = end + 1; begin-- > before.size();) {
          if (memcmp(text + begin - before.size(), before.data(), before.size()) != 0) continue;
          spans[i] = { begin, end };
          if (matchFrom(form, i - 1, text, begin, spans)) return true;
        }
        return false;
      }
    }
  }
  return end == 0;
}

int32_t number(const char* text, const Span& span)
{
  int64_t value = 0;
  for (size_t i = span.begin; i < span.end; ++i) {
    if (text[i] < '0' || text[i] > '9') continue;
    value = value * 10 + (text[i] - '0');
    if (value > INT32_MAX) return INT32_MAX;
  }
  return (int32_t)value;
}

} // namespace

void classifyFinding(Finding* finding)
{
  const std::string_view whole = finding->text();
  const char* text = whole.data();
  size_t size = whole.size();
  Span spans[16];
  for (const Form* candidate : forms().byFirstByte[size > 0 ? (unsigned char)text[0] : 0]) {
    const Form& form = *candidate;
    if (form.tokens.size() > 16) continue;
    const std::string& opening = form.tokens[0].literal; // empty for a conversion
    if (opening.size() > size || memcmp(text, opening.data(), opening.size()) != 0) continue;
    if (!matchFrom(form, (int)form.tokens.size() - 1, text, size, spans)) continue;
    finding->m_rule = (uint16_t)(form.rule - rules);
    finding->kind = form.rule->kind;
    finding->line = form.lineToken >= 0 ? number(text, spans[form.lineToken]) : 0;
    finding->column = form.columnToken >= 0 ? number(text, spans[form.columnToken]) : 0;
    if (form.pathFirst >= 0) {
      size_t begin = spans[form.pathFirst].begin;
      finding->m_pathBegin = (uint32_t)begin;
      finding->m_pathLength = (uint32_t)(spans[form.pathLast].end - begin);
    } else {
      finding->m_pathBegin = finding->m_pathLength = 0;
    }
    return;
  }
}

std::string ruleDescription(const MessageRule& rule)
{
  const Form form = compile(rule);
  std::string out;
  for (int i = 0; i < (int)form.tokens.size(); ++i) {
    const Token& token = form.tokens[(size_t)i];
    if (token.kind == TokenKind::Literal) {
      out += token.literal;
    } else if (i == form.lineToken) {
      out += "LINE";
    } else if (i == form.columnToken) {
      out += "COLUMN";
    } else if (i >= form.pathFirst && i <= form.pathLast) {
      if (i == form.pathFirst) out += "PATH";
      else out.resize(out.size() - form.tokens[(size_t)i - 1].literal.size()); // "%s/%.*s" is one path
    } else {
      out += token.kind == TokenKind::Number ? "N" : token.kind == TokenKind::Byte ? "C" : "TEXT";
    }
  }
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}
