// Atomic replacement of a file, over POSIX calls.
#include "WriteFile.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

bool readWholeFile(const char* path, std::string* text, std::string* error)
{
  int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    *error = std::string("cannot open ") + path + ": " + strerror(errno);
    return false;
  }
  text->clear();
  char buffer[65536];
  for (;;) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      *error = std::string("cannot read ") + path + ": " + strerror(errno);
      close(fd);
      return false;
    }
    if (n == 0) break;
    text->append(buffer, (size_t)n);
  }
  close(fd);
  return true;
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

WriteFileResult replaceFile(const char* path, const std::string& expected, const std::string& text, std::string* error)
{
  std::string target = resolved(path);
  struct stat before;
  if (stat(target.c_str(), &before) != 0) {
    *error = "cannot stat " + target + ": " + strerror(errno);
    return WriteFileResult::CannotWrite;
  }
  // No write permission for anyone, or none for this user: the file is
  // meant to stay as it is, even where the folder would let it be replaced.
  if ((before.st_mode & 0222) == 0 || access(target.c_str(), W_OK) != 0) return WriteFileResult::ReadOnly;
  std::string folder = folderOf(target);
  size_t slash = target.rfind('/');
  std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  std::string temporary = (folder == "/" ? std::string() : folder) + "/." + name + ".ordalint-XXXXXX";
  int fd = mkstemp(&temporary[0]);
  if (fd < 0) {
    *error = "cannot create a file in " + folder + ": " + strerror(errno);
    return WriteFileResult::CannotWrite;
  }
  auto fail = [&](const char* what) {
    *error = std::string("cannot ") + what + " " + temporary + ": " + strerror(errno);
    close(fd);
    unlink(temporary.c_str());
    return WriteFileResult::CannotWrite;
  };
  if (!writeAll(fd, text)) return fail("write");
  if (fchmod(fd, before.st_mode & 07777) != 0) return fail("set the mode of");
  // Another owner or group is kept, or nothing is written (only root can
  // give a file away).
  if ((before.st_uid != geteuid() || before.st_gid != getegid()) && fchown(fd, before.st_uid, before.st_gid) != 0)
    return fail("keep the owner and group of the file on");
  if (fsync(fd) != 0) return fail("flush");
  if (close(fd) != 0) {
    *error = "cannot close " + temporary + ": " + strerror(errno);
    unlink(temporary.c_str());
    return WriteFileResult::CannotWrite;
  }
  // Last look before the rename: a file changed since it was read is left alone.
  std::string now, readError;
  struct stat current;
  if (stat(target.c_str(), &current) != 0 || current.st_ino != before.st_ino || current.st_dev != before.st_dev ||
      !readWholeFile(target.c_str(), &now, &readError) || now != expected) {
    unlink(temporary.c_str());
    return WriteFileResult::Changed;
  }
  if (rename(temporary.c_str(), target.c_str()) != 0) {
    *error = "cannot rename " + temporary + " to " + target + ": " + strerror(errno);
    unlink(temporary.c_str());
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

std::string findInFolderOrAbove(const char* file, const char* name)
{
  std::string path = file;
  if (path.empty() || path[0] != '/') {
    char cwd[PATH_MAX];
    if (getcwd(cwd, sizeof cwd) == NULL) return std::string();
    path = std::string(cwd) + "/" + path;
  }
  std::string folder = folderOf(path);
  for (;;) {
    std::string candidate = (folder == "/" ? std::string() : folder) + "/" + name;
    struct stat st;
    if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return candidate;
    if (folder == "/" || folder == ".") return std::string();
    folder = folderOf(folder);
  }
}
