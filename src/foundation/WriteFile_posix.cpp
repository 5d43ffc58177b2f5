// Atomic replacement of a file, over POSIX calls.
#include "WriteFile.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "FileAttributes.h"
#include "PendingFiles.h"

// The working folder, however long (getcwd into a buffer of PATH_MAX bytes
// fails past that); empty when it cannot be had.
static std::string workingFolder()
{
  char* cwd = getcwd(NULL, 0);
  if (cwd == NULL) return std::string();
  std::string out = cwd;
  free(cwd);
  return out;
}

// A path that the system takes for the absolute path: the system refuses one
// of PATH_MAX bytes or more, so a longer one inside the working folder, or
// above it, is named from there ("sub/x", "../../x").
static std::string reachable(const std::string& path)
{
  if (path.size() < PATH_MAX || path[0] != '/') return path;
  std::string cwd = workingFolder();
  if (cwd.empty()) return path;
  if (path.compare(0, cwd.size(), cwd) == 0 && path.size() > cwd.size() && path[cwd.size()] == '/')
    return path.substr(cwd.size() + 1);
  // An ancestor's file: as many ".." as folders between it and here.
  size_t slash = path.rfind('/');
  std::string folder = path.substr(0, slash);
  if (cwd.compare(0, folder.size(), folder) == 0 && (cwd.size() == folder.size() || cwd[folder.size()] == '/')) {
    std::string up;
    for (size_t i = folder.size(); i < cwd.size(); ++i)
      if (cwd[i] == '/') up += "../";
    return (up.empty() ? std::string("./") : up) + path.substr(slash + 1);
  }
  return path;
}

ReadWholeResult readWholeFile(const char* path, size_t limit, std::string* text, std::string* error)
{
  text->clear();
  // Non-blocking: a FIFO put there after the look-up must not hang the open.
  int fd = open(reachable(path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    *error = std::string("cannot open ") + path + ": " + strerror(errno);
    return ReadWholeResult::Failed;
  }
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    *error = std::string(path) + ": not a regular file";
    close(fd);
    return ReadWholeResult::Failed;
  }
  char buffer[65536];
  for (;;) {
    // One byte past the limit tells a file that is too large.
    size_t room = limit - text->size();
    size_t want = room < sizeof buffer ? room + 1 : sizeof buffer;
    ssize_t n = read(fd, buffer, want);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      *error = std::string("cannot read ") + path + ": " + strerror(errno);
      close(fd);
      text->clear();
      return ReadWholeResult::Failed;
    }
    if (n == 0) break;
    text->append(buffer, (size_t)n);
    if (text->size() > limit) {
      close(fd);
      text->clear();
      return ReadWholeResult::TooLarge;
    }
  }
  close(fd);
  return ReadWholeResult::Read;
}

static bool writeAll(int fd, const std::string& text)
{
  size_t at = 0;
  while (at < text.size()) {
    ssize_t n = write(fd, text.data() + at, text.size() - at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    at += (size_t)n;
  }
  return true;
}

// The file a path names, through its symbolic links: the one to replace.
static std::string resolved(const char* path)
{
  char* real = realpath(path, NULL);
  if (real == NULL) return path;
  std::string out = real;
  free(real);
  return out;
}

static std::string folderOf(const std::string& path)
{
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Whether the file at path is still the one examined and holds exactly
// expected: compared a piece at a time, so that no second copy of a large
// file is ever needed.
static bool stillHolds(const char* path, const struct stat& before, const std::string& expected)
{
  int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat now;
  bool same = fstat(fd, &now) == 0 && now.st_ino == before.st_ino && now.st_dev == before.st_dev &&
              S_ISREG(now.st_mode) && (unsigned long long)now.st_size == expected.size();
  char buffer[65536];
  size_t at = 0;
  while (same) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      same = n == 0 && at == expected.size();
      break;
    }
    same = (size_t)n <= expected.size() - at && memcmp(buffer, expected.data() + at, (size_t)n) == 0;
    at += (size_t)n;
  }
  close(fd);
  return same;
}

void removeFileNow(const char* path) { unlink(path); }

