// A finding: the row it follows and the arguments and places the check
// recorded, its text as ordalint prints it made from them, and the hint and
// fix help adds to it.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <atomic>
#include <string>
#include <string_view>
#include <vector>

#include "XmlMessageList.h"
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

// The messages of one check, shared by its report, the report's copies and
// every finding made of them: they never change once the check is made.
struct FindingSource
{
  XmlParserMessageList messages;
  std::atomic<uint32_t> holders{ 1 };
  // One more holder, and one fewer: the last lets the source go.
  void hold(uint32_t count = 1) { holders.fetch_add(count, std::memory_order_relaxed); }
  void release()
  {
    if (holders.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
  }
};

// A report can hold millions of findings, so a finding is small: its
// message (its row and typed arguments, its places) is a record of the
// check's, its text made from them when asked for; the parts that only hints
// fill in are a block made when they are.
class Finding
{
public:
  Severity severity = Severity::Error;
  FindingKind kind = FindingKind::Schema;

private:
  // Here, in the padding after kind.
  uint16_t m_rule = noRule;

public:
  int32_t line = 0;   // the line the text names; 0 when it names none
  int32_t column = 0; // 0 when the text names no column

  Finding() = default;
  // Message index of source, which the finding holds (one hold counted by
  // the caller).
  Finding(FindingSource* source, size_t index);
  Finding(const Finding& other);
  Finding(Finding&& other) noexcept;
  Finding& operator=(const Finding& other);
  Finding& operator=(Finding&& other) noexcept;
  ~Finding();

  // Byte for byte as ordalint prints it after "Error: " / "Warning: ", made
  // from the row and the arguments at each call.
  std::string text() const;
  void appendText(std::string& out) const;
  void appendText(TextSink& sink) const;
  // A text made by hand, of no row (rule() is "").
  void setText(std::string_view text);

  // The arguments the text is formatted from, in the order of the format,
  // with their roles: a string's bytes, a number's value (and no text). None
  // for a text cut short by a NUL byte.
  struct Argument
  {
    MessageRole role;
    std::string_view text;
    long long number; // for a line, a column, a number or a character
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
  bool classified() const { return m_rule != noRule; }
  // The form's index in messageRules(); the last ("other") when unclassified.
  size_t ruleIndex() const;
  // The row of the text; MessageId::Other when unclassified.
  MessageId messageId() const { return (MessageId)ruleIndex(); }
  // The tag path the text names; empty when none.
  std::string_view path() const;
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
  static constexpr uint16_t noRule = 0xFFFF;
  // A message of its own, copied from the shared one, for a finding changed alone.
  void detach();

  struct Suggestion
  {
    std::string hint;
    Fix fix;
  };
  Suggestion& suggestion();

  uint32_t m_index = 0;
  // The path: a string of the source's (offset, length); none when empty.
  uint32_t m_path = XmlMessageRecord::nullString;
  uint32_t m_pathLength = 0;
  FindingSource* m_source = NULL;
  Suggestion* m_suggestion = NULL;
};
