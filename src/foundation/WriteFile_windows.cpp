// Atomic replacement of a file, over Windows calls: paths taken as UTF-16,
// the temporary file flushed, then moved over the original in one step.
#include "WriteFile.h"

#include <errno.h>
#include <fcntl.h>
#include <io.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <windows.h>

#include "PendingFiles.h"
#include "WindowsText.h"
#include "unicode_conversions.h"

ReadWholeResult readWholeFile(const char* path, size_t limit, std::string* text, std::string* error)
{
  text->clear();
  int fd = _wopen(wideOf(path).c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
  if (fd < 0) {
    *error = std::string("cannot open ") + path + ": " + strerror(errno);
    return ReadWholeResult::Failed;
  }
  struct _stat64 st;
  if (_fstat64(fd, &st) != 0 || (st.st_mode & _S_IFMT) != _S_IFREG) {
    *error = std::string(path) + ": not a regular file";
    _close(fd);
    return ReadWholeResult::Failed;
  }
  char buffer[65536];
  for (;;) {
    // One byte past the limit tells a file that is too large.
    size_t room = limit - text->size();
    int n = _read(fd, buffer, room < sizeof buffer ? (unsigned)room + 1 : (unsigned)sizeof buffer);
    if (n < 0) {
      *error = std::string("cannot read ") + path + ": " + strerror(errno);
      _close(fd);
      text->clear();
      return ReadWholeResult::Failed;
    }
    if (n == 0) break;
    text->append(buffer, (size_t)n);
    if (text->size() > limit) {
      _close(fd);
      text->clear();
      return ReadWholeResult::TooLarge;
    }
  }
  _close(fd);
  return ReadWholeResult::Read;
}

static bool isSeparator(char c) { return c == '/' || c == '\\'; }

static size_t lastSeparator(const std::string& path)
{
  for (size_t i = path.size(); i-- > 0;)
    if (isSeparator(path[i])) return i;
  return std::string::npos;
}

// Whether the file still holds exactly expected: compared a piece at a time,
// so that no second copy of a large file is ever needed.
static bool stillHolds(const std::wstring& path, const std::string& expected)
{
  int fd = _wopen(path.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
  if (fd < 0) return false;
  char buffer[65536];
  size_t at = 0;
  bool same = true;
  while (same) {
    int n = _read(fd, buffer, sizeof buffer);
    if (n <= 0) {
      same = n == 0 && at == expected.size();
      break;
    }
    same = (size_t)n <= expected.size() - at && memcmp(buffer, expected.data() + at, (size_t)n) == 0;
    at += (size_t)n;
  }
  _close(fd);
  return same;
}

static std::wstring fullPath(const std::wstring& path)
{
  DWORD units = GetFullPathNameW(path.c_str(), 0, NULL, NULL);
  std::wstring full(units, L'\0');
  DWORD n = units == 0 ? 0 : GetFullPathNameW(path.c_str(), units, &full[0], NULL);
  if (n == 0 || n >= units) return path;
  full.resize(n);
  return full;
}

void removeFileNow(const char* path)
{
  // No allocation: the path is converted on the stack.
  wchar_t wide[32768];
  if (MultiByteToWideChar(CP_UTF8, 0, path, -1, wide, 32768) > 0) DeleteFileW(wide);
}

WriteFileResult replaceFile(const char* path, const std::string& expected, const std::string& text,
                            const ReplaceOptions& options, std::string* error)
{
  std::string target = path;
  std::wstring wide = wideOf(target);
  DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    *error = "cannot stat " + target + ": " + lastError();
    return WriteFileResult::CannotWrite;
  }
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return WriteFileResult::NotRegular;
  if (attributes & FILE_ATTRIBUTE_READONLY) return WriteFileResult::ReadOnly;
  // A device (NUL, COM1) is no file on a disk; the count of its names tells
  // a hard-linked file.
  HANDLE original = CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, NULL,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, NULL);
  if (original == INVALID_HANDLE_VALUE) {
    *error = "cannot open " + target + ": " + lastError();
    return WriteFileResult::CannotWrite;
  }
  BY_HANDLE_FILE_INFORMATION information;
  bool disk = GetFileType(original) == FILE_TYPE_DISK;
  bool known = disk && GetFileInformationByHandle(original, &information);
  CloseHandle(original);
  if (!disk) return WriteFileResult::NotRegular;
  if (known && information.nNumberOfLinks > 1 && !options.breakHardLinks) {
    *error = std::to_string((unsigned long)information.nNumberOfLinks);
    return WriteFileResult::HardLinked;
  }
  size_t slash = lastSeparator(target);
  std::string folder = slash == std::string::npos ? std::string(".") : target.substr(0, slash);
  // A short name, whatever the file's. Opened with FILE_SHARE_DELETE, so
  // that an interruption on another thread can remove it while it is open.
  PendingFile temporary;
  std::wstring wideTemporary;
  HANDLE handle = INVALID_HANDLE_VALUE;
  for (unsigned attempt = 0; attempt < 100 && handle == INVALID_HANDLE_VALUE; ++attempt) {
    temporary.path = folder + "\\.ordalint-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(attempt);
    wideTemporary = wideOf(temporary.path);
    PendingFilesLock lock;
    handle = CreateFileW(wideTemporary.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         NULL, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, NULL);
    if (handle != INVALID_HANDLE_VALUE) notePendingFile(&temporary);
    else if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS) break;
  }
  if (handle == INVALID_HANDLE_VALUE) {
    *error = "cannot create a file in " + folder + ": " + lastError();
    return WriteFileResult::CannotWrite;
  }
  auto remove = [&]() {
    PendingFilesLock lock;
    DeleteFileW(wideTemporary.c_str());
    forgetPendingFile(&temporary);
  };
  int fd = _open_osfhandle((intptr_t)handle, _O_WRONLY | _O_BINARY);
  if (fd < 0) {
    *error = "cannot write " + temporary.path + ": " + strerror(errno);
    CloseHandle(handle);
    remove();
    return WriteFileResult::CannotWrite;
  }
  auto fail = [&](const char* what) {
    *error = std::string("cannot ") + what + " " + temporary.path + ": " + strerror(errno);
    _close(fd);
    remove();
    return WriteFileResult::CannotWrite;
  };
  size_t at = 0;
  while (at < text.size()) {
    size_t chunk = text.size() - at;
    if (chunk > (1u << 30)) chunk = 1u << 30;
    int n = _write(fd, text.data() + at, (unsigned)chunk);
    if (n <= 0) return fail("write");
    at += (size_t)n;
  }
  if (_commit(fd) != 0) return fail("flush");
  if (_close(fd) != 0) {
    *error = "cannot close " + temporary.path + ": " + strerror(errno);
    remove();
    return WriteFileResult::CannotWrite;
  }
  // Last look before the move: a file changed since it was read is left alone.
  if (!stillHolds(wide, expected)) {
    remove();
    return WriteFileResult::Changed;
  }
  // ReplaceFileW, not a move: the file keeps its own security descriptor
  // (owner, ACL), attributes and streams, and the new text comes in.
  // Full paths: ReplaceFileW takes no relative one everywhere (wine's does not).
  std::wstring fullTarget = fullPath(wide), fullTemporary = fullPath(wideTemporary);
  bool replaced;
  {
    PendingFilesLock lock;
    replaced = ReplaceFileW(fullTarget.c_str(), fullTemporary.c_str(), NULL, REPLACEFILE_WRITE_THROUGH, NULL, NULL);
    if (!replaced) DeleteFileW(wideTemporary.c_str());
    forgetPendingFile(&temporary);
  }
  if (!replaced) {
    *error = "cannot replace " + target + " with " + temporary.path + ": " + lastError();
    return WriteFileResult::CannotWrite;
  }
  return WriteFileResult::Written;
}

