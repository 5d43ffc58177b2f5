// Writing a file over itself without ever leaving it half-written: a
// temporary file in the same folder, flushed to the disk, then renamed over
// the original, which keeps its mode and owner; a symbolic link keeps
// pointing where it pointed (its target is what is replaced). And the look-up
// of a file in a folder or the folders above it.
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

// The path of a file named name in the folder of file or in the nearest folder
// above it that has one; empty when none has. A relative file is taken from
// the working folder.
std::string findInFolderOrAbove(const char* file, const char* name);

// The whole file at path in *text; false when it cannot be read (*error says why).
bool readWholeFile(const char* path, std::string* text, std::string* error);
