#include "FileAccess.h"

#include <errno.h>
#include <fcntl.h>
#include <io.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <windows.h>

#include "unicode_conversions.h"

// Paths come as UTF-8 and the system takes them as UTF-16: the C library's
// narrow calls would read them in the code page instead.
static wchar_t* widePath(const char* path)
{
  size_t units = wchar_size_of_utf8_string(path) + 1;
  wchar_t* wide = (wchar_t*)malloc(units * sizeof(wchar_t));
  if (wide != NULL) wchar_string_from_utf8_string(wide, units, path);
  else errno = ENOMEM;
  return wide;
}

int fileStatus(const char* path, FileKind* kind, long long* size)
{
  wchar_t* wide = widePath(path);
  if (wide == NULL) return -1;
  struct _stat64 st;
  int result = _wstat64(wide, &st);
  free(wide);
  if (result != 0) return -1;
  unsigned type = st.st_mode & _S_IFMT;
  *kind = type == _S_IFREG ? FileKind::Regular : type == _S_IFDIR ? FileKind::Directory : FileKind::Stream;
  *size = (long long)st.st_size;
  // A folder's size is 0 here, which would make it an empty text; any other
  // size makes readFile read it, which fails as it does on Linux.
  if (*kind == FileKind::Directory && *size == 0) *size = 1;
  return 0;
}

int openForReading(const char* path, FileKind kind)
{
  wchar_t* wide = widePath(path);
  if (wide == NULL) return -1;
  int fd;
  if (kind == FileKind::Directory) {
    // A folder opens only with this flag; its reads then fail, as they do on
    // POSIX systems (see readSome).
    HANDLE handle = CreateFileW(wide, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, NULL,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, NULL);
    if (handle == INVALID_HANDLE_VALUE) {
      errno = EACCES;
      fd = -1;
    } else {
      fd = _open_osfhandle((intptr_t)handle, _O_RDONLY);
      if (fd < 0) CloseHandle(handle);
    }
  } else {
    // A file that another program holds without sharing it fails here with
    // EACCES; one that it has locked fails in the reads.
    fd = _wopen(wide, _O_RDONLY | _O_BINARY | _O_NOINHERIT);
  }
  free(wide);
  return fd;
}

long readSome(int fd, void* buffer, size_t length)
{
  long got = _read(fd, buffer, (unsigned)length);
  if (got < 0) {
    BY_HANDLE_FILE_INFORMATION info;
    HANDLE handle = (HANDLE)_get_osfhandle(fd);
    if (handle != INVALID_HANDLE_VALUE && GetFileInformationByHandle(handle, &info)
        && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
      errno = EISDIR;
  }
  return got;
}

void closeFile(int fd)
{
  _close(fd);
}

char* allocateTextBuffer(size_t size, bool growHeap)
{
  (void)growHeap;
  char* buffer = (char*)malloc(size + 1 + textPadding);
  if (buffer != NULL) memset(buffer + size + 1, 0, textPadding);
  return buffer;
}

bool writeStandardOutput(const char* bytes, size_t size)
{
  while (size > 0) {
    unsigned piece = size > (1u << 30) ? (1u << 30) : (unsigned)size;
    int n = _write(1, bytes, piece);
    if (n < 0) return false;
    bytes += n;
    size -= (size_t)n;
  }
  return true;
}
