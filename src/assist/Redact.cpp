#include "Redact.h"

#include <algorithm>
#include <map>
#include <vector>

#include "Fixes.h"
#include "Hints.h"
#include "IdentifyingKeys.h"
#include "Outline.h"

namespace {

bool isHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// A path's steps: "/SMBIOS/Memory/Modules[2]/Serial" is SMBIOS, Memory,
// Modules, [], Serial (an element's index does not matter).
std::vector<std::string> stepsOf(std::string_view path)
{
  std::vector<std::string> steps;
  size_t i = 0;
  while (i < path.size()) {
    if (path[i] == '/') {
      size_t end = i + 1;
      while (end < path.size() && path[end] != '/' && path[end] != '[') ++end;
      steps.emplace_back(path.substr(i + 1, end - i - 1));
      i = end;
    } else if (path[i] == '[') {
      size_t end = path.find(']', i);
      steps.emplace_back("[]");
      i = end == std::string_view::npos ? path.size() : end + 1;
    } else {
      ++i;
    }
  }
  return steps;
}

// Near as the hints have it (at most 2 edits, fewer than a third of the
// name's length, case ignored), or the same name.
bool nearName(const std::string& written, const std::string& name)
{
  size_t limit = std::min<size_t>(2, written.empty() ? 0 : (written.size() - 1) / 3);
  return hintDistance(written, name) <= limit;
}

// Whether a key at path names an identifying key, or is near one: each step
// the same or near, an element an element.
bool identifies(const std::vector<std::string>& steps)
{
  for (size_t k = 0; k < identifyingKeyCount; ++k) {
    std::vector<std::string> wanted = stepsOf(identifyingKeys[k]);
    if (wanted.size() != steps.size()) continue;
    bool same = true;
    for (size_t i = 0; same && i < steps.size(); ++i)
      same = (wanted[i] == "[]" || steps[i] == "[]") ? wanted[i] == steps[i] : nearName(steps[i], wanted[i]);
    if (same) return true;
  }
  return false;
}

// A value's text that redaction replaces: a string's or data's, not empty.
bool redactable(const Outline& outline, int node)
{
  const OutlineNode& n = outline.nodes[node];
  if (n.textBegin == OutlineNode::none || n.textEnd == OutlineNode::none || n.textEnd <= n.textBegin) return false;
  std::string_view tag = outline.tag(node);
  return tag == "string" || tag == "data";
}

// The shortest value replaced for being equal to a redacted one, and the
// shortest redacted value replaced inside another.
const size_t minimumEqualValue = 4;
const size_t minimumQuotedValue = 8;

} // namespace

std::string placeholderOf(std::string_view value, bool base64)
{
  std::string placeholder(value);
  bool hexadecimal = !base64 && std::all_of(value.begin(), value.end(), [](char c) { return isHexDigit(c) || c == '-'; });
  for (char& c : placeholder) {
    if (base64) {
      if (isLetter(c) || isDigit(c) || c == '+' || c == '/') c = 'A';
    } else if (hexadecimal) {
      if (isHexDigit(c)) c = '0';
    } else if (isLetter(c)) {
      c = 'X';
    } else if (isDigit(c)) {
      c = '0';
    }
  }
  return placeholder;
}

Redaction redactText(std::string_view text)
{
  Outline outline(text);
  // The values of the identifying keys, each with its placeholder: a value
  // met again anywhere gets the same one.
  std::map<std::string, std::string, std::less<>> placeholders;
  std::vector<bool> chosen(outline.nodes.size(), false);
  for (size_t node = 1; node < outline.nodes.size(); ++node) {
    const OutlineNode& n = outline.nodes[node];
    if (n.nameBegin == OutlineNode::none || !redactable(outline, (int)node)) continue;
    if (!identifies(stepsOf(outline.path((int)node)))) continue;
    std::string value(text.substr(n.textBegin, n.textEnd - n.textBegin));
    chosen[node] = true;
    placeholders.emplace(value, placeholderOf(value, outline.tag((int)node) == "data"));
  }
  std::vector<Edit> edits;
  for (size_t node = 1; node < outline.nodes.size(); ++node) {
    const OutlineNode& n = outline.nodes[node];
    if (!redactable(outline, (int)node)) continue;
    std::string_view value = text.substr(n.textBegin, n.textEnd - n.textBegin);
    std::string placeholder;
    if (chosen[node]) {
      placeholder = placeholders.find(value)->second;
    } else {
      // Another value equal to one redacted takes its placeholder, in its
      // own shape (a string's or data's); a longer one holding a redacted
      // value (a comment that quotes a serial number) has each occurrence
      // replaced. A short value is no one's serial number, and may well be
      // another key's ordinary value.
      auto found = placeholders.find(value);
      if (found != placeholders.end() && value.size() >= minimumEqualValue) {
        placeholder = placeholderOf(value, outline.tag((int)node) == "data");
      } else {
        placeholder.assign(value);
        for (const auto& entry : placeholders) {
          if (entry.first.size() < minimumQuotedValue) continue;
          for (size_t at = placeholder.find(entry.first); at != std::string::npos;
               at = placeholder.find(entry.first, at + entry.second.size()))
            placeholder.replace(at, entry.first.size(), entry.second);
        }
      }
    }
    if (placeholder == value) continue;
    Edit edit;
    edit.begin = n.textBegin;
    edit.end = n.textEnd;
    edit.text = std::move(placeholder);
    edits.push_back(std::move(edit));
  }
  std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.begin < b.begin; });
  Redaction redaction;
  redaction.count = edits.size();
  redaction.text = applyEdits(text, edits);
  return redaction;
}
