#include "Folders.h"

#include <windows.h>

#include "WindowsText.h"

const PathStyle nativePathStyle = PathStyle::Windows;
const char nativeSeparator = '\\';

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
