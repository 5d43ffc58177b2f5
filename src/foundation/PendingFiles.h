// Files the process has made and not yet put in place or removed (a fix's
// temporary file): removed before the process ends early, on an
// interruption or when memory runs out, so that none is left behind.
#pragma once

#include <string>

struct PendingFile
{
  std::string path; // set before it is noted, kept until it is forgotten
  PendingFile* previous = nullptr;
  PendingFile* next = nullptr;
};

// Held around a step and its noting (a temporary file made, then noted;
// renamed, then forgotten), so that an early end comes before the pair or
// after it, never between. Nothing under it may allocate: running out of
// memory there would wait for the lock forever.
class PendingFilesLock
{
public:
  PendingFilesLock();
  ~PendingFilesLock();
  PendingFilesLock(const PendingFilesLock&) = delete;
  PendingFilesLock& operator=(const PendingFilesLock&) = delete;
};

// Under a PendingFilesLock.
void notePendingFile(PendingFile* file);
void forgetPendingFile(PendingFile* file);

// Removes every file noted and keeps the lock, so that none is made or put
// in place any more: for the last step of a process about to end.
void removePendingFiles(void);

// Removes the file at path without allocating memory (each system's own).
void removeFileNow(const char* path);
