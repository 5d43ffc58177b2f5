// The explanations as one table indexed by MessageId, from the list's
// EXPLAIN_ROW lines.
#include "XmlMessageHelp.h"

namespace {

#define MARKUP_ROW(...)
#define ERROR_ROW(...)
#define WARNING_ROW(...)
#define EXPLAIN_ROW(Name, name, text, shape, wrong, right, fix, fixText) \
  { MessageId::Name, name, text, MessageExampleShape::shape, wrong, right, MessageFix::fix, fixText },
constexpr MessageHelp helps[] = {
#include "XmlMessages.inc"
};
#undef MARKUP_ROW
#undef ERROR_ROW
#undef WARNING_ROW
#undef EXPLAIN_ROW

constexpr size_t helpCount = sizeof helps / sizeof helps[0];

// Each explanation right after its row, so the table is indexed by
// MessageId; a fix claim with its text, and none without.
constexpr bool explanationsAgree()
{
  for (size_t i = 0; i < helpCount; ++i) {
    const MessageHelp& help = helps[i];
    if ((size_t)help.id != i || (help.fix == MessageFix::Never) != (help.fixText == nullptr)) return false;
  }
  return true;
}
static_assert(helpCount == messageFormCount - 1, "every row but Other has its explanation");
static_assert(explanationsAgree(), "each explanation follows its row, and says when --fix mends it");

} // namespace

const MessageHelp* messageHelp(MessageId id) { return (size_t)id < helpCount ? &helps[(size_t)id] : NULL; }

const MessageHelp* messageHelp(std::string_view rule)
{
  for (const MessageHelp& help : helps)
    if (rule == help.rule()) return &help;
  return NULL;
}

const MessageHelp* messageHelps(size_t* count)
{
  *count = helpCount;
  return helps;
}
