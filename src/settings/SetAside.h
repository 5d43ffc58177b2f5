// Findings set aside: rules and keys that a configuration is known to hold
// (keys that another release of the loader reads and this schema does not),
// dropped from the report before any writer or --strict sees it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "Report.h"

struct SetAside
{
  std::vector<std::string> rules; // rule ids ("unknown-key")
  std::vector<std::string> keys;  // tag path patterns ("/ACPI/**/Foo")
  bool empty() const { return rules.empty() && keys.empty(); }
  // Both lists of other after these, each entry once.
  void add(const SetAside& other);
};

// Whether id is the rule id of a message form.
bool knownRule(std::string_view id);

// Whether a pattern can match paths: it starts with '/', and no component of
// it is empty.
bool validKeyPattern(std::string_view pattern);

// Whether the tag path matches the pattern. Components are split at '/': '*'
// stands for one component, '**' for any number of them (none too); others
// match ignoring ASCII case, as keys are matched, and one without an index
// matches the path's with any ("Patches" matches "Patches[3]").
bool keyPatternMatches(std::string_view pattern, std::string_view path);
// The same for a finding's path: a key its message names after the path (an
// unknown key) is one component, whatever bytes it holds ('/' too).
bool keyPatternMatches(std::string_view pattern, const Finding& finding);

// Drops the findings of a rule or of a path set aside, and lists in
// report->setAside each rule and pattern with the count of findings it
// dropped (a finding both name is counted for its rule). Findings that name
// no path are set aside by their rule only. Notes go the same way, and are
// counted with the findings; a note of a finding set aside stays, on a line
// of its own.
void setAsideFindings(Report* report, const SetAside& settings);
