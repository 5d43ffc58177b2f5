// The configuration as a check kept it (Report::configuration, from
// CheckOptions::effective), written as a plist or as JSON, and two of them
// compared by what they mean.
#pragma once

#include <string>
#include <vector>

#include "Report.h"

// The configuration as a property list that reads back to the same values:
// the schema's keys in their own spelling and order, integers as numbers,
// data in Base64, a union as the alternative that read it.
void writeConfigurationPlist(const Report& report, std::string& out);
// The same as JSON: each value with its type and line, then what the check
// left out (keys unknown or comments, values dropped, the text markup left
// unread), in the order of the file.
void writeConfigurationJson(const Report& report, std::string& out);

// One value as the JSON writes it: {"type", "line", "value"}.
void writeValueJson(const Report& report, const XmlValueNode& node, std::string& out);

// Base64 with padding, as plists write data.
std::string base64Encode(const std::string& bytes);

// One difference between two configurations: a key or an array's entry only
// in one, or in both with other values (two dictionaries or arrays are
// compared inside instead).
struct ConfigurationChange
{
  enum class Kind : uint8_t { Added, Removed, Changed };
  Kind kind = Kind::Changed;
  std::string oldPath, newPath; // empty on the side it is not in
  const XmlValueNode* oldValue = NULL;
  const XmlValueNode* newValue = NULL;
};

struct ConfigurationComparison
{
  std::vector<ConfigurationChange> changes;
  // Keys skipped (unknown ones) in one of the two only, by path.
  std::vector<const XmlSkippedKey*> onlyOld, onlyNew;
  bool same() const { return changes.empty() && onlyOld.empty() && onlyNew.empty(); }
};

// The two configurations key by key: a dictionary's entries by key, whatever
// their order; an array's entries aligned as a diff aligns lines (the
// longest common subsequence of entries by value), the entries left between
// two aligned ones paired in order as changed, the rest added or removed.
ConfigurationComparison compareConfigurations(const Report& older, const Report& newer);
// "changed PATH: OLD (FILE:LINE) -> NEW (FILE:LINE)", "added ...", "removed
// ...", what each file drops and what only one of them has, then whether
// they are the same.
void writeComparisonText(const Report& older, const Report& newer, const ConfigurationComparison& comparison,
                         std::string& out);
void writeComparisonJson(const Report& older, const Report& newer, const ConfigurationComparison& comparison,
                         std::string& out);

// The check whose report keeps the configuration as read, with the places
// of its values: what ordalint-each --effective and --compare read.
CheckOptions configurationCheck();
// Whether the configuration is the whole file's: when the file was refused,
// or its read stopped at broken markup, false, with what ordalint-each says
// of it on standard error appended to err.
bool configurationReadWhole(const Report& report, std::string& err);
// ordalint-each --compare of two reports of configurationCheck: the
// comparison's text (or JSON) in out, and the exit status, 0 when they are
// the same, 1 when they differ; 2 when either is not whole, the text in err
// then (out left empty).
int writeComparison(const Report& older, const Report& newer, bool json, std::string& out, std::string& err);
