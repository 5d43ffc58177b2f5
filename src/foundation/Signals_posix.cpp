#include "Signals.h"

#include <pthread.h>
#include <signal.h>
#include <string.h>
#include <unistd.h>

#include "PendingFiles.h"

static int statusOf(int signal) { return signal == SIGINT ? 130 : 143; }

extern "C" void exitOnSignal(int signal)
{
  _exit(statusOf(signal));
}

static void interruptions(sigset_t* set)
{
  sigemptyset(set);
  sigaddset(set, SIGINT);
  sigaddset(set, SIGTERM);
}

// The signals are taken here, on a thread of their own, rather than in a
// handler: a handler may run in the middle of anything, and could neither
// wait for a temporary file being made to be noted nor remove it safely.
static void* waitForInterruption(void*)
{
  sigset_t set;
  interruptions(&set);
  for (;;) {
    int signal = 0;
    if (sigwait(&set, &signal) != 0) continue;
    removePendingFiles();
    _exit(statusOf(signal));
  }
  return NULL;
}

void exitOnInterrupt(void)
{
  // Blocked in this thread and, through it, in every thread started after:
  // only the waiting thread takes them.
  sigset_t set, before;
  interruptions(&set);
  pthread_sigmask(SIG_BLOCK, &set, &before);
  pthread_attr_t attributes;
  pthread_t thread;
  bool started = false;
  if (pthread_attr_init(&attributes) == 0) {
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    // A small stack: it only waits and removes files.
    pthread_attr_setstacksize(&attributes, 64 * 1024);
    started = pthread_create(&thread, &attributes, waitForInterruption, NULL) == 0;
    pthread_attr_destroy(&attributes);
  }
  if (started) return;
  // No thread to spare: a plain handler still ends the process at once,
  // though it cannot remove a temporary file.
  pthread_sigmask(SIG_SETMASK, &before, NULL);
  struct sigaction action;
  memset(&action, 0, sizeof action);
  action.sa_handler = exitOnSignal;
  sigaction(SIGINT, &action, NULL);
  sigaction(SIGTERM, &action, NULL);
}
