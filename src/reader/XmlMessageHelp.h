// What each rule of the message table means to the person who edits the file
// by hand: a short name, what was checked and what the loader then does with
// the value, a wrong and a right example, and whether ordalint-each --fix
// mends it. Written beside each row of the list (the EXPLAIN_ROW lines of
// XmlMessages.inc), so that a rule's explanation, its help in a report and
// its hover in an editor read the same text.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string_view>

#include "XmlMessages.h"

// Whether ordalint-each --fix mends a finding of the rule.
enum class MessageFix : uint8_t
{
  Never,
  Sometimes, // only the cases fixText names
  Always,
};

// How an example stands in a file.
enum class MessageExampleShape : uint8_t
{
  Entries,  // entries of the top-level <dict>: the declaration, <plist> and <dict> before them, their ends after
  FileEnd,  // the end of a file: the declaration, <plist> and <dict> before it, nothing after
  WholeFile // the whole file
};

struct MessageHelp
{
  MessageId id;
  const char* name; // a title of a few words
  const char* text; // what is checked, what the loader then does, what to do
  MessageExampleShape shape;
  const char* wrong; // brings the message; NULL when no file can
  const char* right; // the same put right: no finding at all
  MessageFix fix;
  const char* fixText; // when --fix mends it; NULL when it never does

  const char* rule() const { return messageForm(id).id; }
};

// The explanation of a rule, by its row or by its rule id; NULL for "other"
// (a text made elsewhere, which has none) and for an id of no rule.
const MessageHelp* messageHelp(MessageId id);
const MessageHelp* messageHelp(std::string_view rule);
// Every explanation, in the order of MessageId (every row but "other").
const MessageHelp* messageHelps(size_t* count);
