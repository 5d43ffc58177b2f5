#include "MonotonicClock.h"

#include <time.h>

extern "C" {

uint64_t mach_absolute_time(void)
{
  struct timespec ts;
  // CLOCK_MONOTONIC cannot fail on any system we run on; a zero reading is
  // the least surprising answer if it ever does.
  if (clock_gettime(CLOCK_MONOTONIC, &ts) != 0) return 0;
  return (uint64_t)ts.tv_sec * 1000000000u + (uint64_t)ts.tv_nsec;
}

int mach_timebase_info(mach_timebase_info_data_t* info)
{
  if (info == NULL) return 1;
  info->numer = 1;
  info->denom = 1;
  return 0;
}

} // extern "C"
