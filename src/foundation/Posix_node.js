// What emscripten's POSIX emulation on Node's fs (NODERAWFS) gives otherwise
// than the system would, taken from the system here: access() asks the
// system (emscripten looks at the mode's bits only, whoever owns the file),
// fsync() flushes (emscripten's does nothing), and the user and group are
// the process's own (emscripten's are root's). A library of the npm
// package's build (npm/CMakeLists.txt), in place of emscripten's own.
/* global mergeInto, LibraryManager, SYSCALLS, FS, ERRNO_CODES, fs, process, nodeErrno */
mergeInto(LibraryManager.library, {
  $nodeErrno__deps: ['$ERRNO_CODES'],
  $nodeErrno: function(e) {
    return (e && e.code && ERRNO_CODES[e.code]) || ERRNO_CODES.EIO;
  },

  __syscall_faccessat__deps: ['$SYSCALLS', '$nodeErrno'],
  __syscall_faccessat: function(dirfd, path, amode) {
    try {
      fs.accessSync(SYSCALLS.calculateAt(dirfd, SYSCALLS.getStr(path)), amode);
      return 0;
    } catch (e) {
      return -(e instanceof FS.ErrnoError ? e.errno : nodeErrno(e));
    }
  },

  fd_sync__deps: ['$SYSCALLS', '$nodeErrno'],
  fd_sync: function(fd) {
    try {
      var stream = SYSCALLS.getStreamFromFD(fd);
      if (stream.nfd !== undefined) fs.fsyncSync(stream.nfd);
      return 0;
    } catch (e) {
      return e instanceof FS.ErrnoError ? e.errno : nodeErrno(e);
    }
  },

  // Windows has no user ids: there emscripten's 0 stays.
  __syscall_getuid32: function() { return process.getuid ? process.getuid() : 0; },
  __syscall_geteuid32: function() { return process.geteuid ? process.geteuid() : 0; },
  __syscall_getgid32: function() { return process.getgid ? process.getgid() : 0; },
  __syscall_getegid32: function() { return process.getegid ? process.getegid() : 0; },
});
