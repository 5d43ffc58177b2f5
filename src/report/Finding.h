// A finding: its text as ordalint prints it, the row it follows, the places
// and arguments the check recorded, and the hint and fix help adds to it.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <string_view>
#include <vector>

#include "XmlMessages.h"

enum class Severity : uint8_t { Error, Warning };

// A point of the checked text: its 1-based line and column (in bytes, as the
// messages count them) and its 0-based byte offset. Line 0: no point.
struct SourcePoint
{
  int32_t line = 0;
  int32_t column = 0;
  uint32_t offset = 0;
};

// The bytes [start.offset, end.offset) of the checked text, with the line and
// column at both ends; a point (start == end) where the read stopped.
struct SourceRange
{
  SourcePoint start;
  SourcePoint end;
  bool empty() const { return start.line == 0; }
};

// Markup errors are the reader's: they stop the read. Everything else is the
// schema's.
enum class FindingKind : uint8_t { Markup, Schema };

// An edit of the checked text: the bytes [begin, end) become text. Its line
// and column are the report's to tell (Report::pointAt).
struct Edit
{
  uint32_t begin = 0;
  uint32_t end = 0;
  std::string text;
};

// A sure fix is one the tools make without asking: ordalint-each --fix and
// --diff, the page's "Apply fix" and the server's quick fixes.
enum class Applicability : uint8_t { Unsure, Sure };

// What a finding's hint comes to as edits of the checked text, in the order
// of the text, none over a line feed. Whether it is sure is decided among all
// the fixes of a report (two that touch the same bytes are not).
struct Fix
{
  std::vector<Edit> edits;
  Applicability applicability = Applicability::Unsure;
};

// A report can hold millions of findings, so a finding is small: its text
// in one block of its own (taken over from the parser, not copied), its rule
// an index into the table of forms, its path a span of its text, and the
// parts that only hints fill in a block made when they are.
class Finding
{
public:
  Severity severity = Severity::Error;
  FindingKind kind = FindingKind::Schema;

private:
  // Here, in the padding after kind: a finding takes 40 bytes.
  uint16_t m_rule = noRule;

public:
  int32_t line = 0;   // the line the text names; 0 when it names none
  int32_t column = 0; // 0 when the text names no column

  Finding() = default;
  Finding(const Finding& other);
  Finding(Finding&& other) noexcept;
  Finding& operator=(const Finding& other);
  Finding& operator=(Finding&& other) noexcept;
  ~Finding();

  // Byte for byte as ordalint prints it after "Error: " / "Warning: ".
  std::string_view text() const { return std::string_view(m_text != NULL ? m_text : "", m_textLength); }
  void setText(std::string_view text);
  // Takes text (from malloc, text[length] NUL) as the finding's own.
  void adoptText(char* text, size_t length);
  // Takes a parser's message: its row, its text and its places.
  void adoptMessage(MessageId id, char* text, size_t length, bool hasPlaces);

  // The arguments the text was formatted from, each a span of text() with
  // its role, in the order of the format; none when the check recorded no
  // places (the text format's).
  struct Argument
  {
    MessageRole role;
    std::string_view text;
    long long number; // for a line, a column or a number
  };
  size_t argumentCount() const;
  Argument argument(size_t i) const;
  // The first argument of that role; an empty text when there is none.
  std::string_view argumentText(MessageRole role) const;
  // The byte offsets of the checked text the finding is about (see
  // Report::range); none without places.
  bool places(XmlMessagePlaces* out) const;
  // Moves the places of a finding that has them (one made by hand, in a test).
  bool setPlaces(const XmlMessagePlaces& places);

  // Stable id of the message form the text follows; "" for a text made
  // without a row (by hand).
  std::string_view rule() const;
  bool classified() const { return ruleBits() != noRule; }
  // The form's index in messageRules(); the last ("other") when unclassified.
  size_t ruleIndex() const;
  // The row of the text; MessageId::Other when unclassified.
  MessageId messageId() const { return (MessageId)ruleIndex(); }
  // The tag path the text names; empty when none.
  std::string_view path() const { return text().substr(m_pathBegin, m_pathLength); }
  // Where the message names the path's last key apart from its dictionary's
  // path (an unknown key), that key, whatever bytes it holds ('/' too), and
  // *dictionary that path; empty otherwise.
  std::string_view pathKey(std::string_view* dictionary = NULL) const;

  // What the finding probably means to write instead ("did you mean
  // 'BiosReleaseDate'?"); empty when nothing is sure enough. Only checks
  // asked for hints fill it.
  const std::string& hint() const;
  // The hint as edits of the checked text, when it is some; NULL otherwise.
  const Fix* fix() const { return m_suggestion != NULL && !m_suggestion->fix.edits.empty() ? &m_suggestion->fix : NULL; }
  bool hasSureFix() const { return fix() != NULL && fix()->applicability == Applicability::Sure; }
  void setHint(std::string hint);
  void setFix(Fix fix);
  void setApplicability(Applicability applicability);
  // The hint and fix of other, which gives them up.
  void takeSuggestion(Finding& other);
  // Lets the hint and fix go.
  void dropSuggestion();

private:
  static constexpr uint16_t noRule = 0x7FFF;
  // The high bit of m_rule: the text's block holds its places after the NUL.
  static constexpr uint16_t placesBit = 0x8000;
  uint16_t ruleBits() const { return m_rule & noRule; }
  const char* placesRecord() const { return (m_rule & placesBit) && m_text != NULL ? m_text + m_textLength + 1 : NULL; }
  void copyBlock(const Finding& other);

  struct Suggestion
  {
    std::string hint;
    Fix fix;
  };
  Suggestion& suggestion();

  uint32_t m_textLength = 0;
  uint32_t m_pathBegin = 0;
  uint32_t m_pathLength = 0;
  char* m_text = NULL;
  Suggestion* m_suggestion = NULL;
};

