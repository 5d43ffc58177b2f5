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
  std::set<std::string> rules, entries;
  for (const MessageForm& form : messageForms)
    if (std::string(form.id) != "other") rules.insert(form.id);
  for (const MessageHelp& help : messageHelp) EXPECT_TRUE(entries.insert(help.id).second) << help.id << " twice";
  EXPECT_EQ(entries, rules);
  EXPECT_EQ(messageHelpFor("other"), nullptr);
}

TEST(MessageHelp, ExamplesShowTheirRuleAndFixesDoWhatTheEntrySays)
{
  // The rules whose message no file brings: saying so is a claim made here.
  const std::set<std::string> withoutExample = { "expecting-element", "expecting-closing-tag", "already-defined" };
  for (const MessageHelp& help : messageHelp) {
    SCOPED_TRACE(help.id);
    const MessageForm* form = NULL;
    for (const MessageForm& f : messageForms)
      if (std::string(f.id) == help.id) form = &f;
    ASSERT_NE(form, nullptr);
    EXPECT_NE(std::string(help.name), "");
    EXPECT_NE(std::string(help.text), "");
    EXPECT_EQ(help.fix == MessageFix::Never, help.fixText == NULL);

    std::string right = fileOf(help.shape, help.right);
    Report checked = checkConfig(right.c_str(), right.size(), "config.plist");
    EXPECT_TRUE(checked.findings.empty() && checked.readToEnd()) << "right example:\n" << textOf(checked);

    EXPECT_EQ(help.wrong == NULL, withoutExample.count(help.id) == 1);
    if (help.wrong == NULL) {
      EXPECT_EQ(help.fix, MessageFix::Never);
      continue;
    }
    std::string wrong = fileOf(help.shape, help.wrong);
    Assistance hinted;
    hinted.hints = true;
    Report before = checkConfig(wrong.c_str(), wrong.size(), "config.plist", CheckOptions(), hinted);
    EXPECT_GT(findingsOf(before, help.id), 0u) << "wrong example:\n" << textOf(before);
    // The markup rules say that the read stops.
    if (form->kind == MessageKind::Markup) {
      EXPECT_FALSE(before.readToEnd());
    }

    FixResult fixed = fixAll(wrong, before, CheckOptions(), Assistance());
    const Report& after = fixed.made > 0 ? fixed.after : before;
    if (help.fix == MessageFix::Never) {
      EXPECT_GT(findingsOf(after, help.id), 0u) << "fixed:\n" << fixed.text;
    } else {
      EXPECT_EQ(findingsOf(after, help.id), 0u) << "fixed:\n" << fixed.text << textOf(after);
    }
  }
}

} // namespace
