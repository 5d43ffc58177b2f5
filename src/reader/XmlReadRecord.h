// What a read keeps beside its messages when a caller asks for it: the
// values the value framework drops and why, the keys it skips, where the
// read was when markup stopped it, and the parts of a failing check. Plain
// data, filled by the framework and read by the report; nothing of it is
// formatted while the file is read, and a read without a record pays for
// none of it.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

// Why a value counts as absent, told of the first value whose own check
// failed: the dropped value itself, or one inside it.
enum class XmlDropCause : uint8_t
{
  Missing,  // a value the check requires is not in the file
  Empty,    // a text that must not be empty is
  EmptyKey, // a free key is empty
  Check,    // its check failed (with a finding, when one was recorded)
  Unread,   // its element could not be read as its type (a finding says why)
};

struct XmlDrop
{
  static constexpr uint32_t noOffset = UINT32_MAX;
  static constexpr size_t noMessage = SIZE_MAX;

  std::string path;      // the dropped value's tag path, as messages name it
  int32_t line = 0;      // the line its entry starts on
  uint32_t begin = 0;    // its bytes: from its key (or element) to the end of its value
  uint32_t end = 0;
  bool whole = false;    // it holds other values, all dropped with it
  XmlDropCause cause = XmlDropCause::Check;
  // The value the cause is about, when it is not the dropped value itself:
  // its path, and where its entry starts (noOffset for a missing one).
  std::string causePath;
  uint32_t causeAt = noOffset;
  // The message that failed the cause, and its row: noMessage when none was
  // recorded.
  size_t causeMessage = noMessage;
  uint16_t causeForm = 0;
  size_t messagesBefore = 0; // the messages recorded before the drop
  const void* value = NULL;  // the value object, while the read lasts
};

// A key whose value the read skipped: unknown to the schema, or a comment
// (a key starting with '#').
struct XmlSkippedKey
{
  std::string path; // the dictionary's path, '/', the key
  uint32_t at = 0;  // where the key starts
  bool comment = false;
};

class XmlReadRecord
{
public:
  // What is asked: each drop noted; every element of an array and entry of
  // a free-key dictionary kept (not only the last one read, or those a check
  // needs) and each key skipped listed, for the configuration as read. Either
  // records where each value was read.
  bool notes = false;
  bool keepValues = false;

  std::vector<XmlDrop> drops;
  std::vector<XmlSkippedKey> skipped;
  // The entries whose reading markup interrupted, innermost first.
  std::vector<std::string> interrupted;

  // The parts of a failing check, innermost first, while a drop is
  // explained: each value whose check failed inside the one explained, with
  // its name (a dictionary's key) or index (an array's element) in the value
  // that holds it.
  struct FailingPart
  {
    static constexpr size_t noIndex = SIZE_MAX;
    void* value; // the XmlAbstractType
    const char* name;
    size_t index;
  };
  bool explaining = false;
  std::vector<FailingPart> failingParts;
};
