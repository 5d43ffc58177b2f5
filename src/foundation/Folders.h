// What a program needs of the system's folders, one source file per system:
// the entries of a folder, the working folder, and how the system writes a
// path (a Windows path may use '\' and begin with a drive).
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

enum class PathStyle : uint8_t
{
  Posix,   // '/' alone separates; a path from the root begins with it
  Windows, // '\' or '/'; "C:\..." and "\\server\share\..." are from a root
};
extern const PathStyle nativePathStyle;
// The separator the system writes between a folder and a name.
extern const char nativeSeparator;

enum class EntryKind : uint8_t
{
  File,         // anything that is no folder: a regular file, a link to one, a FIFO...
  Folder,       // a folder, not reached through a link
  LinkToFolder, // a symbolic link (or a junction) to a folder
};

struct FolderEntry
{
  std::string name; // its bytes (UTF-8 on Windows)
  EntryKind kind;
  bool hidden; // its name begins with '.' (or, on Windows, it has the hidden attribute)
};

// The entries of the folder at path, but "." and "..", in the system's
// order. False, with *error saying why ("Permission denied"), when it cannot
// be read.
bool listFolder(const std::string& path, std::vector<FolderEntry>* entries, std::string* error);

// The working folder (UTF-8 on Windows); empty when it cannot be told.
std::string workingFolderPath();
