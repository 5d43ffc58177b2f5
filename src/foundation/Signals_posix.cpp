/*
 * Ends the process through _exit on SIGINT and SIGTERM, since a signal handler may call only
 * async-signal-safe functions.
 */
#include "Signals.h"

#include <signal.h>
#include <string.h>
#include <unistd.h>

extern "C" void exitOnSignal(int signal)
{
  _exit(signal == SIGINT ? 130 : 143);
}

void exitOnInterrupt(void)
{
  struct sigaction action;
  memset(&action, 0, sizeof action);
  action.sa_handler = exitOnSignal;
  sigaction(SIGINT, &action, NULL);
  sigaction(SIGTERM, &action, NULL);
}
