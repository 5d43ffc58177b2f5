#include "Folders.h"

#include <windows.h>

#include "unicode_conversions.h"

const PathStyle nativePathStyle = PathStyle::Windows;
const char nativeSeparator = '\\';

static std::wstring wideOf(const std::string& path)
{
  size_t units = wchar_size_of_utf8_string(path.c_str()) + 1;
  std::wstring wide(units, L'\0');
  wchar_string_from_utf8_string(&wide[0], units, path.c_str());
  wide.resize(units - 1);
  return wide;
}

static std::string utf8Of(const wchar_t* wide)
{
  size_t bytes = utf8_size_of_wchar_string(wide) + 1;
  std::string out(bytes, '\0');
  utf8_string_from_wchar_string(&out[0], bytes, wide);
  out.resize(bytes - 1);
  return out;
}

static std::string lastError()
{
  char text[256];
  DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, NULL, GetLastError(), 0, text,
                           sizeof text, NULL);
  while (n > 0 && (text[n - 1] == '\n' || text[n - 1] == '\r' || text[n - 1] == '.')) --n;
  return std::string(text, n);
}

bool listFolder(const std::string& path, std::vector<FolderEntry>* entries, std::string* error)
{
  entries->clear();
  std::string pattern = path;
  if (pattern.empty() || (pattern.back() != '\\' && pattern.back() != '/' && pattern.back() != ':')) pattern += '\\';
  pattern += '*';
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW(wideOf(pattern).c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) {
    // An empty folder still has "." and "..": this is a failure.
    *error = lastError();
    return false;
  }
  do {
    const wchar_t* name = found.cFileName;
    if (wcscmp(name, L".") == 0 || wcscmp(name, L"..") == 0) continue;
    DWORD attributes = found.dwFileAttributes;
    EntryKind kind = EntryKind::File;
    // A symbolic link or a junction to a folder is a reparse point with the
    // folder attribute.
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
      kind = attributes & FILE_ATTRIBUTE_REPARSE_POINT ? EntryKind::LinkToFolder : EntryKind::Folder;
    entries->push_back(FolderEntry{ utf8Of(name), kind, name[0] == L'.' || (attributes & FILE_ATTRIBUTE_HIDDEN) != 0 });
  } while (FindNextFileW(search, &found));
  bool ended = GetLastError() == ERROR_NO_MORE_FILES;
  if (!ended) *error = lastError();
  FindClose(search);
  return ended;
}

std::string workingFolderPath()
{
  // However long it is: asked for its length first.
  DWORD units = GetCurrentDirectoryW(0, NULL);
  if (units == 0) return std::string();
  std::wstring cwd(units, L'\0');
  DWORD n = GetCurrentDirectoryW(units, &cwd[0]);
  if (n == 0 || n >= units) return std::string();
  cwd.resize(n);
  return utf8Of(cwd.c_str());
}
