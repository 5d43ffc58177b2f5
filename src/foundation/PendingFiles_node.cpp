// Files the process has made and not yet put in place or removed, under
// Node.js (the npm package's build). A signal cannot stop WebAssembly in the
// middle of its work, so the launcher (npm/lib/run.js) runs a program that
// may make such files in a worker, and takes Ctrl-C and SIGTERM on its main
// thread: each file is told to it as it is noted and forgotten, and the lock
// is one between the two threads, on memory they share, so that the main
// thread, taking it, knows every file there is. Without that thread (the
// program run on the main one) the lock has nobody to wait for.
#include "PendingFiles.h"

#include <emscripten.h>

EM_JS(void, nodeLockPendingFiles, (), {
  var lock = Module.pendingLock;
  if (!lock) return;
  while (Atomics.compareExchange(lock, 0, 0, 1) !== 0) Atomics.wait(lock, 0, 1);
});

EM_JS(void, nodeUnlockPendingFiles, (), {
  var lock = Module.pendingLock;
  if (!lock) return;
  Atomics.store(lock, 0, 0);
  Atomics.notify(lock, 0);
});

// The files noted, by path, here and on the main thread.
EM_JS(void, nodeTellPendingFile, (const char* path, int noted), {
  if (!Module.pendingFiles) Module.pendingFiles = new Set();
  var name = UTF8ToString(path);
  if (noted) Module.pendingFiles.add(name);
  else Module.pendingFiles.delete(name);
  if (Module.pendingPort) Module.pendingPort.postMessage({ path: name, noted: noted !== 0 });
});

EM_JS(void, nodeRemovePendingFiles, (), {
  var fs = require('fs');
  (Module.pendingFiles || []).forEach(function(name) {
    try {
      fs.unlinkSync(name);
    } catch (e) {
    }
  });
});

PendingFilesLock::PendingFilesLock() { nodeLockPendingFiles(); }

PendingFilesLock::~PendingFilesLock() { nodeUnlockPendingFiles(); }

void notePendingFile(PendingFile* file) { nodeTellPendingFile(file->path.c_str(), 1); }

void forgetPendingFile(PendingFile* file) { nodeTellPendingFile(file->path.c_str(), 0); }

void removePendingFiles(void)
{
  nodeLockPendingFiles();
  nodeRemovePendingFiles();
}
