// Writing a file over itself without ever leaving it half-written: a
// temporary file in the same folder, flushed to the disk, then renamed over
// the original, which keeps its mode and owner; a symbolic link keeps
// pointing where it pointed (its target is what is replaced). And the look-up
// of a file in a folder or the folders above it, and reading it.
#pragma once

#include <stddef.h>

#include <string>

enum class WriteFileResult
{
  Written,
  Changed,      // the file is no longer what was read: left alone
  ReadOnly,     // the file may not be written: left alone
  CannotWrite,  // the temporary file could not be made, written or renamed (see *error)
};

// Replaces the file at path, whose bytes were expected, with text: only when
// the file still holds exactly expected when it is about to be replaced.
// *error, for CannotWrite, names what failed ("cannot create ...: Permission denied").
WriteFileResult replaceFile(const char* path, const std::string& expected, const std::string& text,
                            std::string* error);

// Looks for a file named name in the folder of file and in the folders above
// it, nearest first, naming each by its absolute path (a relative file is
// taken from the working folder). True with *found empty when no folder has
// one, or with *found its path; false, with *error saying why, when the
// nearest one cannot be used: a link that leads nowhere or in a loop, a
// folder, a device or a pipe, or a folder that cannot be looked in.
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
