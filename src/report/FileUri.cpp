#include "FileUri.h"

#include "AsciiCase.h"

namespace {

void encode(std::string_view bytes, std::string& out)
{
  static const char hex[] = "0123456789ABCDEF";
  for (unsigned char c : bytes) {
    bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                 c == '.' || c == '_' || c == '~' || c == '/';
    if (plain) {
      out += (char)c;
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
}

bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// "C:/": a drive's root.
bool fromDrive(const std::string& path) { return path.size() >= 3 && isLetter(path[0]) && path[1] == ':' && path[2] == '/'; }

// A Windows path with '/' alone, without the prefix of long paths ("\\?\").
std::string windowsPath(std::string_view given)
{
  std::string path(given);
  for (char& c : path)
    if (c == '\\') c = '/';
  if (path.compare(0, 8, "//?/UNC/") == 0) path.erase(1, 6);
  else if (path.compare(0, 4, "//?/") == 0) path.erase(0, 4);
  return path;
}

bool startsWithFolder(const std::string& path, const std::string& folder, bool anyCase)
{
  if (folder.empty() || path.size() <= folder.size() || path[folder.size()] != '/') return false;
  for (size_t i = 0; i < folder.size(); ++i) {
    char a = path[i], b = folder[i];
    if (anyCase ? asciiLower(a) != asciiLower(b) : a != b) return false;
  }
  return true;
}

} // namespace

std::string fileUri(std::string_view given, std::string_view workingFolder, PathStyle style)
{
  bool windows = style == PathStyle::Windows;
  std::string path = windows ? windowsPath(given) : std::string(given);
  std::string here = windows ? windowsPath(workingFolder) : std::string(workingFolder);
  // The working folder's own root ("/", "C:/") holds everything: not cut off.
  while (here.size() > 1 && here.back() == '/') here.pop_back();
  if (here == "/") here.clear();
  bool unc = windows && path.compare(0, 2, "//") == 0;
  // "\x" is from the root of the working folder's drive.
  if (windows && !unc && !path.empty() && path[0] == '/' && here.size() >= 2 && here[1] == ':') path = here.substr(0, 2) + path;
  bool absolute = windows ? unc || fromDrive(path) : !path.empty() && path[0] == '/';
  std::string uri;
  if (absolute && startsWithFolder(path, here, windows)) {
    path.erase(0, here.size() + 1);
    absolute = false;
  }
  if (!absolute) {
    while (path.compare(0, 2, "./") == 0) path.erase(0, 2);
    // "a:b" would read as a scheme: a first segment with a colon gets "./".
    if (path.substr(0, path.find('/')).find(':') != std::string::npos) uri = "./";
    encode(path, uri);
    return uri;
  }
  uri = "file://";
  if (windows && !unc) {
    // file:///C:/x: the drive's colon is the path's own.
    uri += '/';
    uri += path.substr(0, 2);
    encode(path.substr(2), uri);
  } else if (unc) {
    // file://server/share/x: the server is the URI's host.
    size_t slash = path.find('/', 2);
    encode(path.substr(2, slash == std::string::npos ? std::string::npos : slash - 2), uri);
    if (slash != std::string::npos) encode(path.substr(slash), uri);
  } else {
    encode(path, uri);
  }
  return uri;
}
