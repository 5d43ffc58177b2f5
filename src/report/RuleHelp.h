// A rule's explanation as the reports and the programs show it: one text for
// a terminal (ordalint-each --explain) and SARIF's help, and the same as
// Markdown (SARIF's help.markdown, an editor's hover).
#pragma once

#include <stddef.h>

#include <string>

#include "XmlMessageHelp.h"

// The rule id, its severity and short name, the paragraph, the examples
// (indented by four spaces) and whether --fix mends it. Paragraphs are
// wrapped at width columns; not at all for 0.
std::string ruleHelpText(const MessageHelp& help, size_t width);
std::string ruleHelpMarkdown(const MessageHelp& help);

// "never", "sometimes" or "always": whether --fix mends the rule's findings.
const char* ruleFixName(MessageFix fix);
