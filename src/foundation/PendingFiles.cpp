/*
 * Keeps the noted files in a doubly linked list threaded through the callers' own PendingFile
 * objects, newest first, so that noting and forgetting allocate nothing under the mutex.
 */
#include "PendingFiles.h"

#include <mutex>

static std::mutex& pendingMutex()
{
  static std::mutex mutex;
  return mutex;
}

static PendingFile* firstPending = nullptr;

PendingFilesLock::PendingFilesLock() { pendingMutex().lock(); }

PendingFilesLock::~PendingFilesLock() { pendingMutex().unlock(); }

void notePendingFile(PendingFile* file)
{
  file->previous = nullptr;
  file->next = firstPending;
  if (firstPending != nullptr) firstPending->previous = file;
  firstPending = file;
}

void forgetPendingFile(PendingFile* file)
{
  // Without a previous, the file is either the head or not listed; the check makes forgetting it
  // twice harmless.
  if (file->previous != nullptr) file->previous->next = file->next;
  else if (firstPending == file) firstPending = file->next;
  if (file->next != nullptr) file->next->previous = file->previous;
  file->previous = file->next = nullptr;
}

void removePendingFiles(void)
{
  pendingMutex().lock();
  for (PendingFile* file = firstPending; file != nullptr; file = file->next) removeFileNow(file->path.c_str());
  firstPending = nullptr;
}
