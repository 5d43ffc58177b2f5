/*
 * Lists a folder by walking readdir and classifying each entry with lstat and stat, and reports
 * the working folder through getcwd.
 */
#include "Folders.h"

#include <dirent.h>
#include <errno.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

const PathStyle nativePathStyle = PathStyle::Posix;
const char nativeSeparator = '/';

bool listFolder(const std::string& path, std::vector<FolderEntry>* entries, std::string* error)
{
  entries->clear();
  DIR* folder = opendir(path.c_str());
  if (folder == NULL) {
    *error = strerror(errno);
    return false;
  }
  std::string prefix = path.empty() || path.back() == '/' ? path : path + "/";
  // readdir returns NULL both at the end and on failure, and only errno tells them apart, so it
  // must be 0 before each call; the lstat and stat below may leave it set.
  errno = 0;
  while (dirent* entry = readdir(folder)) {
    const char* name = entry->d_name;
    if (strcmp(name, ".") == 0 || strcmp(name, "..") == 0) continue;
    // lstat, then stat for a link: d_type is not filled in on every file system.
    std::string full = prefix + name;
    struct stat st;
    EntryKind kind = EntryKind::File;
    // An entry that has vanished, or a dangling link, stays a File.
    if (lstat(full.c_str(), &st) == 0) {
      if (S_ISDIR(st.st_mode)) kind = EntryKind::Folder;
      else if (S_ISLNK(st.st_mode) && stat(full.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) kind = EntryKind::LinkToFolder;
    }
    entries->push_back(FolderEntry{ name, kind, name[0] == '.' });
    errno = 0;
  }
  // Saved first, since closedir may change errno.
  int failure = errno;
  closedir(folder);
  if (failure != 0) {
    *error = strerror(failure);
    return false;
  }
  return true;
}

std::string workingFolderPath()
{
  char* cwd = getcwd(NULL, 0);
  if (cwd == NULL) return std::string();
  std::string out = cwd;
  free(cwd);
  return out;
}
