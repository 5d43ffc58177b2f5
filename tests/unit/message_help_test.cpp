// Every rule's explanation through a real check: its wrong example brings its
// message, its right one nothing at all, and --fix does what the entry says.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "AssistedCheck.h"
#include "Fixes.h"
#include "Report.h"
#include "Writers.h"
#include "XmlMessageHelp.h"

namespace {

// Wraps an entry's example into the text to check. Entries go inside a complete plist dictionary,
// a FileEnd example follows the same head but must bring whatever closing tags it wants, and a
// WholeFile example leaves the switch and is returned untouched.
std::string fileOf(MessageExampleShape shape, const char* example)
{
  const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
  switch (shape) {
  case MessageExampleShape::Entries: return head + example + "\n</dict>\n</plist>\n";
  case MessageExampleShape::FileEnd: return head + example;
  case MessageExampleShape::WholeFile: break;
  }
  return example;
}

// Counts by rule id, so findings of other rules in the same report don't disturb the caller's
// expectation.
size_t findingsOf(const Report& report, const char* rule)
{
  size_t n = 0;
  for (const Finding& finding : report.findings) n += finding.rule() == rule;
  return n;
}

std::string textOf(const Report& report)
{
  std::string out;
  writeText(report, out);
  return out;
}

TEST(MessageHelp, OneEntryForEveryRuleOfTheTable)
{
  // Two sets, so that the comparison after the loop fails both for a rule without an entry and for
  // an entry without a rule. A set hides duplicates, hence the check of each insert's result.
  std::set<std::string> rules, entries;
  for (const MessageForm& form : messageForms)
    if (std::string(form.id) != "other") rules.insert(form.id);
  size_t count;
  const MessageHelp* helps = messageHelps(&count);
  for (size_t i = 0; i < count; ++i) {
    const MessageHelp& help = helps[i];
    EXPECT_TRUE(entries.insert(help.rule()).second) << help.rule() << " twice";
    // Found by its row and by its rule id.
    EXPECT_EQ(messageHelp(help.id), &help) << help.rule();
    // Addresses are compared: both lookups must lead to this very element of the array, not to an
    // equal one.
    EXPECT_EQ(messageHelp(std::string(help.rule())), &help) << help.rule();
  }
  EXPECT_EQ(entries, rules);
  EXPECT_EQ(messageHelp("other"), nullptr);
  EXPECT_EQ(messageHelp(MessageId::Other), nullptr);
  EXPECT_EQ(messageHelp("unknown-keys"), nullptr);
}

TEST(MessageHelp, ExamplesShowTheirRuleAndFixesDoWhatTheEntrySays)
{
  // The rules whose message no file brings: saying so is a claim made here.
  const std::set<std::string> withoutExample = { "expecting-element", "expecting-closing-tag", "already-defined" };
  size_t count;
  const MessageHelp* helps = messageHelps(&count);
  for (size_t i = 0; i < count; ++i) {
    const MessageHelp& help = helps[i];
    SCOPED_TRACE(help.rule());
    const MessageForm* form = &messageForm(help.id);
    EXPECT_NE(std::string(help.name), "");
    EXPECT_NE(std::string(help.text), "");
    // Holds in both directions: a fix text is missing exactly when the entry says Never.
    EXPECT_EQ(help.fix == MessageFix::Never, help.fixText == NULL);

    std::string right = fileOf(help.shape, help.right);
    Report checked = checkConfig(right.c_str(), right.size(), "config.plist");
    EXPECT_TRUE(checked.findings.empty() && checked.readToEnd()) << "right example:\n" << textOf(checked);

    // Also fails when a rule listed above has an example after all, which keeps the list exact.
    EXPECT_EQ(help.wrong == NULL, withoutExample.count(help.rule()) == 1);
    if (help.wrong == NULL) {
      EXPECT_EQ(help.fix, MessageFix::Never);
      continue;
    }
    std::string wrong = fileOf(help.shape, help.wrong);
    Assistance hinted;
    hinted.hints = true;
    Report before = checkConfig(wrong.c_str(), wrong.size(), "config.plist", CheckOptions(), hinted);
    EXPECT_GT(findingsOf(before, help.rule()), 0u) << "wrong example:\n" << textOf(before);
    // The markup rules say that the read stops.
    if (form->kind == MessageKind::Markup) {
      EXPECT_FALSE(before.readToEnd());
    }

    FixResult fixed = fixAll(wrong, before, CheckOptions(), Assistance());
    // With no fix made the text is unchanged, so the first report still stands. An entry that
    // promises a fix then fails below, because its count there was above zero.
    const Report& after = fixed.made > 0 ? fixed.after : before;
    if (help.fix == MessageFix::Never) {
      // Fixes made for other rules are allowed here, but this rule's finding must survive them.
      EXPECT_GT(findingsOf(after, help.rule()), 0u) << "fixed:\n" << fixed.text;
    } else {
      EXPECT_EQ(findingsOf(after, help.rule()), 0u) << "fixed:\n" << fixed.text << textOf(after);
    }
  }
}

} // namespace
