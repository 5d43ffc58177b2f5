/*
 * Counts what the checks found and puts it into words for the end of a run, and lists the rules.
 * tallyFindings fills one file's Tally, add sums those into the run's total, and summaryText and
 * statisticsText turn that total into lines. A rule's place in byRule is also its index in
 * messageForms, which is how a count finds its id again. The text comes back as strings, and
 * writing it is left to the caller.
 */
#include "Summary.h"

#include <stdio.h>
#include <string.h>

#include <algorithm>

#include "RuleHelp.h"

static std::string counted(size_t count, const char* one, const char* many)
{
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

void Tally::add(const Tally& other)
{
  files += other.files, notRead += other.notRead, stopped += other.stopped;
  errors += other.errors, warnings += other.warnings, fixes += other.fixes;
  // A total starts with no counts by rule, so it grows to the other's size first; an empty byRule
  // adds nothing.
  if (byRule.size() < other.byRule.size()) byRule.resize(other.byRule.size());
  for (size_t i = 0; i < other.byRule.size(); ++i) byRule[i] += other.byRule[i];
}

void tallyFindings(const Report& report, bool byRule, Tally* tally)
{
  // Set, not added to, while errors and warnings below count up: the tally must come in fresh, but
  // for its fixes, which may already be set.
  tally->files = 1;
  tally->notRead = report.refused();
  tally->stopped = report.outcome == Outcome::Stopped;
  if (byRule) tally->byRule.assign(messageFormCount, 0);
  for (const Finding& finding : report.findings) {
    ++(finding.severity == Severity::Error ? tally->errors : tally->warnings);
    if (byRule) ++tally->byRule[finding.ruleIndex()];
  }
}

std::string summaryText(FixMode fixMode, const Tally& tally)
{
  std::string out = "ordalint-each: " + counted(tally.files, "file", "files");
  std::string unread;
  if (tally.notRead > 0) unread = std::to_string(tally.notRead) + " not read";
  // With 2 not read and 1 stopped: " (2 not read, 1 stopped at broken markup)".
  if (tally.stopped > 0) unread += (unread.empty() ? "" : ", ") + std::to_string(tally.stopped) + " stopped at broken markup";
  if (!unread.empty()) out += " (" + unread + ")";
  out += ": " + counted(tally.errors, "error", "errors") + ", " + counted(tally.warnings, "warning", "warnings");
  if (fixMode == FixMode::Fix) out += " (" + counted(tally.fixes, "fix", "fixes") + " made)";
  else if (fixMode == FixMode::Diff) out += " (" + counted(tally.fixes, "fix", "fixes") + " in the diff)";
  else if (tally.fixes > 0) out += " (" + std::to_string(tally.fixes) + " fixable with --fix)";
  return out + "\n";
}

std::string statisticsText(const Tally& tally)
{
  std::vector<size_t> rules;
  for (size_t i = 0; i < tally.byRule.size(); ++i)
    if (tally.byRule[i] > 0) rules.push_back(i);
  // Stable, so that ties keep the rules' order: counts 3, 5, 3 list rules 1, 0, 2.
  std::stable_sort(rules.begin(), rules.end(), [&](size_t a, size_t b) { return tally.byRule[a] > tally.byRule[b]; });
  std::string out;
  for (size_t rule : rules) {
    char count[32];
    snprintf(count, sizeof count, "%8zu  ", tally.byRule[rule]);
    std::string line = std::string(count) + messageForms[rule].id;
    if (const MessageHelp* help = messageHelp((MessageId)rule)) {
      // At least one space, even after a long id, which resize would otherwise cut at 40.
      line.resize(std::max(line.size() + 1, (size_t)40), ' ');
      line += help->name;
    }
    out += line + "\n";
  }
  return out;
}

std::string ruleListText()
{
  size_t count, width = 0;
  const MessageHelp* helps = messageHelps(&count);
  for (size_t i = 0; i < count; ++i) width = std::max(width, strlen(helps[i].rule()));
  std::string out;
  for (size_t i = 0; i < count; ++i) {
    const MessageHelp& help = helps[i];
    std::string line = help.rule();
    line.resize(width + 2, ' ');
    line += messageForm(help.id).severity == MessageSeverity::Error ? "error    " : "warning  ";
    line += std::string("fix: ") + ruleFixName(help.fix);
    // 9 is the severity's column, 16 the fix's: "fix: " leaves 11, so a name of up to 10
    // characters keeps a space after it.
    line.resize(width + 2 + 9 + 16, ' ');
    out += line + help.name + "\n";
  }
  // The notes' rules: never a finding, never fixed.
  size_t notes;
  const NoteRuleInfo* rules = noteRules(&notes);
  for (size_t i = 0; i < notes; ++i) {
    std::string line = rules[i].id;
    // width was measured without the notes' ids, so a longer one pushes its line out instead of
    // being cut.
    line.resize(std::max(width + 2, line.size() + 1), ' ');
    line += "note     fix: never";
    line.resize(std::max(width + 2 + 9 + 16, line.size() + 1), ' ');
    out += line + rules[i].name + "\n";
  }
  return out;
}

// text's words in lines of at most width columns (a longer word alone).
static std::string wrapped(const std::string& text, size_t width)
{
  std::string out, line;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find(' ', at);
    if (end == std::string::npos) end = text.size();
    std::string word = text.substr(at, end - at);
    at = end + 1;
    // The 1 is the joining space: at width 10, "abc" and "defghi" still share a line.
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      out += line + "\n";
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
  }
  return out + line + "\n";
}

std::string noteRuleHelpText(const NoteRuleInfo& rule)
{
  return std::string(rule.id) + ": " + rule.name + " (note)\n\n" +
         wrapped(std::string("With --notes, a note says ") + rule.description +
                   ". A note fails no file, whatever --strict or --strict-warnings say, and --fix never acts on it.",
                 79);
}
