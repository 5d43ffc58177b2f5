// Reading a file under Node.js (the npm package's programs), through Node's
// own fs module rather than emscripten's emulation of POSIX: the path goes
// to the system as its bytes (emscripten would read it as UTF-8), on Windows
// too, and a FIFO is opened without waiting for a writer (emscripten drops
// O_NONBLOCK, so the open would hang).
#include "FileAccess.h"

#include <emscripten.h>
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

// A C string's bytes as a path for Node.
EM_JS(void, nodeDefinePathHelpers, (), {
  if (Module.nodePath) return;
  Module.nodePath = function(address) {
    var end = address;
    while (HEAPU8[end]) ++end;
    return Buffer.from(HEAPU8.subarray(address, end));
  };
  // The C library's number for a Node error, or EIO's.
  Module.nodeErrno = function(e) {
    return e && e.code && ERRNO_CODES[e.code] ? ERRNO_CODES[e.code] : ERRNO_CODES.EIO;
  };
});

// 0 and the kind (0 regular, 1 directory, 2 stream) and size, or a negative errno.
EM_JS(int, nodeFileStatus, (const char* path, int* kind, double* size), {
  try {
    var st = require('fs').statSync(Module.nodePath(path));
    HEAP32[kind >> 2] = st.isFile() ? 0 : st.isDirectory() ? 1 : 2;
    HEAPF64[size >> 3] = st.size;
    return 0;
  } catch (e) {
    return -Module.nodeErrno(e);
  }
});

EM_JS(int, nodeOpenForReading, (const char* path), {
  var fs = require('fs');
  try {
    return fs.openSync(Module.nodePath(path), fs.constants.O_RDONLY | (fs.constants.O_NONBLOCK || 0));
  } catch (e) {
    return -Module.nodeErrno(e);
  }
});

// Bytes read, 0 at the end, or a negative errno. A stream opened without
// blocking that has nothing yet (a writer that is slow) is waited for, as a
// blocking read would.
EM_JS(double, nodeReadSome, (int fd, char* buffer, double length), {
  var fs = require('fs');
  for (var pause = 1;; pause = Math.min(pause * 2, 16)) {
    try {
      return fs.readSync(fd, HEAPU8, buffer >>> 0, length, null);
    } catch (e) {
      if (e.code === 'EOF') return 0; // a pipe's end, on Windows
      if (e.code !== 'EAGAIN') return -Module.nodeErrno(e);
      if (!Module.nodePause) Module.nodePause = new Int32Array(new SharedArrayBuffer(4));
      Atomics.wait(Module.nodePause, 0, 0, pause);
    }
  }
});

EM_JS(void, nodeCloseFile, (int fd), {
  try {
    require('fs').closeSync(fd);
  } catch (e) {
  }
});

static int failed(int result)
{
  if (result >= 0) return result;
  errno = -result;
  return -1;
}

int fileStatus(const char* path, FileKind* kind, long long* size)
{
  nodeDefinePathHelpers();
  int type;
  double bytes;
  if (failed(nodeFileStatus(path, &type, &bytes)) != 0) return -1;
  *kind = type == 0 ? FileKind::Regular : type == 1 ? FileKind::Directory : FileKind::Stream;
  *size = (long long)bytes;
  // A folder's size is 0 on Windows, which would make it an empty text; any
  // other size makes readFile read it, which fails as it does elsewhere.
  if (*kind == FileKind::Directory && *size == 0) *size = 1;
  return 0;
}

int openForReading(const char* path, FileKind)
{
  nodeDefinePathHelpers();
  return failed(nodeOpenForReading(path));
}

long readSome(int fd, void* buffer, size_t length)
{
  double got = nodeReadSome(fd, (char*)buffer, (double)length);
  if (got >= 0) return (long)got;
  errno = (int)-got;
  return -1;
}

void closeFile(int fd)
{
  nodeCloseFile(fd);
}

char* allocateTextBuffer(size_t size, bool)
{
  char* buffer = (char*)malloc(size + 1 + textPadding);
  if (buffer != NULL) memset(buffer + size + 1, 0, textPadding);
  return buffer;
}

// Node's own stream takes standard output: the runtime writes it through
// the launcher, which waits for the pipe as Node does.
bool writeStandardOutput(const char* bytes, size_t size)
{
  return fwrite(bytes, 1, size, stdout) == size && fflush(stdout) == 0;
}
