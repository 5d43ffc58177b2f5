// A key unknown where it stands: the sections that have a key of that very
// name, else the one near key of its dictionary that it does not hold yet.
#include <string.h>

#include <unordered_map>

#include "HintText.h"
#include "Hints.h"
#include "PerThread.h"

namespace hinting {

static std::string quotedList(const std::vector<std::string>& paths)
{
  std::string out;
  for (size_t i = 0; i < paths.size(); ++i) {
    if (i > 0) out += i + 1 == paths.size() ? " and " : ", ";
    out += paths[i];
  }
  return out;
}

// More sections than this and a name says too little about where it belongs.
static const size_t maxSections = 3;

// A path's dictionaries as the hints name them: the root is "/".
static std::string sectionName(const std::string& path) { return path.empty() ? "/ (the top level)" : path; }

void hintUnknownKey(Source& source, Finding* finding)
{
  // The key as the message records it, whatever it holds ('/' too), and the
  // path of its dictionary.
  std::string_view dictionaryPath;
  const std::string key(finding->pathKey(&dictionaryPath));
  if (key.empty()) return;
  const XmlSchemaNode* dict = schemaDictAt(std::string(dictionaryPath));
  Element value;
  bool valueKnown = valueOfEntry(source, *finding, &value);
  // A key of that very name elsewhere, where the value would be read, says
  // more than a near name here.
  std::string spelling;
  std::vector<std::string> sections, fitting;
  for (const std::string& section : schemaDictsWithKey(key, &spelling))
    if (!valueKnown || fits(schemaNodeAt(section + "/" + spelling), value)) fitting.push_back(sectionName(section));
  if (!fitting.empty() && fitting.size() <= maxSections) {
    finding->setHint("'" + spelling + "' is a key of " + quotedList(fitting));
    return;
  }
  if (dict == NULL) return;
  // The names of a dictionary, listed once: the schema lives as long as the process.
  auto& namesOf = perThread<std::unordered_map<const XmlSchemaNode*, std::vector<const char*>>>();
  std::vector<const char*>& names = namesOf[dict];
  if (names.empty()) {
    for (const XmlSchemaKey& known : dict->m_keys) {
      names.push_back(known.m_name);
      if (known.m_oldName != NULL) names.push_back(known.m_oldName);
    }
  }
  const char* near = nearestName(key, names);
  if (near == NULL) return;
  const XmlSchemaKey* known = NULL;
  for (const XmlSchemaKey& candidate : dict->m_keys)
    if (strcmp(candidate.m_name, near) == 0 || (candidate.m_oldName != NULL && strcmp(candidate.m_oldName, near) == 0))
      known = &candidate;
  if (known == NULL) return;
  // Not a key the dictionary has already (under either name): renamed, it
  // would be there twice.
  SourceRange keyRange = source.m_report.keyRange(*finding);
  if (!keyRange.empty()) {
    if (source.keys().hasKey(keyRange.start.offset, known->m_name)) return;
    if (known->m_oldName != NULL && source.keys().hasKey(keyRange.start.offset, known->m_oldName)) return;
  }
  if (valueKnown && !fits(known->m_value.get(), value)) return;
  finding->setHint(std::string("did you mean '") + near + "'?");
  if (!keyRange.empty() && keyRange.end.offset - keyRange.start.offset == key.size() &&
      memcmp(source.m_text + keyRange.start.offset, key.data(), key.size()) == 0) {
    setFix(source, finding, keyRange.start.offset, key.size(), near);
    return;
  }
  size_t at = findKeyOnLine(source, finding->line, key);
  if (at != std::string::npos) setFix(source, finding, at, key.size(), near);
}

} // namespace hinting