static bool isAbsolute(const std::string& path)
{
  return (path.size() >= 2 && path[1] == ':') || (!path.empty() && isSeparator(path[0]));
}

bool findInFolderOrAbove(const char* file, const char* name, std::string* found, std::string* error)
{
  found->clear();
  std::string path = file;
  if (!isAbsolute(path)) {
    // However long the working folder is: asked for its length first.
    DWORD units = GetCurrentDirectoryW(0, NULL);
    std::wstring cwd(units, L'\0');
    DWORD n = units == 0 ? 0 : GetCurrentDirectoryW(units, &cwd[0]);
    if (n == 0 || n >= units) {
      *error = std::string("cannot look for ") + name + " above " + file + ": the working folder is unknown: " + lastError();
      return false;
    }
    cwd.resize(n);
    size_t bytes = utf8_size_of_wchar_string(cwd.c_str()) + 1;
    std::string here(bytes, '\0');
    utf8_string_from_wchar_string(&here[0], bytes, cwd.c_str());
    here.resize(bytes - 1);
    path = here + "\\" + path;
  }
  for (size_t slash = lastSeparator(path); slash != std::string::npos; slash = lastSeparator(path)) {
    path.resize(slash);
    std::string candidate = path + "\\" + name;
    DWORD attributes = GetFileAttributesW(wideOf(candidate).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
      DWORD why = GetLastError();
      // Nothing of that name here: the folder above is next.
      if (why == ERROR_FILE_NOT_FOUND || why == ERROR_PATH_NOT_FOUND) continue;
      *error = "cannot look for " + candidate + ": " + lastError();
      return false;
    }
    // Something of that name that is no settings file is an error, not a
    // reason to look further up: its settings were meant to apply.
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
      *error = candidate + ": not a regular file";
      return false;
    }
    *found = candidate;
    return true;
  }
  return true;
}