WriteFileResult replaceFile(const char* path, const std::string& expected, const std::string& text,
                            const ReplaceOptions& options, std::string* error)
{
  std::string target = resolved(path);
  struct stat before;
  if (stat(target.c_str(), &before) != 0) {
    *error = "cannot stat " + target + ": " + strerror(errno);
    return WriteFileResult::CannotWrite;
  }
  // A FIFO or a device is no file to replace (its reader or writer would
  // find a regular file in its place), nor to open.
  if (!S_ISREG(before.st_mode)) return WriteFileResult::NotRegular;
  // Opened: the attributes are copied from this very file.
  int original = open(target.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  struct stat opened;
  if (original < 0 || fstat(original, &opened) != 0 || opened.st_ino != before.st_ino ||
      opened.st_dev != before.st_dev) {
    if (original >= 0) close(original);
    return WriteFileResult::Changed;
  }
  struct Closing
  {
    int fd;
    ~Closing() { close(fd); }
  } closing{ original };
  // No write permission for anyone, or none for this user: the file is
  // meant to stay as it is, even where the folder would let it be replaced.
  if ((before.st_mode & 0222) == 0 || access(target.c_str(), W_OK) != 0) return WriteFileResult::ReadOnly;
  // The new file would have this name only, the old text staying under the others.
  if (before.st_nlink > 1 && !options.breakHardLinks) {
    *error = std::to_string((unsigned long long)before.st_nlink);
    return WriteFileResult::HardLinked;
  }
  std::string folder = folderOf(target);
  // A short name, whatever the file's: a name of up to 255 bytes still leaves
  // room for it.
  PendingFile temporary;
  temporary.path = (folder == "/" ? std::string() : folder) + "/.ordalint-XXXXXX";
  int fd;
  {
    PendingFilesLock lock;
    fd = mkstemp(&temporary.path[0]);
    if (fd >= 0) notePendingFile(&temporary);
  }
  if (fd < 0) {
    *error = "cannot create a file in " + folder + ": " + strerror(errno);
    return WriteFileResult::CannotWrite;
  }
  auto remove = [&]() {
    PendingFilesLock lock;
    unlink(temporary.path.c_str());
    forgetPendingFile(&temporary);
  };
  auto fail = [&](const char* what) {
    *error = std::string("cannot ") + what + " " + temporary.path + ": " + strerror(errno);
    close(fd);
    remove();
    return WriteFileResult::CannotWrite;
  };
  if (!writeAll(fd, text)) return fail("write");
  // Owner and group first, always: a folder's setgid bit, or a process's
  // other group, would give the new file another group. Then the mode
  // (fchown clears the set-id bits; fchmod rewrites an ACL's mask), then
  // the extended attributes, ACLs among them.
  if (fchown(fd, before.st_uid, before.st_gid) != 0) return fail("keep the owner and group of the file on");
  if (fchmod(fd, before.st_mode & 07777) != 0) return fail("set the mode of");
  if (!copyExtendedAttributes(original, fd, temporary.path, error)) {
    close(fd);
    remove();
    return WriteFileResult::CannotKeepAccess;
  }
  if (fsync(fd) != 0) return fail("flush");
  if (close(fd) != 0) {
    *error = "cannot close " + temporary.path + ": " + strerror(errno);
    remove();
    return WriteFileResult::CannotWrite;
  }
  // Last look before the rename: a file changed since it was read is left alone.
  if (!stillHolds(target.c_str(), before, expected)) {
    remove();
    return WriteFileResult::Changed;
  }
  int why = 0;
  {
    PendingFilesLock lock;
    if (rename(temporary.path.c_str(), target.c_str()) != 0) {
      why = errno;
      unlink(temporary.path.c_str());
    }
    forgetPendingFile(&temporary);
  }
  if (why != 0) {
    *error = "cannot rename " + temporary.path + " to " + target + ": " + strerror(why);
    return WriteFileResult::CannotWrite;
  }
  // The rename itself reaches the disk with the folder.
  int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    fsync(dir);
    close(dir);
  }
  return WriteFileResult::Written;
}

bool findInFolderOrAbove(const char* file, const char* name, std::string* found, std::string* error)
{
  found->clear();
  std::string path = file;
  if (path.empty() || path[0] != '/') {
    std::string cwd = workingFolder();
    if (cwd.empty()) {
      *error = std::string("cannot look for ") + name + " above " + file + ": the working folder is unknown: " +
               strerror(errno);
      return false;
    }
    path = cwd + "/" + path;
  }
  std::string folder = folderOf(path);
  for (;;) {
    std::string candidate = (folder == "/" ? std::string() : folder) + "/" + name;
    std::string reached = reachable(candidate);
    struct stat st;
    if (lstat(reached.c_str(), &st) != 0) {
      // Nothing of that name here, or a folder this user cannot look in
      // (which no file below it is reached through either): the folder
      // above is next.
      if (errno != ENOENT && errno != ENOTDIR && errno != EACCES) {
        *error = "cannot look for " + candidate + ": " + strerror(errno);
        return false;
      }
    } else {
      // Something of that name that is no settings file is an error, not a
      // reason to look further up: its settings were meant to apply.
      if (stat(reached.c_str(), &st) != 0) {
        *error = "cannot open " + candidate + ": " + strerror(errno);
        return false;
      }
      if (!S_ISREG(st.st_mode)) {
        *error = candidate + ": not a regular file";
        return false;
      }
      *found = candidate;
      return true;
    }
    if (folder == "/" || folder == ".") return true;
    folder = folderOf(folder);
  }
}
