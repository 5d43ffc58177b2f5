#include "Paths.h"

#include <errno.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <utility>

#include "AsciiCase.h"
#include "FileAccess.h"
#include "Folders.h"
#include "unicode_conversions.h"

// The set that starts at p[at] ('['): whether it holds c (*holds) and where
// it ends, past its ']' (*end). False when it has no ']': the '[' then
// stands for itself.
static bool readSet(std::string_view p, size_t at, char c, bool* holds, size_t* end)
{
  size_t i = at + 1;
  bool negate = i < p.size() && (p[i] == '!' || p[i] == '^');
  if (negate) ++i;
  char folded = asciiLower(c);
  bool found = false;
  // A ']' first in the set is one of its bytes.
  for (bool first = true; i < p.size() && (p[i] != ']' || first); first = false) {
    char low = p[i], high = low;
    if (i + 2 < p.size() && p[i + 1] == '-' && p[i + 2] != ']') {
      high = p[i + 2];
      i += 3;
    } else {
      ++i;
    }
    if (asciiLower(low) <= folded && folded <= asciiLower(high)) found = true;
  }
  if (i >= p.size()) return false;
  *holds = found != negate;
  *end = i + 1;
  return true;
}

bool globMatch(std::string_view pattern, std::string_view name)
{
  // One pass, going back only to the last '*' (which then takes one more
  // byte): linear in practice, and never worse than their product.
  const size_t none = std::string_view::npos;
  size_t p = 0, n = 0, star = none, starName = 0;
  while (n < name.size()) {
    if (p < pattern.size()) {
      char c = pattern[p];
      if (c == '*') {
        star = ++p;
        starName = n;
        continue;
      }
      bool holds;
      size_t end;
      if (c == '[' && readSet(pattern, p, name[n], &holds, &end)) {
        if (holds) {
          p = end;
          ++n;
          continue;
        }
      } else if (c == '?' || asciiLower(c) == asciiLower(name[n])) {
        ++p;
        ++n;
        continue;
      }
    }
    if (star == none) return false;
    p = star;
    n = ++starName;
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

namespace {

const char defaultName[] = "config.plist";

// The folder's name and an entry's, as the reports name the file: what is
// below "." is named from there.
std::string joined(const std::string& folder, const std::string& name)
{
  if (folder == ".") return name;
  char last = folder.empty() ? 0 : folder.back();
  bool separated = last == '/' || (nativePathStyle == PathStyle::Windows && (last == '\\' || last == ':'));
  return separated ? folder + name : folder + nativeSeparator + name;
}

bool wanted(const Options& o, const std::string& name)
{
  if (asciiEqualIgnoringCase(name, defaultName)) return true;
  for (const std::string& pattern : o.includes)
    if (globMatch(pattern, name)) return true;
  return false;
}

// Adds the files below folder to *found, in the order of their names.
bool searchFolder(const Options& o, const std::string& folder, std::vector<std::string>* found, std::string* error)
{
  std::vector<FolderEntry> entries;
  std::string why;
  if (!listFolder(folder, &entries, &why)) {
    *error = "cannot read the folder '" + folder + "': " + why;
    return false;
  }
  std::sort(entries.begin(), entries.end(), [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
  for (const FolderEntry& entry : entries) {
    // A link to a folder could lead into a loop or out of the tree.
    if (entry.hidden || entry.kind == EntryKind::LinkToFolder) continue;
    std::string path = joined(folder, entry.name);
    if (entry.kind == EntryKind::Folder) {
      if (!searchFolder(o, path, found, error)) return false;
    } else if (wanted(o, entry.name)) {
      found->push_back(path);
    }
  }
  return true;
}

// The path given, or the files of the folder it names.
bool expand(const Options& o, std::string path, std::vector<std::string>* paths, std::string* error)
{
  FileKind kind;
  long long size;
  if (path == "-" || fileStatus(path.c_str(), &kind, &size) != 0 || kind != FileKind::Directory) {
    paths->push_back(std::move(path));
    return true;
  }
  size_t before = paths->size();
  if (!searchFolder(o, path, paths, error)) return false;
  if (paths->size() == before) {
    *error = "no file named config.plist (in any letter case)" +
             std::string(o.includes.empty() ? "" : " or matching --include") + " in the folder '" + path +
             "' or below it" + (o.includes.empty() ? " (--include GLOB widens the search)" : "");
    return false;
  }
  return true;
}

// The bytes of a list: a file, or standard input for "-".
bool readList(const char* list, std::string* text, std::string* error)
{
  text->clear();
  bool standardInput = strcmp(list, "-") == 0;
  int fd = -1;
  if (!standardInput) {
    FileKind kind;
    long long size;
    if (fileStatus(list, &kind, &size) != 0 || (fd = openForReading(list, kind)) < 0) {
      *error = std::string("cannot open '") + list + "': " + strerror(errno);
      return false;
    }
  }
  char buffer[1 << 16];
  for (;;) {
    long got = standardInput ? (long)fread(buffer, 1, sizeof buffer, stdin) : readSome(fd, buffer, sizeof buffer);
    if (got > 0) {
      text->append(buffer, (size_t)got);
      continue;
    }
    bool failed = standardInput ? ferror(stdin) != 0 : got < 0;
    if (!standardInput) closeFile(fd);
    if (failed) *error = std::string("cannot read '") + (standardInput ? "<stdin>" : list) + "': " + strerror(errno);
    return !failed;
  }
}

// A list's text as UTF-8: Windows' editors and shells may write it in UTF-16
// with its byte-order mark, or in UTF-8 with one.
std::string utf8List(std::string text)
{
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) return text.substr(3);
  if (text.compare(0, 2, "\xFF\xFE") != 0) return text;
  std::u16string units;
  for (size_t i = 2; i + 1 < text.size(); i += 2)
    units += (char16_t)((unsigned char)text[i] | (unsigned char)text[i + 1] << 8);
  size_t bytes = utf8_size_of_utf16_string_len(units.c_str(), units.size()) + 1;
  std::string out(bytes, '\0');
  utf8_string_from_utf16_string_len(&out[0], bytes, units.c_str(), units.size());
  out.resize(strlen(out.c_str()));
  return out;
}

} // namespace

int collectPaths(const Options& o, std::vector<std::string>* paths)
{
  paths->clear();
  std::string error;
  bool ok = true;
  for (const char* path : o.paths) ok = ok && expand(o, path, paths, &error);
  for (size_t i = 0; ok && i < o.lists.size(); ++i) {
    std::string text;
    if (!readList(o.lists[i], &text, &error)) {
      error = "--files-from: " + error;
      ok = false;
      break;
    }
    text = utf8List(std::move(text));
    for (size_t at = 0; ok && at < text.size();) {
      size_t end = text.find('\n', at);
      if (end == std::string::npos) end = text.size();
      std::string line = text.substr(at, end - at);
      at = end + 1;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.empty()) continue;
      if (line.find('\0') != std::string::npos) {
        error = std::string("--files-from: '") + o.lists[i] + "' names a path that holds a NUL byte";
        ok = false;
        break;
      }
      // A list names files: "-" is one of that name, not standard input.
      ok = expand(o, line == "-" ? std::string(".") + nativeSeparator + "-" : std::move(line), paths, &error);
    }
  }
  if (ok) return -1;
  fprintf(stderr, "ordalint-each: %s\n", error.c_str());
  return 2;
}
