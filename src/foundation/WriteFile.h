// Writing a file over itself without ever leaving it half-written: a
// temporary file in the same folder, flushed to the disk, then renamed over
// the original, with its owner, mode and attributes; a symbolic link keeps
// pointing where it pointed (its target is what is replaced). A temporary
// file is removed on every path, an interruption's too. And the look-up of
// a file in a folder or the folders above it, and reading it.
#pragma once

#include <stddef.h>

#include <string>

enum class WriteFileResult
{
  Written,
  Changed,          // the file is no longer what was read: left alone
  ReadOnly,         // the file may not be written: left alone
  NotRegular,       // a FIFO, a device: left alone
  HardLinked,       // it has other names (*error: their count with this one): left alone
  CannotKeepAccess, // an extended attribute or ACL could not be copied (see *error): left alone
  CannotWrite,      // the temporary file could not be made, written or renamed (see *error)
};

struct ReplaceOptions
{
  // A file of several hard links is written as a new file under this name,
  // the others keeping the old text; without, it is left alone.
  bool breakHardLinks = false;
};

// Replaces the file at path, whose bytes were expected, with text: only when
// the file still holds exactly expected when it is about to be replaced. The
// new file takes the old one's owner, group, mode and extended attributes
// (ACLs among them), or it is not put in place. *error, for CannotWrite,
// names what failed ("cannot create ...: Permission denied").
WriteFileResult replaceFile(const char* path, const std::string& expected, const std::string& text,
                            const ReplaceOptions& options, std::string* error);

// Looks for a file named name in the folder of file and in the folders above
// it, nearest first, naming each by its absolute path (a relative file is
// taken from the working folder). True with *found empty when no folder has
// one, or with *found its path; false, with *error saying why, when the
// nearest one cannot be used: a link that leads nowhere or in a loop, a
// folder, a device or a pipe. A folder this user may not look in is passed.
bool findInFolderOrAbove(const char* file, const char* name, std::string* found, std::string* error);

enum class ReadWholeResult
{
  Read,
  TooLarge, // more than limit bytes: *text is left empty
  Failed,   // it cannot be opened or read, or is no regular file (see *error)
};

// The whole regular file at path in *text, when it holds at most limit bytes;
// no more than limit + 1 bytes are read. The open never waits (a FIFO).
ReadWholeResult readWholeFile(const char* path, size_t limit, std::string* text, std::string* error);
