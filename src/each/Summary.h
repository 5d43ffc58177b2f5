// What ordalint-each says of a run besides each file's report: the summary
// line, the counts by rule of --statistics, and the list of the rules.
#pragma once

#include <stddef.h>

#include <string>
#include <vector>

#include "Options.h"
#include "Report.h"

// What the summary and the statistics count, of one file or of all.
struct Tally
{
  size_t files = 0, notRead = 0, stopped = 0;
  size_t errors = 0, warnings = 0;
  size_t fixes = 0;           // that --fix would make, made, or that the diff makes
  std::vector<size_t> byRule; // with --statistics: the findings of each rule, by its index

  void add(const Tally& other);
};

// Counts the file and its findings into *tally (all but the fixes); by rule
// too when asked.
void tallyFindings(const Report& report, bool byRule, Tally* tally);

// One line for standard error: the files, what was found in them, and the
// fixes: that --fix would make, made, or in the diff.
std::string summaryText(FixMode fixMode, const Tally& tally);
// The count of each rule's findings, the most found first (in the rules'
// order when as many), with the rule's short name: a line each.
std::string statisticsText(const Tally& tally);
// Every rule, a line each: its id, severity, whether --fix mends it, and its
// short name.
std::string ruleListText();
// What --explain says of a note's rule.
std::string noteRuleHelpText(const NoteRuleInfo& rule);
